#pragma once
// Continuous idle time: how long the vehicle has been standing without
// moving. Grows by the span of each pair of consecutive samples whose speeds
// are both 0 and drops to 0 at a pair with a moving end. With ticks, a
// standing first sample counts the time since Begin.
#include "core/samples/CAssistClock.h"
#include "core/samples/IVSAssistToolProtocol.h"
#include "core/samples/TAssistPair.h"

namespace Obd2Core {

class CVSAssistToolContinueIdleTime : public IVSAssistToolProtocol {
public:
    CVSAssistToolContinueIdleTime() { m_pair.Clear(); }
    virtual ~CVSAssistToolContinueIdleTime() = default;

    int AddSample(const tagVSSample_t* sample, const uint8_t* pidBitmap, int useSampleTime, uint64_t timeMs) override
    {
        if (sample == nullptr || pidBitmap == nullptr) return -4;
        if (VSDAHasAnswer(sample->stValues, 0x0D) == 0) return 10;
        const int speed = sample->stValues.ucPid0D;
        const int64_t t = m_clock.Now(useSampleTime, timeMs);
        if (m_pair.Push(speed, t) == 0) {
            if (speed == 0 && useSampleTime == 0 && t > m_i64BeginTick) m_i64ContinueTime = t - m_i64BeginTick;
            return 0;
        }
        if (m_pair.m_prev != 0 || m_pair.m_cur != 0) {
            m_i64ContinueTime = 0;
        } else {
            m_i64ContinueTime += m_pair.Span();
        }
        return 0;
    }
    int Begin(const uint8_t*) override
    {
        m_pair.Clear();
        m_i64ContinueTime = 0;
        m_i64BeginTick = m_clock.Tick();
        return 0;
    }
    int End() override { return 0; }

    // Result: milliseconds.
    int64_t m_i64ContinueTime = 0;

private:
    TAssistPair<int> m_pair;
    int64_t m_i64BeginTick = 0;
    CAssistClock m_clock;
};

} // namespace Obd2Core
