#pragma once
// Common part of the speed-driven run tools: the time and speed of the
// previous sample of the run, so each tool adds what happened between two
// samples. A sample without PID 0x0D in its bitmap is not folded.
#include <cstdint>

#include "core/dashboard/IVSAssistToolProtocol.h"

namespace Obd2Core {

class CVSAssistToolSpeedRun : public IVSAssistToolProtocol {
public:
    CVSAssistToolSpeedRun() = default;
    virtual ~CVSAssistToolSpeedRun() = default;

    int AddSample(const tagVSDAValues_t* values, const uint8_t* bitmap, int useSampleTime, uint32_t timeMs) override;
    int Begin(const uint8_t* supported) override;
    int End() override;

protected:
    // One step from the previous sample (speed in km/h) to this one, dt in ms.
    virtual void Step(int prevSpeed, int speed, uint32_t prevTime, uint32_t time, uint32_t dt) = 0;
    virtual void Restart() = 0;

private:
    int32_t m_nHasPrev = 0;
    int32_t m_nPrevSpeed = 0;
    uint32_t m_nPrevTime = 0;
};

} // namespace Obd2Core
