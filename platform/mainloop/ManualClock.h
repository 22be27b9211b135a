#pragma once

#include "platform/mainloop/Clock.h"

namespace ui {

// A clock that moves only when the test moves it; the core's threads keep
// their own time.
class ManualClock : public Clock {
public:
    explicit ManualClock(double wallStart = 1700000000.0, double monoStart = 0.0)
        : m_wall(wallStart), m_mono(monoStart) {}
    double wallSeconds() const override { return m_wall; }
    double monotonicSeconds() const override { return m_mono; }
    void advance(double seconds) {
        if (seconds > 0) {
            m_wall += seconds;
            m_mono += seconds;
        }
    }
    // Moves both clocks forward so that the monotonic one reads `mono`; never back.
    void advanceTo(double mono) { advance(mono - m_mono); }
    void setWall(double wall) { m_wall = wall; }

private:
    double m_wall;
    double m_mono;
};

}  // namespace ui
