#pragma once
// Idle time: the milliseconds between consecutive idle samples (engine
// turning, vehicle standing). Any other sample breaks the chain, so only
// unbroken idling is counted.
#include "core/samples/CAssistClock.h"
#include "core/samples/IVSAssistToolProtocol.h"

namespace Obd2Core {

class CVSAssistToolIdleTime : public IVSAssistToolProtocol {
public:
    virtual ~CVSAssistToolIdleTime() = default;

    int AddSample(const tagVSSample_t* sample, const uint8_t* pidBitmap, int useSampleTime, uint64_t timeMs) override
    {
        if (sample == nullptr || pidBitmap == nullptr) return -4;
        // A sample without the engine speed or the vehicle speed the car
        // sent says nothing of idling: it neither adds time nor breaks the chain.
        if (VSDAHasAnswer(sample->stValues, 0x0C) == 0 || VSDAHasAnswer(sample->stValues, 0x0D) == 0) return 10;
        const int64_t t = m_clock.Now(useSampleTime, timeMs);
        if (sample->stValues.usPid0C != 0 && sample->stValues.ucPid0D == 0) {
            if (m_i64LastIdle != -1 && t > m_i64LastIdle) m_i64IdleTime += t - m_i64LastIdle;
            m_i64LastIdle = t;
        } else {
            m_i64LastIdle = -1;
        }
        return 0;
    }
    int Begin(const uint8_t*) override
    {
        m_i64LastIdle = -1;
        m_i64IdleTime = 0;
        return 0;
    }
    int End() override { return 0; }

    // Result: milliseconds.
    int64_t m_i64IdleTime = 0;

private:
    int64_t m_i64LastIdle = -1;
    CAssistClock m_clock;
};

} // namespace Obd2Core
