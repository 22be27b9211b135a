#pragma once
// The notable point of one stretch of a tour's track: where it lies and the
// item's value there. Zero-fill before use.
#include "core/foundation/MonitorValue.h"

struct tagGeoImportantPoi_t {
    tagPoint_t pos;
    tagMonitorValue_t value;
};
static_assert(sizeof(tagGeoImportantPoi_t) == 24);
