#pragma once
// The current uninterrupted driving time, in milliseconds: grows while both
// samples of a step move, drops to 0 when the vehicle stands.
#include "core/dashboard/CVSAssistToolSpeedRun.h"

namespace Obd2Core {

class CVSAssistToolContinueDriveTime : public CVSAssistToolSpeedRun {
public:
    int32_t GetTime() const { return m_nTime; }

protected:
    void Step(int prevSpeed, int speed, uint32_t, uint32_t, uint32_t dt) override
    {
        m_nTime = (prevSpeed != 0 && speed != 0) ? m_nTime + static_cast<int32_t>(dt) : 0;
    }
    void Restart() override { m_nTime = 0; }

private:
    int32_t m_nTime = 0;
};

} // namespace Obd2Core
