#pragma once
// Records of the meter-board interface, as the screens read them: the index
// record of a unit, its dash board, a meter with its display settings and its
// place on the board. Texts are UTF-16 in fixed arrays, terminated inside the
// array. Zero-fill before use.
#include <cstdint>

#include "online/core/OLIFMonitorRecords.h"
#include "systemlib/system/systemapi.h"

// One meter-board unit of the account or of a search.
struct tagOLVIUnitIdxInfo_t {
    _taguuid_t id;
    char16_t title[32];         // at most 31 characters
    char16_t desc[512];
    uint32_t vehicleType;
    char samplePicPath[512];    // empty: no picture
    uint32_t version;
    _taguuid_t parentId;        // all zero for an own unit
    uint32_t parentVersion;
    int32_t attr;               // Obd2Core::UnitAttrEnum; 0 for a found unit the account does not hold
};
static_assert(sizeof(tagOLVIUnitIdxInfo_t) == 1648);

// The canvas of a unit's meters.
struct tagOLVIDashBoard_t {
    int32_t dialWidth;
    int32_t dialHeight;
};
static_assert(sizeof(tagOLVIDashBoard_t) == 8);

// Edges of a meter as fractions of the board's width and height.
struct tagOLVIMeterPosInfo_t {
    float leftVertexRatio;
    float rightVertexRatio;
    float topVertexRatio;
    float bottomVertexRatio;
};
static_assert(sizeof(tagOLVIMeterPosInfo_t) == 16);

// The display settings of one meter.
struct tagOLVIMeterBaseInfo_t {
    char16_t title[32];
    char16_t desc[512];
    char16_t unit[16];
    tagOLMonitorValue_t minValue;
    tagOLMonitorValue_t maxValue;
    tagOLMonitorValue_t normalMinValue;
    tagOLMonitorValue_t normalMaxValue;
    tagOLMonitorValue_t myInitValue;
    int32_t scaleCnt;
    int32_t unitMultipeBit;
    int32_t holdDecimalBitCnt;
    int32_t dynaXAxisSecond;
    int32_t dynaXAxisScaleCnt;
};
static_assert(sizeof(tagOLVIMeterBaseInfo_t) == 1264);

struct tagOLVIMeterInfo_t {
    _taguuid_t id;
    uint32_t version;           // 1 for a new meter
    int32_t itemId;
    tagOLVIMeterBaseInfo_t baseInfo;
};
static_assert(sizeof(tagOLVIMeterInfo_t) == 1288);
