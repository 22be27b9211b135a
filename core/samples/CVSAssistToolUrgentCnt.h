#pragma once
// Common part of the urgent acceleration and deceleration counters. Without
// an event, each pair of consecutive speed samples gives an acceleration;
// one beyond the threshold counts and opens an event that starts at the
// pair's earlier sample. During an event nothing is worked out; the first
// sample at least the quiet time after the event's start closes it without
// being tested, so the next count needs at least one further sample.
#include "core/samples/CAssistClock.h"
#include "core/samples/IVSAssistToolProtocol.h"
#include "core/samples/TAssistPair.h"

namespace Obd2Core {

class CVSAssistToolUrgentCnt : public IVSAssistToolProtocol {
public:
    virtual ~CVSAssistToolUrgentCnt() = default;

    int AddSample(const tagVSSample_t* sample, const uint8_t* pidBitmap, int useSampleTime, uint64_t timeMs) override
    {
        if (sample == nullptr || pidBitmap == nullptr) return -4;
        if (AssistHasSpeed(pidBitmap, sample) == 0) return 10;
        if (m_pair.Push(sample->stValues.ucPid0D, m_clock.Now(useSampleTime, timeMs)) == 0) return 0;
        if (m_nEvent != 0) {
            if (m_pair.m_i64CurTime - m_i64EventTime >= m_i64QuietMs) m_nEvent = 0;
            return 0;
        }
        if (m_pair.Span() == 0) return 0;
        const float a = CalcAssistAccSpeed(m_pair.m_prev, m_pair.m_cur, m_pair.Span());
        m_i64EventTime = m_pair.m_i64PrevTime;
        if (IsUrgent(a) != 0) {
            m_nEvent = 1;
            ++m_nCount;
        }
        return 0;
    }
    int Begin(const uint8_t*) override
    {
        m_pair.Clear();
        m_nCount = 0;
        m_nEvent = 0;
        m_i64EventTime = 0;
        return 0;
    }
    int End() override { return 0; }

    // 1 when an acceleration (m/s2) counts.
    virtual int IsUrgent(float acc) const = 0;

    // Result: number of events.
    int32_t m_nCount = 0;

protected:
    explicit CVSAssistToolUrgentCnt(int64_t quietMs) : m_i64QuietMs(quietMs) { m_pair.Clear(); }

private:
    TAssistPair<int> m_pair;
    int32_t m_nEvent = 0;
    int64_t m_i64EventTime = 0;
    int64_t m_i64QuietMs;
    CAssistClock m_clock;
};

} // namespace Obd2Core
