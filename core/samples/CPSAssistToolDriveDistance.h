#pragma once
// The distance between consecutive position fixes of a run, in hundredths
// of a metre. A record seen again (same time stamp) adds nothing.
#include <cstdint>

#include "core/samples/IPSAssistToolProtocol.h"
#include "core/foundation/CommonTools.h"

namespace Obd2Core {

class CPSAssistToolDriveDistance : public IPSAssistToolProtocol {
public:
    int AddSample(const tagPSSample_t* s, int) override
    {
        if (s == nullptr) return -4;
        if (m_nHasPrev != 0 && s->u64Time == m_prev.u64Time) return 10;
        if (m_nHasPrev != 0) m_dDistance += CalcPointDistance(m_prev.ptPos, s->ptPos) * 100.0;
        m_prev = *s;
        m_nHasPrev = 1;
        return 0;
    }
    int Begin() override
    {
        m_nHasPrev = 0;
        m_dDistance = 0;
        return 0;
    }
    int End() override
    {
        m_nHasPrev = 0;
        return 0;
    }
    int32_t GetDistance() const { return static_cast<int32_t>(m_dDistance); }

private:
    int32_t m_nHasPrev = 0;
    tagPSSample_t m_prev{};
    double m_dDistance = 0;
};

} // namespace Obd2Core
