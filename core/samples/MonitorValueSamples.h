#pragma once
// A value series: one folded value per span of a continuous statistic, and the
// form of the diagnosis trace values. The three arrays belong to whoever
// received the record; each is made with new[] of its element type (int64_t for
// the times; int32_t for kinds 0-2, double for kind 3, tagPoint_t for kind 4)
// and freed with the matching delete[]. Zero-fill before use.
#include <cstdint>

#include "core/foundation/MonitorValue.h"

struct tagMonitorValueSamples_t {
    uint32_t kind;        // value kind of the series' first value
    int32_t beginTime;    // the first sample's begin time, seconds since 1970
    int32_t count;        // number of spans n
    int64_t* beginTimes;  // n, milliseconds since 1970
    int64_t* endTimes;    // n, milliseconds since 1970
    void* values;         // n values of the kind; null for any other kind
};
static_assert(sizeof(tagMonitorValueSamples_t) == 40);
