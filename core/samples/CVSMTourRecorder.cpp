/*
 * Records a tour for as long as the vehicle is connected. Process is the driver: it starts a tour
 * on connection, runs Step while the tour records and calls FinishTour when the connection goes.
 * Step takes position, sensor and vehicle data, feeds the assist tools and adds samples to the
 * tour, each kind at its own pace. A finished tour stays available through GetCurTourSample until
 * the next Process call drops it.
 */
#include "core/samples/CVSMTourRecorder.h"

#include <cstdio>
#include <cstring>

#include "core/foundation/CommonTools.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAMgr.h"
#include "core/link/CVehicleToolBox.h"
#include "core/link/IOSChunnel.h"
#include "core/link/IPSChunnel.h"
#include "core/samples/CTourSample.h"

namespace Obd2Core {

namespace {

// Unsigned tick distance, so a tour across the tick wrap keeps its pacing.
bool Due(int64_t last, uint32_t now, uint32_t span)
{
    // The last tick is 64-bit so that -1 can mean "not yet" without clashing with any real tick, 0
    // included.
    return last < 0 || now - static_cast<uint32_t>(last) >= span;
}

} // namespace

CVSMTourRecorder::CVSMTourRecorder(CVehicleToolBox* box) : m_pBox(box), m_fuel(box) {}

CVSMTourRecorder::~CVSMTourRecorder()
{
    DropTour();
}

int CVSMTourRecorder::IsConnected() const
{
    return m_pBox != nullptr && m_pBox->m_pVDAMgr != nullptr &&
                   m_pBox->m_pVDAMgr->GetState() == VEHICLE_STATE_CONNECTED
               ? 1
               : 0;
}

int CVSMTourRecorder::GetPollRequest(_tagVSDAContentRequest_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    // Cleared before the connection test, so a caller that gets -17 still holds an empty request
    // and no leftovers.
    std::memset(out, 0, sizeof(*out));
    if (IsConnected() == 0) {
        return -17;
    }
    out->nKind = VSDA_REQ_PIDS;
    if (CVDAActorSensor* sensor = m_pBox->m_pVDAMgr->GetSensor()) {
        sensor->GetSupportedPids(out->ucPids);
    }
    return 0;
}

// True only between the Process call that finished the tour and the next one, so it has to be
// asked in that gap.
int CVSMTourRecorder::HasFinishedTour() const
{
    return m_pTour != nullptr && m_pTour->IsRecording() == 0 ? 1 : 0;
}

int CVSMTourRecorder::GetCurTourSample(CTourSample** out)
{
    if (out == nullptr) {
        return -4;
    }
    *out = m_pTour;
    if (m_pTour == nullptr) {
        return -17;
    }
    // The caller gets a reference of its own and must release it; with it the tour outlives
    // DropTour.
    m_pTour->AddRef();
    return 0;
}

void CVSMTourRecorder::DropTour()
{
    if (m_pTour != nullptr) {
        m_pTour->Release();
        m_pTour = nullptr;
    }
}

int CVSMTourRecorder::Process()
{
    const int connected = IsConnected();
    if (m_pTour != nullptr && m_pTour->IsRecording() != 0) {
        if (connected != 0) {
            Step();
        } else {
            FinishTour();
        }
        // Returns without starting a new tour, even right after FinishTour. That leaves the
        // finished one in place until the next call.
        return 0;
    }
    DropTour();
    if (connected != 0) {
        StartTour();
        // Runs at once, so the first samples date from the start of the tour and not from the next
        // call.
        Step();
    }
    return 0;
}

// Needs a connected vehicle, which Process has checked: the box and its manager are used here
// without a test.
void CVSMTourRecorder::StartTour()
{
    char folder[SYS_MAX_PATH];
    SysStrCpy(folder, SYS_MAX_PATH, m_pBox->GetVehicleDir());
    SysStrCat(folder, SYS_MAX_PATH, "sample/");
    m_pTour = new CTourSample(m_pBox, 0);
    m_pTour->InitNew(folder);
    // -1 makes every kind of sample due in the first Step, whatever the previous tour left behind.
    m_i64PSTick = m_i64ESTick = m_i64VSTick = m_i64ApplyTick = -1;
    std::memset(m_ucSupported, 0, sizeof(m_ucSupported));
    if (CVDAActorSensor* sensor = m_pBox->m_pVDAMgr->GetSensor()) {
        sensor->GetSupportedPids(m_ucSupported);
    }
    IVSAssistToolProtocol* vs[] = {&m_vsDistance, &m_driveTime, &m_idleTime, &m_heartTime,
                                   &m_urgentAcc,  &m_urgentDec, &m_fuel,     &m_vsAcc};
    for (IVSAssistToolProtocol* t : vs) {
        // The tools are members reused from tour to tour; without Begin, the totals of the last
        // tour would run on into this one.
        t->Begin(m_ucSupported);
    }
    m_psAcc.Begin();
    m_psDistance.Begin();
}

void CVSMTourRecorder::Step()
{
    const uint32_t now = SysGetTickCount();
    tagPSSample_t ps;
    std::memset(&ps, 0, sizeof(ps));
    if (m_pBox->m_pPSChunnel != nullptr && m_pBox->m_pPSChunnel->GetData(&ps) == 0) {
        // The tools get every reading, while the tour stores one only when the span has passed, so
        // distance and acceleration do not depend on the storing pace.
        m_psAcc.AddSample(&ps, 0);
        m_psDistance.AddSample(&ps, 0);
        if (Due(m_i64PSTick, now, kPSSpanMs)) {
            m_pTour->AddPSSample(ps);
            m_i64PSTick = now;
        }
    }
    tagESSample_t es;
    std::memset(&es, 0, sizeof(es));
    if (m_pBox->m_pOSChunnel != nullptr && m_pBox->m_pOSChunnel->GetData(&es) == 0 && Due(m_i64ESTick, now, kESSpanMs)) {
        m_pTour->AddESSample(es);
        m_i64ESTick = now;
    }
    // Goes before StepApply, which checks whether the tour already has vehicle-state rows, so a
    // row added in this step counts.
    StepVehicleState(now);
    StepApply(now);
}

void CVSMTourRecorder::StepVehicleState(uint32_t now)
{
    CVDAMgr* vda = m_pBox->m_pVDAMgr;
    // The last request may have been of another kind or have failed; then there are no new PID
    // values, and feeding the old ones again would count them twice.
    if (vda->GetLastKind() != VSDA_REQ_PIDS || vda->GetLastResult() != 0) {
        return;
    }
    CVDAActorSensor* sensor = vda->GetSensor();
    if (sensor == nullptr) {
        return;
    }
    tagVSSample_t sample;
    std::memset(&sample, 0, sizeof(sample));
    sensor->GetValues(&sample.stValues);
    // Names the PIDs of the last request, so the tools can tell which values in the sample are
    // new.
    const uint8_t* executed = vda->GetLastParam();
    IVSAssistToolProtocol* vs[] = {&m_vsDistance, &m_driveTime, &m_idleTime, &m_heartTime,
                                   &m_urgentAcc,  &m_urgentDec, &m_fuel,     &m_vsAcc};
    for (IVSAssistToolProtocol* t : vs) {
        // The zeros say that there is no sample time to use; u64Time is filled in only when the
        // sample is stored.
        t->AddSample(&sample, executed, 0, 0);
    }
    m_pTour->SetFuelCalcKind(GetFuelCalcMethod(m_ucSupported));
    uint8_t requested[kVSDAPidBitmapSize] = {};
    uint8_t supported[kVSDAPidBitmapSize] = {};
    sensor->GetRequestedPids(requested);
    sensor->GetSupportedPids(supported);
    // The reader polls only the value PIDs 0x01-0x4E (not the support words
    // 0x20 and 0x40): "every supported PID polled" is judged on those, or a
    // vehicle announcing PID 0x20 would never record a vehicle state.
    for (int pid = 1; pid <= kVSDAPidBitmapSize * 8; ++pid) {
        if (pid > 0x4E || pid == 0x20 || pid == 0x40) {
            // Cleared on both sides, so that these PIDs cannot make the two sets differ.
            ClearPidSupportBit(supported, pid);
            ClearPidSupportBit(requested, pid);
        }
    }
    // The sets must be equal. With 0x0C and 0x0D supported, nothing is stored while only 0x0C has
    // been requested; the tools above have been fed all the same.
    if (std::memcmp(requested, supported, sizeof(supported)) == 0 && Due(m_i64VSTick, now, kVSSpanMs)) {
        // The clock's seconds are scaled to milliseconds, so stored times are multiples of 1,000.
        sample.u64Time = static_cast<uint64_t>(SysGetTime()) * 1000;
        m_pTour->AddVSSample(sample);
        m_i64VSTick = now;
    }
}

void CVSMTourRecorder::StepApply(uint32_t now)
{
    // Only the writing is paced; the tools keep adding up in between, so a skipped call loses
    // nothing from the totals.
    if (!Due(m_i64ApplyTick, now, kApplySpanMs)) {
        return;
    }
    IVSSampleContainer* vs = nullptr;
    int rows = 0;
    if (m_pTour->GetVSContainer(&vs) == 0 && vs != nullptr) {
        vs->GetCount(&rows);
    }
    tagApplySample_t a;
    std::memset(&a, 0, sizeof(a));
    a.u64Time = static_cast<uint64_t>(SysGetTime()) * 1000;
    a.ucSupport[0] = 0xFF;
    a.ucSupport[1] = 0xFF;
    a.ucSupport[2] = 0xE0;
    // Whole seconds, cut off and not rounded: 1,999 ms gives 1. The tool keeps the milliseconds,
    // so the remainder counts in a later sample.
    a.iDriveTime = static_cast<int32_t>(m_driveTime.m_i64DriveTime / 1000);
    a.iIdleTime = static_cast<int32_t>(m_idleTime.m_i64IdleTime / 1000);
    a.iTotalTime = a.iDriveTime + a.iIdleTime;
    a.iHeartTime = static_cast<int32_t>(m_heartTime.m_i64HeartTime / 1000);
    // The current rate goes to either the idle or the drive field, depending on whether the
    // vehicle moves; the other one is 0.
    a.fIdleFuelRate = m_fuel.m_nMoving == 0 ? m_fuel.m_fCurConsumption : 0;
    a.fDriveFuelRate = m_fuel.m_nMoving != 0 ? m_fuel.m_fCurConsumption : 0;
    a.fAvgFuelRate = m_fuel.m_fAvgConsumption;
    a.fIdleFuel = static_cast<float>(m_fuel.m_dIdleFuel);
    a.fDriveFuel = static_cast<float>(m_fuel.m_dDriveFuel);
    a.fTotalFuel = a.fIdleFuel + a.fDriveFuel;
    a.fIdleCost = static_cast<float>(m_fuel.m_dIdleCost);
    a.fDriveCost = static_cast<float>(m_fuel.m_dDriveCost);
    a.fTotalCost = a.fIdleCost + a.fDriveCost;
    a.fVSAccSpeed = m_vsAcc.m_fAccSpeed;
    a.iVSDistance = m_vsDistance.m_nDistance / 100;
    a.fPSAccSpeed = m_psAcc.m_fAccSpeed;
    a.iPSDistance = m_psDistance.m_nDistance / 100;
    a.iUrgentAccCount = m_urgentAcc.m_nCount;
    a.iUrgentDecCount = m_urgentDec.m_nCount;
    // The second argument tells the tour whether it holds any vehicle-state row at this moment.
    m_pTour->AddApplySample(a, rows > 0 ? 1 : 0);
    m_i64ApplyTick = now;
}

void CVSMTourRecorder::FinishTour()
{
    IVSAssistToolProtocol* vs[] = {&m_vsDistance, &m_driveTime, &m_idleTime, &m_heartTime,
                                   &m_urgentAcc,  &m_urgentDec, &m_fuel,     &m_vsAcc};
    for (IVSAssistToolProtocol* t : vs) {
        t->End();
    }
    m_psAcc.End();
    m_psDistance.End();
    m_pTour->Finish();
    // A recording that does not count as a tour is dropped at once, so HasFinishedTour does not
    // report it.
    if (m_pTour->IsTour() == 0) {
        DropTour();
    }
}

} // namespace Obd2Core
