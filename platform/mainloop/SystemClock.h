#pragma once

#include <cstdint>

#include "platform/mainloop/Clock.h"

namespace ui {

// The platform layer's clock (and so its test clock): ticks are summed by their
// unsigned differences, so the monotonic seconds survive the tick wrap-around.
class SystemClock : public Clock {
public:
    SystemClock();
    double wallSeconds() const override;
    double monotonicSeconds() const override;

private:
    mutable uint32_t m_lastTick;
    mutable uint64_t m_elapsedMs = 0;
};

}  // namespace ui
