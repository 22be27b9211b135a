#pragma once
// Drive time: the milliseconds between consecutive samples carrying the
// vehicle speed when either of the two speeds is not 0.
#include "core/samples/CAssistClock.h"
#include "core/samples/IVSAssistToolProtocol.h"
#include "core/samples/TAssistPair.h"

namespace Obd2Core {

class CVSAssistToolDriveTime : public IVSAssistToolProtocol {
public:
    CVSAssistToolDriveTime() { m_pair.Clear(); }
    virtual ~CVSAssistToolDriveTime() = default;

    int AddSample(const tagVSSample_t* sample, const uint8_t* pidBitmap, int useSampleTime, uint64_t timeMs) override
    {
        if (sample == nullptr || pidBitmap == nullptr) return -4;
        if (AssistHasSpeed(pidBitmap, sample) == 0) return 10;
        if (m_pair.Push(sample->stValues.ucPid0D, m_clock.Now(useSampleTime, timeMs)) != 0 &&
            (m_pair.m_prev != 0 || m_pair.m_cur != 0)) {
            m_i64DriveTime += m_pair.Span();
        }
        return 0;
    }
    int Begin(const uint8_t*) override
    {
        m_pair.Clear();
        m_i64DriveTime = 0;
        return 0;
    }
    int End() override { return 0; }

    // Result: milliseconds.
    int64_t m_i64DriveTime = 0;

private:
    TAssistPair<int> m_pair;
    CAssistClock m_clock;
};

} // namespace Obd2Core
