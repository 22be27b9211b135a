#pragma once
// Milliseconds between samples while the engine runs at speed 0. A sample
// counts as idling when both ends of the step stand still.
#include "core/samples/CVSAssistToolSpeedRun.h"

namespace Obd2Core {

class CVSAssistToolIdleTime : public CVSAssistToolSpeedRun {
public:
    int32_t GetTime() const { return m_nTime; }

protected:
    void Step(int prevSpeed, int speed, uint32_t, uint32_t, uint32_t dt) override
    {
        if (prevSpeed == 0 && speed == 0) m_nTime += static_cast<int32_t>(dt);
    }
    void Restart() override { m_nTime = 0; }

private:
    int32_t m_nTime = 0;
};

} // namespace Obd2Core
