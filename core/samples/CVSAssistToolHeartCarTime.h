#pragma once
// Warm-up time: how long the vehicle stood before it first moved. With
// ticks, the standing time counts from Begin; with sample times, from the
// first standing sample. Once the vehicle moved nothing changes until Begin,
// and the stretch from the last standing sample to the first moving one is
// not added.
#include "core/samples/CAssistClock.h"
#include "core/samples/IVSAssistToolProtocol.h"
#include "core/samples/TAssistPair.h"

namespace Obd2Core {

class CVSAssistToolHeartCarTime : public IVSAssistToolProtocol {
public:
    CVSAssistToolHeartCarTime() { m_pair.Clear(); }
    virtual ~CVSAssistToolHeartCarTime() = default;

    int AddSample(const tagVSSample_t* sample, const uint8_t* pidBitmap, int useSampleTime, uint64_t timeMs) override
    {
        if (sample == nullptr || pidBitmap == nullptr) return -4;
        if (AssistHasSpeed(pidBitmap, sample) == 0) return 10;
        if (m_nDone != 0) return 0;
        const int speed = sample->stValues.ucPid0D;
        const int64_t t = m_clock.Now(useSampleTime, timeMs);
        if (m_pair.Push(speed, t) == 0) {
            if (speed != 0) {
                m_nDone = 1;
            } else if (useSampleTime == 0 && t > m_i64BeginTick) {
                m_i64HeartTime = t - m_i64BeginTick;
            }
            return 0;
        }
        if (m_pair.m_prev == 0 && m_pair.m_cur == 0) {
            m_i64HeartTime += m_pair.Span();
        } else {
            m_nDone = 1;
        }
        return 0;
    }
    int Begin(const uint8_t*) override
    {
        m_pair.Clear();
        m_i64HeartTime = 0;
        m_nDone = 0;
        m_i64BeginTick = m_clock.Tick();
        return 0;
    }
    int End() override { return 0; }

    // Result: milliseconds.
    int64_t m_i64HeartTime = 0;

private:
    TAssistPair<int> m_pair;
    int32_t m_nDone = 0;
    int64_t m_i64BeginTick = 0;
    CAssistClock m_clock;
};

} // namespace Obd2Core
