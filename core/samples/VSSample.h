#pragma once
// Vehicle-state sample: the decoded mode-01 value table of one polling turn.
#include <cstdint>
#include "core/link/VSDAValues.h"

struct tagVSSample_t {
    uint64_t u64Time; // ms since 1970
    tagVSDAValues_t stValues;
};
static_assert(sizeof(tagVSSample_t) == 488);
