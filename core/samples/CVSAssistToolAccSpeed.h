#pragma once
// The acceleration from the vehicle speed between two samples, m/s2 (the
// latest value).
#include "core/samples/CVSAssistToolSpeedRun.h"

namespace Obd2Core {

class CVSAssistToolAccSpeed : public CVSAssistToolSpeedRun {
public:
    float GetAccSpeed() const { return m_fAcc; }

protected:
    void Step(int prevSpeed, int speed, uint32_t, uint32_t, uint32_t dt) override
    {
        if (dt == 0) return;
        m_fAcc = static_cast<float>((speed - prevSpeed) / 3.6 / (dt / 1000.0));
    }
    void Restart() override { m_fAcc = 0; }

private:
    float m_fAcc = 0;
};

} // namespace Obd2Core
