#pragma once
// The acceleration from consecutive position fixes, m/s2 (the latest value):
// the speed between two fixes against the speed between the two before.
#include <cstdint>

#include "core/samples/IPSAssistToolProtocol.h"
#include "core/foundation/CommonTools.h"

namespace Obd2Core {

class CPSAssistToolAccSpeed : public IPSAssistToolProtocol {
public:
    int AddSample(const tagPSSample_t* s, int) override
    {
        if (s == nullptr) return -4;
        if (m_nFixes > 0 && s->u64Time <= m_prev.u64Time) return 10;
        if (m_nFixes > 0) {
            const double dt = static_cast<double>(s->u64Time - m_prev.u64Time) / 1000.0;
            const double speed = CalcPointDistance(m_prev.ptPos, s->ptPos) / dt;
            if (m_nFixes > 1) m_fAcc = static_cast<float>((speed - m_dSpeed) / dt);
            m_dSpeed = speed;
        }
        m_prev = *s;
        ++m_nFixes;
        return 0;
    }
    int Begin() override
    {
        m_nFixes = 0;
        m_dSpeed = 0;
        m_fAcc = 0;
        return 0;
    }
    int End() override
    {
        m_nFixes = 0;
        return 0;
    }
    float GetAccSpeed() const { return m_fAcc; }

private:
    int32_t m_nFixes = 0;
    tagPSSample_t m_prev{};
    double m_dSpeed = 0;
    float m_fAcc = 0;
};

} // namespace Obd2Core
