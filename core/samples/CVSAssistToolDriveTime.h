#pragma once
// Milliseconds between samples while the vehicle moves (speed above 0).
#include "core/samples/CVSAssistToolSpeedRun.h"

namespace Obd2Core {

class CVSAssistToolDriveTime : public CVSAssistToolSpeedRun {
public:
    int32_t GetTime() const { return m_nTime; }

protected:
    void Step(int prevSpeed, int speed, uint32_t, uint32_t, uint32_t dt) override
    {
        if (prevSpeed > 0 || speed > 0) m_nTime += static_cast<int32_t>(dt);
    }
    void Restart() override { m_nTime = 0; }

private:
    int32_t m_nTime = 0;
};

} // namespace Obd2Core
