#pragma once
// Continuous drive time: how long the vehicle has been moving without a stop.
// Grows by the span of each pair of consecutive samples whose speeds are both
// above 0 and drops to 0 at a pair with a standing end.
#include "core/samples/CAssistClock.h"
#include "core/samples/IVSAssistToolProtocol.h"
#include "core/samples/TAssistPair.h"

namespace Obd2Core {

class CVSAssistToolContinueDriveTime : public IVSAssistToolProtocol {
public:
    CVSAssistToolContinueDriveTime() { m_pair.Clear(); }
    virtual ~CVSAssistToolContinueDriveTime() = default;

    int AddSample(const tagVSSample_t* sample, const uint8_t* pidBitmap, int useSampleTime, uint64_t timeMs) override
    {
        if (sample == nullptr || pidBitmap == nullptr) return -4;
        if (VSDAHasAnswer(sample->stValues, 0x0D) == 0) return 10;
        if (m_pair.Push(sample->stValues.ucPid0D, m_clock.Now(useSampleTime, timeMs)) == 0) return 0;
        if (m_pair.m_prev != 0 && m_pair.m_cur != 0) {
            m_i64ContinueTime += m_pair.Span();
        } else {
            m_i64ContinueTime = 0;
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
    // The widened tick at Begin.
    int64_t m_i64BeginTick = 0;

private:
    TAssistPair<int> m_pair;
    CAssistClock m_clock;
};

} // namespace Obd2Core
