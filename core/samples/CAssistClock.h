#pragma once
// The time of a statistic tool's sample: the caller's sample time, or the
// platform tick widened to 64 bits. The tick wraps after about 49.7 days; the
// widened value keeps growing by the unsigned tick difference, so a tour that
// spans the wrap still subtracts correctly.
#include <cstdint>

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CAssistClock {
public:
    int64_t Now(int useSampleTime, uint64_t timeMs)
    {
        return useSampleTime != 0 ? static_cast<int64_t>(timeMs) : Tick();
    }
    int64_t Tick()
    {
        const uint32_t t = SysGetTickCount();
        if (m_nStarted == 0) {
            m_nStarted = 1;
            m_i64Ext = t;
        } else {
            m_i64Ext += SysTickDiff(t, m_nLast);
        }
        m_nLast = t;
        return m_i64Ext;
    }

private:
    int32_t m_nStarted = 0;
    uint32_t m_nLast = 0;
    int64_t m_i64Ext = 0;
};

} // namespace Obd2Core
