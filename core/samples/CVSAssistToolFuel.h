#pragma once
// Fuel used in a tour, split into driving and idling, with its cost. The
// formula follows what the vehicle supports (air flow, or manifold pressure
// with engine speed and intake temperature); a sample is computed once every
// PID the formula needs has been seen since the last computed sample, so a
// stream that brings one PID per sample still works. Consumption values are
// gathered in stretches: a driving stretch is booked every 10 m and at a
// stop, an idling stretch every 5 s and when the vehicle moves off. Fuel
// grade, displacement and price come from the vehicle's setting at each use.
#include <cstdint>

#include "core/samples/CAssistClock.h"
#include "core/samples/CVSAssistToolDriveDistance.h"
#include "core/samples/IVSAssistToolProtocol.h"

namespace Obd2Core {

class CVehicleToolBox;

class CVSAssistToolFuel : public IVSAssistToolProtocol {
public:
    explicit CVSAssistToolFuel(CVehicleToolBox* toolBox);
    virtual ~CVSAssistToolFuel() = default;

    int AddSample(const tagVSSample_t* sample, const uint8_t* pidBitmap, int useSampleTime, uint64_t timeMs) override;
    int Begin(const uint8_t* supportedBitmap) override;
    int End() override;

    // Results.
    int32_t m_nMoving = 0;               // the last computed sample moved
    float m_fCurConsumption = 0;         // l/h standing, l/100 km moving
    float m_fAvgConsumption = 0;         // l/100 km, at most 50
    float m_fMoveMin = 0, m_fMoveMax = 0; // current consumption while moving
    float m_fIdleMin = 0, m_fIdleMax = 0; // current consumption while standing
    int32_t m_nDriveDistance = 0;        // cm booked while driving
    double m_dDriveFuel = 0;             // litres
    double m_dDriveCost = 0;             // litres x price
    int32_t m_nIdleTime = 0;             // ms booked while idling
    double m_dIdleFuel = 0;
    double m_dIdleCost = 0;
    // 1 while the formula needs the engine size and the vehicle has none:
    // there is no estimate, which the figures' 0 must not be read as.
    int32_t m_nNoEngineSize = 0;
    // 1 when the figures above are an estimate (or none was due yet).
    int HasEstimate() const { return m_nNoEngineSize == 0 ? 1 : 0; }

private:
    void Setting(int* grade, float* displacement, float* price) const;
    void CloseDrive(int book);
    void CloseIdle(int64_t t, int book);

    CVehicleToolBox* m_pToolBox;
    uint8_t m_ucSeen[33] = {};
    uint8_t m_ucSupported[33] = {};
    CVSAssistToolDriveDistance m_distance;
    int32_t m_nDistanceMark = 0;
    int64_t m_i64DriveStart = -1;
    double m_dDriveSum = 0;
    int32_t m_nDriveNum = 0;
    int64_t m_i64IdleStart = -1;
    int64_t m_i64IdleLast = 0;
    int64_t m_i64IdleSpan = 0;
    double m_dIdleSum = 0;
    int32_t m_nIdleNum = 0;
    int32_t m_nLastUseSampleTime = 0;
    uint64_t m_u64LastTimeMs = 0;
    CAssistClock m_clock;
};

} // namespace Obd2Core
