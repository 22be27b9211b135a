/*
 * Turns timed speed samples into a running distance: a sample that carries the speed is paired
 * with the one before it, and the stretch between them is added to m_nDistance. Begin starts a new
 * sum, while End leaves the result readable. CVSAssistToolFuel feeds one of these and books fuel
 * from the growth of m_nDistance.
 */
#pragma once
// Distance in whole centimetres from the vehicle speed of consecutive samples
// that carry it (the speed changing evenly between them).
#include "core/foundation/CommonTools.h"
#include "core/samples/AssistDistanceSum.h"
#include "core/samples/CAssistClock.h"
#include "core/samples/IVSAssistToolProtocol.h"
#include "core/samples/TAssistPair.h"

namespace Obd2Core {

class CVSAssistToolDriveDistance : public IVSAssistToolProtocol {
public:
    CVSAssistToolDriveDistance() { m_pair.Clear(); }
    virtual ~CVSAssistToolDriveDistance() = default;

    int AddSample(const tagVSSample_t* sample, const uint8_t* pidBitmap, int useSampleTime, uint64_t timeMs) override
    {
        if (sample == nullptr || pidBitmap == nullptr) return -4;
        if (AssistHasSpeed(pidBitmap, sample) == 0) return 10;
        if (m_pair.Push(sample->stValues.ucPid0D, m_clock.Now(useSampleTime, timeMs)) != 0) {
            const int64_t span = m_pair.Span();
            // Checked before the cast: a span of -1 ms would turn into 4294967295 ms and add a
            // huge distance.
            if (span > 0 && span <= 0xFFFFFFFFLL) {
                m_nDistance = AssistAddCentimetres(
                    m_nDistance, CalcDistanceBySpeed(m_pair.m_prev, m_pair.m_cur, 0, static_cast<uint32_t>(span)));
            }
        }
        return 0;
    }
    int Begin(const uint8_t*) override
    {
        m_pair.Clear();
        m_nDistance = 0;
        return 0;
    }
    int End() override { return 0; }

    // Result: centimetres.
    int32_t m_nDistance = 0;

private:
    TAssistPair<int> m_pair;
    CAssistClock m_clock;
};

} // namespace Obd2Core
