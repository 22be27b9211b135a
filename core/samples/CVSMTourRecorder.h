#pragma once
// Turns a connection into a recorded tour. While the vehicle is connected it
// keeps one tour sample recording: positions every 2,001 ms or more, phone
// sensors and derived samples every 5,001 ms or more, vehicle states every
// 1,001 ms or more once every supported PID has been polled; the statistic
// tools see every mode-01 answer and every position. The tour ends with the
// connection.
//
// No lock of its own: the vehicle's sample manager calls it under its mutex
// on "Obd2CoreThread". Other threads read the tour through GetCurTourSample.
#include <cstdint>

#include "core/link/VSDAContentRequest.h"
#include "core/samples/CPSAssistToolAccSpeed.h"
#include "core/samples/CPSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolAccSpeed.h"
#include "core/samples/CVSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolDriveTime.h"
#include "core/samples/CVSAssistToolFuel.h"
#include "core/samples/CVSAssistToolHeartCarTime.h"
#include "core/samples/CVSAssistToolIdleTime.h"
#include "core/samples/CVSAssistToolUrgentAccCnt.h"
#include "core/samples/CVSAssistToolUrgentDecCnt.h"

namespace Obd2Core {

class CVehicleToolBox;
class CTourSample;

class CVSMTourRecorder {
public:
    static constexpr uint32_t kPSSpanMs = 2001;
    static constexpr uint32_t kESSpanMs = 5001;
    static constexpr uint32_t kVSSpanMs = 1001;
    static constexpr uint32_t kApplySpanMs = 5001;

    explicit CVSMTourRecorder(CVehicleToolBox* box);
    ~CVSMTourRecorder();
    CVSMTourRecorder(const CVSMTourRecorder&) = delete;
    CVSMTourRecorder& operator=(const CVSMTourRecorder&) = delete;

    // Kind 1 with the supported PIDs while connected (0); else zeroed and -17.
    int GetPollRequest(_tagVSDAContentRequest_t* out);
    // One step after an executed request. 0.
    int Process();
    int HasTour() const { return m_pTour != nullptr ? 1 : 0; }
    int HasFinishedTour() const;
    // The held tour with a reference added, or null.
    int GetCurTourSample(CTourSample** out);
    void DropTour();

private:
    int IsConnected() const;
    void StartTour();
    void Step();
    void FinishTour();
    void StepVehicleState(uint32_t now);
    void StepApply(uint32_t now);

    CVehicleToolBox* m_pBox;
    // Ticks of the last pushed sample of each kind; -1: none in this tour.
    int64_t m_i64PSTick = -1;
    int64_t m_i64ESTick = -1;
    int64_t m_i64VSTick = -1;
    int64_t m_i64ApplyTick = -1;
    CTourSample* m_pTour = nullptr;

    CVSAssistToolDriveDistance m_vsDistance;
    CVSAssistToolDriveTime m_driveTime;
    CVSAssistToolIdleTime m_idleTime;
    CVSAssistToolHeartCarTime m_heartTime;
    CVSAssistToolUrgentAccCnt m_urgentAcc;
    CVSAssistToolUrgentDecCnt m_urgentDec;
    CVSAssistToolFuel m_fuel;
    CVSAssistToolAccSpeed m_vsAcc;
    CPSAssistToolAccSpeed m_psAcc;
    CPSAssistToolDriveDistance m_psDistance;
    uint8_t m_ucSupported[kVSDAPidBitmapSize] = {};
};

} // namespace Obd2Core
