#pragma once
// One result line of a mode report as the screens read it.

#include <cstdint>

namespace Obd2Core {

// The states of a line (iOK). A readiness monitor that has not completed its
// test is no fault, but the car is not ready for an inspection while it is
// so: its line, and the item that holds it, are pending rather than passed.
constexpr int32_t kDiagLineFault = 0;
constexpr int32_t kDiagLinePassed = 1;
constexpr int32_t kDiagLinePending = 2;
// What the car did not answer (NO DATA, or a read that failed) is neither
// passed nor failed: nothing is known of it.
constexpr int32_t kDiagLineNoAnswer = 3;
// A value the person chose that the car does not list among what it offers
// (a PID outside its support words): nothing was asked, so nothing passed or
// failed. Readers that know only the states above take it, as every state
// but 0, for "in order".
constexpr int32_t kDiagLineNotOffered = 4;

struct tagDiagnoseModeItemValue_t {
    int32_t iItemId;
    int32_t iOK;           // kDiagLinePassed (also neutral), kDiagLineFault, kDiagLinePending,
                           // kDiagLineNoAnswer or kDiagLineNotOffered
    char16_t szTitle[64];
    char16_t szValue[512];
};
static_assert(sizeof(tagDiagnoseModeItemValue_t) == 1160);

} // namespace Obd2Core
