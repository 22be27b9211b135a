#include "core/samples/CVSAssistToolFuel.h"

#include "core/foundation/CommonTools.h"
#include "core/link/CVehicleToolBox.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

int CVSAssistToolFuel::Begin(const uint8_t* supported)
{
    m_nMethod = GetFuelCalcMethod(supported);
    m_nMoving = 0;
    m_fInstant = 0;
    m_fAverage = 0;
    m_dMoveLitres = m_dMoveCost = m_dIdleLitres = m_dIdleCost = 0;
    m_dMoveMetres = 0;
    m_nHasPrev = 0;
    return 0;
}

int CVSAssistToolFuel::End()
{
    m_nHasPrev = 0;
    return 0;
}

int CVSAssistToolFuel::AddSample(const tagVSDAValues_t* values, const uint8_t* bitmap, int useSampleTime,
                                 uint32_t timeMs)
{
    if (values == nullptr || bitmap == nullptr) return -4;
    if (IsPidSupportBit(bitmap, 0x0D) == 0) return 10;
    tagVehicleSetting_t setting{93, 1.4f, 8.0f};
    if (m_pToolBox != nullptr) setting = m_pToolBox->m_setting;
    const int speed = values->ucPid0D;
    float instant = 0;
    bool have = false;
    // The vehicle manager reads one PID per request: the speed sample is the
    // step, the formula's other PIDs are their latest values in the table.
    if (m_nMethod == 1) {
        instant = CalcFuelConsumptionMaf(setting.nFuelGrade, static_cast<uint32_t>(speed), 0.0f, values->fPid10);
        have = true;
    } else if (m_nMethod == 2) {
        instant = CalcFuelConsumptionMap(setting.nFuelGrade, static_cast<uint32_t>(speed), values->sPid0F,
                                         values->usPid0C, values->ucPid0B, setting.fDisplacement);
        have = true;
    }
    const uint32_t now = useSampleTime != 0 ? timeMs : SysGetTickCount();
    m_nMoving = speed != 0 ? 1 : 0;
    if (have) m_fInstant = instant;
    if (m_nHasPrev != 0 && have) {
        const uint32_t dt = SysTickDiff(now, m_nPrevTime);
        if (m_nMoving != 0) {
            const double metres = CalcDistanceBySpeed(m_nPrevSpeed, speed, m_nPrevTime, now) / 100.0;
            const double litres = instant * metres / 100000.0;
            m_dMoveMetres += metres;
            m_dMoveLitres += litres;
            m_dMoveCost += litres * setting.fFuelPrice;
        } else {
            const double litres = instant * dt / 3600000.0;
            m_dIdleLitres += litres;
            m_dIdleCost += litres * setting.fFuelPrice;
        }
        const double avg = m_dMoveMetres > 0 ? m_dMoveLitres * 100000.0 / m_dMoveMetres : 0.0;
        m_fAverage = static_cast<float>(avg > 50.0 ? 50.0 : avg);
    }
    m_nHasPrev = 1;
    m_nPrevSpeed = speed;
    m_nPrevTime = now;
    return 0;
}

} // namespace Obd2Core
