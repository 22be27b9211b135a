/*
 * Turns single speed samples into steps between neighbours and passes them to the derived tool.
 * Begin clears the pair state and the tool's result; End clears only the pair state, so the result
 * stays readable.
 */
#include "core/dashboard/CVSAssistToolSpeedRun.h"

#include "core/foundation/CommonTools.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

int CVSAssistToolSpeedRun::AddSample(const tagVSDAValues_t* values, const uint8_t* bitmap, int useSampleTime,
                                     uint32_t timeMs)
{
    if (values == nullptr || bitmap == nullptr) {
        return -4;
    }
    // Leaves the previous sample untouched: with samples at 1000, 1500 without speed, and 2000 ms,
    // the next step has dt 1000.
    if (IsPidSupportBit(bitmap, 0x0D) == 0) {
        return 10;
    }
    const uint32_t now = useSampleTime != 0 ? timeMs : SysGetTickCount();
    const int speed = values->ucPid0D;
    if (m_nHasPrev != 0) {
        Step(m_nPrevSpeed, speed, m_nPrevTime, now, SysTickDiff(now, m_nPrevTime));
    }
    m_nHasPrev = 1;
    m_nPrevSpeed = speed;
    m_nPrevTime = now;
    return 0;
}

int CVSAssistToolSpeedRun::Begin(const uint8_t* supported)
{
    (void)supported;
    m_nHasPrev = 0;
    m_nPrevSpeed = 0;
    m_nPrevTime = 0;
    Restart();
    return 0;
}

int CVSAssistToolSpeedRun::End()
{
    m_nHasPrev = 0;
    return 0;
}

} // namespace Obd2Core
