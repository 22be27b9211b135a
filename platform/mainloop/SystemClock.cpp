/*
 * Reads wall time from the system and builds monotonic seconds by summing tick differences since
 * construction.
 */
#include "platform/mainloop/SystemClock.h"

#include "systemlib/system/systemapi.h"

namespace ui {

SystemClock::SystemClock() : m_lastTick(SysGetTickCount()) {}

double SystemClock::wallSeconds() const { return static_cast<double>(SysGetTime()); }

double SystemClock::monotonicSeconds() const {
    const uint32_t now = SysGetTickCount();
    m_elapsedMs += SysTickDiff(now, m_lastTick);
    // Moves the base forward, so the next call adds only the ticks since this one.
    m_lastTick = now;
    return static_cast<double>(m_elapsedMs) / 1000.0;
}

}  // namespace ui
