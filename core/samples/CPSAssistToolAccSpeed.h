#pragma once
// The acceleration in m/s2 of the latest pair of consecutive satellite fixes,
// from the speed each fix reports; a pair with equal times leaves it unchanged.
#include "core/samples/CAssistClock.h"
#include "core/samples/IPSAssistToolProtocol.h"
#include "core/samples/TAssistPair.h"

namespace Obd2Core {

class CPSAssistToolAccSpeed : public IPSAssistToolProtocol {
public:
    CPSAssistToolAccSpeed() { m_pair.Clear(); }
    virtual ~CPSAssistToolAccSpeed() = default;

    int AddSample(const tagPSSample_t* sample, int useSampleTime) override
    {
        if (sample == nullptr) return -4;
        if (sample->iFixKind != 2) return 10;
        if (m_pair.Push(sample->iSpeed, m_clock.Now(useSampleTime, sample->u64Time)) != 0 && m_pair.Span() > 0) {
            m_fAccSpeed = CalcAssistAccSpeed(m_pair.m_prev, m_pair.m_cur, m_pair.Span());
        }
        return 0;
    }
    int Begin() override
    {
        m_pair.Clear();
        m_fAccSpeed = 0;
        return 0;
    }
    int End() override { return 0; }

    // Result: m/s2.
    float m_fAccSpeed = 0;

private:
    TAssistPair<int32_t> m_pair;
    CAssistClock m_clock;
};

} // namespace Obd2Core
