#pragma once
// One result line of a mode report as the screens read it.

#include <cstdint>

namespace Obd2Core {

struct tagDiagnoseModeItemValue_t {
    int32_t iItemId;
    int32_t iOK;           // 1 passed or neutral, 0 fault
    char16_t szTitle[64];
    char16_t szValue[512];
};
static_assert(sizeof(tagDiagnoseModeItemValue_t) == 1160);

} // namespace Obd2Core
