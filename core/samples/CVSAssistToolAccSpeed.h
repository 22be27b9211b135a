#pragma once
// The acceleration in m/s2 of the latest pair of consecutive samples that
// carry the vehicle speed; a pair with equal times leaves it unchanged.
#include "core/samples/CAssistClock.h"
#include "core/samples/IVSAssistToolProtocol.h"
#include "core/samples/TAssistPair.h"

namespace Obd2Core {

class CVSAssistToolAccSpeed : public IVSAssistToolProtocol {
public:
    CVSAssistToolAccSpeed() { m_pair.Clear(); }
    virtual ~CVSAssistToolAccSpeed() = default;

    int AddSample(const tagVSSample_t* sample, const uint8_t* pidBitmap, int useSampleTime, uint64_t timeMs) override
    {
        if (sample == nullptr || pidBitmap == nullptr) return -4;
        if (AssistHasSpeed(pidBitmap, sample) == 0) return 10;
        if (m_pair.Push(sample->stValues.ucPid0D, m_clock.Now(useSampleTime, timeMs)) != 0 && m_pair.Span() > 0) {
            m_fAccSpeed = CalcAssistAccSpeed(m_pair.m_prev, m_pair.m_cur, m_pair.Span());
        }
        return 0;
    }
    int Begin(const uint8_t*) override
    {
        m_pair.Clear();
        m_fAccSpeed = 0;
        return 0;
    }
    int End() override { return 0; }

    // Result: m/s2.
    float m_fAccSpeed = 0;

private:
    TAssistPair<int> m_pair;
    CAssistClock m_clock;
};

} // namespace Obd2Core
