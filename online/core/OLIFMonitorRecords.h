#pragma once
// Value and monitor-item records of the online interface, as the screens read
// them. They differ from the core's forms (core/foundation/MonitorValue.h) in
// width: a typed value has one place per kind, names are shorter. The record
// converters (OLRecordConverters.h) make them. Zero-fill before use; only the
// place of the record's kind is set.
#include <cstdint>

#include "core/foundation/MonitorValue.h"

// A typed value: kinds 0 integer, 1 enumeration, 2 time use iValue, 3 real uses
// dValue, 4 point uses ptValue.
struct tagOLMonitorValue_t {
    int32_t kind;
    int32_t iValue;
    double dValue;
    tagPoint_t ptValue;
};
static_assert(sizeof(tagOLMonitorValue_t) == 24);

struct tagOLMonitorItem_t {
    int32_t itemId;
    int32_t kind;
    char16_t name[32];
    char16_t unit[16];
};
static_assert(sizeof(tagOLMonitorItem_t) == 104);

struct tagOLMonitorItemValue_t {
    char16_t text[512];
    tagOLMonitorValue_t value;
};
static_assert(sizeof(tagOLMonitorItemValue_t) == 1048);

// A value series. Every array is made with new[] by the converter and freed by
// OLFreeMonitorValueSamples; only the value array of the record's kind is set.
struct tagOLMonitorValueSamples_t {
    int32_t kind;
    int32_t beginTime;       // seconds since 1970
    int32_t count;
    int64_t* beginTimes;     // count, milliseconds since 1970
    int64_t* endTimes;       // count, milliseconds since 1970
    int32_t* iValues;        // kinds 0-2
    double* dValues;         // kind 3
    tagPoint_t* ptValues;    // kind 4
};
static_assert(sizeof(tagOLMonitorValueSamples_t) == 56);

// One value range of a series statistic, as the screens give it.
struct tagOLMonitorItemPartitionParam_t {
    int32_t hasLower;
    int32_t hasUpper;
    tagOLMonitorValue_t lower;
    tagOLMonitorValue_t upper;
    int32_t lowerOpen;
    int32_t upperOpen;
};
static_assert(sizeof(tagOLMonitorItemPartitionParam_t) == 64);

// The notable point of one stretch of a track with the item's value there.
struct tagOLGeoImportantPoi_t {
    tagPoint_t pos;
    tagOLMonitorValue_t value;
};
static_assert(sizeof(tagOLGeoImportantPoi_t) == 32);

// One stretch of a tour's track: its first track point, the number of track
// points and the value range the item's values lie in (-1: none).
struct tagOLGeoWeightSection_t {
    uint16_t startIdx;
    uint16_t count;
    int16_t weightIdx;
};
static_assert(sizeof(tagOLGeoWeightSection_t) == 6);
