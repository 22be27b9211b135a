#pragma once
// One value range of a series statistic: the proportion statistic counts the
// samples that fall into each range, the track statistics colour the stretches
// by range. Zero-fill before use.
#include <cstdint>

#include "core/foundation/MonitorValue.h"

struct tagMonitorPartitionParam_t {
    uint32_t hasLower;          // 0: no lower bound
    uint32_t hasUpper;          // 0: no upper bound
    tagMonitorValue_t lower;    // an integer, a real or a point, as the series' values
    tagMonitorValue_t upper;
    uint32_t lowerOpen;         // 1: the lower bound itself lies outside the range
    uint32_t upperOpen;         // 1: the upper bound itself lies outside the range
};
static_assert(sizeof(tagMonitorPartitionParam_t) == 48);
