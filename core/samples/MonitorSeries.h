#pragma once
// The records of the series statistics: a value range, the folded spans of a
// continuous statistic, and the sections and points of a tour's track by
// value range. Plain records, zero-filled before use.
#include <cstdint>

#include "core/foundation/MonitorValue.h"

// One value range. A bound that is absent passes every value; an open bound
// itself lies outside the range.
struct tagMonitorPartitionParam_t {
    uint32_t uHasLower;
    uint32_t uHasUpper;
    tagMonitorValue_t stLower;
    tagMonitorValue_t stUpper;
    uint32_t uLowerOpen;
    uint32_t uUpperOpen;
};
static_assert(sizeof(tagMonitorPartitionParam_t) == 48);

// The result of a continuous statistic: n spans, each with the begin time of
// its first sample, the end time of its last (ms) and its folded value. The
// arrays belong to the caller (FreeMonitorValueSamples).
struct tagMonitorValueSamples_t {
    uint32_t uKind;      // value kind of the series' first value
    int32_t nBeginTime;  // the first sample's begin time, seconds
    int32_t nCount;      // number of spans
    int64_t* pBegins;
    int64_t* pEnds;
    void* pValues;       // n x int32 (kinds 0-2), double (3), tagPoint_t (4); null otherwise
};
static_assert(sizeof(tagMonitorValueSamples_t) == 40);

// One stretch of a track: its position samples and the value range its item
// values lie in (-1: none).
struct tagGeoWeightSection_t {
    uint16_t startIdx;
    uint16_t cnt;
    int16_t weightIdx;
};
static_assert(sizeof(tagGeoWeightSection_t) == 6);

// The middle point of one stretch with the stretch's folded item value.
struct tagGeoImportantPoi_t {
    tagPoint_t stPos;
    tagMonitorValue_t stValue;
};
static_assert(sizeof(tagGeoImportantPoi_t) == 24);
