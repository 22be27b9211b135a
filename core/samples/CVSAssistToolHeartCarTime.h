#pragma once
// Warm-up: the standing time from Begin until the first sample with a speed
// above 0, in milliseconds.
#include "core/samples/CVSAssistToolSpeedRun.h"

namespace Obd2Core {

class CVSAssistToolHeartCarTime : public CVSAssistToolSpeedRun {
public:
    int32_t GetTime() const { return m_nTime; }

protected:
    void Step(int prevSpeed, int speed, uint32_t, uint32_t, uint32_t dt) override
    {
        if (m_nMoved != 0) return;
        if (prevSpeed == 0) m_nTime += static_cast<int32_t>(dt);
        if (speed > 0) m_nMoved = 1;
    }
    void Restart() override
    {
        m_nTime = 0;
        m_nMoved = 0;
    }

private:
    int32_t m_nTime = 0;
    int32_t m_nMoved = 0;
};

} // namespace Obd2Core
