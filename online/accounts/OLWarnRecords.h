#pragma once
// Records of the warning-unit interface: the index record of a unit and its
// rule content in one level (each rule has one condition with leaves, no
// nested conditions). Zero-fill before use. Arrays a getter fills are made
// with new[] and belong to the caller (OLFreeWarnDashBoard frees them).
#include <cstdint>

#include "systemlib/system/systemapi.h"

struct tagOLWarnUnitIdxInfo_t {
    _taguuid_t uuid;
    char16_t title[32];
    char16_t desc[512];
    uint32_t vehicleType;
    uint32_t version;
    _taguuid_t parentUuid;  // all zero: none
    uint32_t parentVersion;
    int32_t attr;           // 1-5 as the core's unit attribute; 0 in a search result without an own unit
};
static_assert(sizeof(tagOLWarnUnitIdxInfo_t) == 1136);

// The value a leaf compares with; the member follows the item's value kind
// and the leaf's relation. Same bytes as the core's leaf value.
union tagOLWarnSatisfyValue_t {
    int32_t nValue;
    double dValue;
    struct {
        int32_t left;
        int32_t top;
        int32_t right;
        int32_t bottom;
    } stVertexs;
    struct {
        int32_t x;
        int32_t y;
        int32_t radius;
    } stCir;
};
static_assert(sizeof(tagOLWarnSatisfyValue_t) == 16);

struct tagOLWarnLeafCond_t {
    uint32_t unitId;  // data-item id of a raw monitor item
    int32_t rel;
    tagOLWarnSatisfyValue_t satisfyValue;
    uint32_t attr;    // carried unchanged
};
static_assert(sizeof(tagOLWarnLeafCond_t) == 32);

struct tagOLWarnCond_t {
    int32_t rel;
    int32_t leafCount;
    tagOLWarnLeafCond_t* leafConds;
};
static_assert(sizeof(tagOLWarnCond_t) == 16);

struct tagOLWarnAction_t {
    int32_t tixingKind;
    char16_t tixingContent[512];
    tagOLWarnCond_t cond;
};
static_assert(sizeof(tagOLWarnAction_t) == 1048);

struct tagOLWarnDashBoard_t {
    int32_t checkSecond;
    int32_t warnSecondSpan;
    int32_t actionCount;
    tagOLWarnAction_t* actions;
};
static_assert(sizeof(tagOLWarnDashBoard_t) == 24);
