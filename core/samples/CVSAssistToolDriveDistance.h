#pragma once
// Distance from the vehicle speed between samples, in hundredths of a metre.
#include "core/samples/CVSAssistToolSpeedRun.h"
#include "core/foundation/CommonTools.h"

namespace Obd2Core {

class CVSAssistToolDriveDistance : public CVSAssistToolSpeedRun {
public:
    int32_t GetDistance() const { return static_cast<int32_t>(m_dDistance); }

protected:
    void Step(int prevSpeed, int speed, uint32_t prevTime, uint32_t time, uint32_t) override
    {
        m_dDistance += CalcDistanceBySpeed(prevSpeed, speed, prevTime, time);
    }
    void Restart() override { m_dDistance = 0; }

private:
    double m_dDistance = 0;
};

} // namespace Obd2Core
