/*
 * Adds up the path length over satellite fixes: each accepted fix goes into a pair of points, and
 * when the pair reports itself complete, the distance between its two points, times 100, joins the
 * running total.
 */
#pragma once
// Distance in centimetres along consecutive satellite fixes: the straight
// distance of every pair, each truncated toward zero.
#include "core/foundation/CommonTools.h"
#include "core/samples/AssistDistanceSum.h"
#include "core/samples/CAssistClock.h"
#include "core/samples/IPSAssistToolProtocol.h"
#include "core/samples/TAssistPair.h"

namespace Obd2Core {

class CPSAssistToolDriveDistance : public IPSAssistToolProtocol {
public:
    CPSAssistToolDriveDistance() { m_pair.Clear(); }
    virtual ~CPSAssistToolDriveDistance() = default;

    int AddSample(const tagPSSample_t* sample, int useSampleTime) override
    {
        if (sample == nullptr) return -4;
        // Other fix kinds return before they touch the pair, so the next satellite fix is measured
        // straight from the last satellite one.
        if (sample->iFixKind != 2) return 10;
        if (m_pair.Push(sample->ptPos, m_clock.Now(useSampleTime, sample->u64Time)) != 0) {
            m_nDistance = AssistAddCentimetres(m_nDistance, CalcPointDistance(m_pair.m_prev, m_pair.m_cur) * 100.0);
        }
        return 0;
    }
    int Begin() override
    {
        // Without emptying the pair, the jump from the previous run's last point would count in
        // the new total.
        m_pair.Clear();
        m_nDistance = 0;
        return 0;
    }
    int End() override { return 0; }

    // Result: centimetres.
    int32_t m_nDistance = 0;

private:
    TAssistPair<tagPoint_t> m_pair;
    CAssistClock m_clock;
};

} // namespace Obd2Core
