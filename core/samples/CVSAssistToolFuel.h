#pragma once
// Fuel figures of a run from the decoded values: the instantaneous
// consumption (litres per hour standing, litres per 100 km moving) by the
// car's fuel formula (air flow, or manifold pressure with engine speed and
// intake temperature), the average consumption while moving (at most 50
// litres per 100 km), and the litres and cost used moving and standing, with
// the vehicle setting's fuel grade, displacement and price. A sample with
// the vehicle speed is a step; the formula's other values are taken as the
// value table holds them (the car supports them: Begin chose the formula).
#include "core/samples/IVSAssistToolProtocol.h"

namespace Obd2Core {

class CVehicleToolBox;

class CVSAssistToolFuel : public IVSAssistToolProtocol {
public:
    explicit CVSAssistToolFuel(CVehicleToolBox* toolBox) : m_pToolBox(toolBox) {}
    virtual ~CVSAssistToolFuel() = default;

    int AddSample(const tagVSDAValues_t* values, const uint8_t* bitmap, int useSampleTime, uint32_t timeMs) override;
    int Begin(const uint8_t* supported) override;
    int End() override;

    int32_t m_nMoving = 0;
    float m_fInstant = 0;
    float m_fAverage = 0;
    double m_dMoveLitres = 0;
    double m_dMoveCost = 0;
    double m_dIdleLitres = 0;
    double m_dIdleCost = 0;

private:
    CVehicleToolBox* m_pToolBox;
    int32_t m_nMethod = 0;
    int32_t m_nHasPrev = 0;
    int32_t m_nPrevSpeed = 0;
    uint32_t m_nPrevTime = 0;
    double m_dMoveMetres = 0;
};

} // namespace Obd2Core
