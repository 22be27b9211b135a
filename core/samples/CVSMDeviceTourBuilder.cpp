/*
 * Turns a list of recorded answers into a finished tour. Build runs Begin, then Feed for each
 * mode-01 record, then End, and this order matters because Feed relies on the PID set that Begin
 * gathers from the whole list. Feed merges the records one by one into a running sample and, once
 * the full set has turned up, passes that sample to the assist tools and the tour. WriteApply
 * reads the tools' totals, so the tools must have taken the record before it runs.
 */
#include "core/samples/CVSMDeviceTourBuilder.h"

#include <cstring>

#include "core/foundation/CommonTools.h"
#include "core/link/CVDAPidReader.h"
#include "core/samples/CTourSample.h"

namespace Obd2Core {

namespace {

constexpr uint32_t kModePids = 1;

// 0x20 and 0x40 are support words that list further PIDs instead of carrying a reading, so they
// are kept out of the stored values.
bool PidCarriesValue(int pid) { return pid >= 0x01 && pid <= 0x4E && pid != 0x20 && pid != 0x40; }

} // namespace

CVSMDeviceTourBuilder::CVSMDeviceTourBuilder(CVehicleToolBox* box, const char* sampleFolder)
    : m_pBox(box), m_fuel(box)
{
    SysStrCpy(m_szFolder, SYS_MAX_PATH, sampleFolder != nullptr ? sampleFolder : "");
    std::memset(&m_acc, 0, sizeof(m_acc));
}

CVSMDeviceTourBuilder::~CVSMDeviceTourBuilder()
{
    if (m_pTour != nullptr) {
        m_pTour->Release();
    }
}

CTourSample* CVSMDeviceTourBuilder::Build(int count, const tagObd2DeviceValue_t* values)
{
    if (count <= 0 || values == nullptr) {
        return nullptr;
    }
    Begin(count, values);
    for (int i = 0; i < count; ++i) {
        if (values[i].uiKind == kModePids) {
            Feed(values[i]);
        }
    }
    return End();
}

void CVSMDeviceTourBuilder::Begin(int count, const tagObd2DeviceValue_t* values)
{
    if (m_pTour != nullptr) {
        m_pTour->Release();
    }
    m_pTour = new CTourSample(m_pBox, 0);
    m_pTour->InitNewDevice(m_szFolder);
    std::memset(m_ucFile, 0, sizeof(m_ucFile));
    std::memset(m_ucSeen, 0, sizeof(m_ucSeen));
    std::memset(&m_acc, 0, sizeof(m_acc));
    m_i64LastVS = -1;
    m_i64LastApply = -1;
    // The set must be complete before the first Feed: with part of it missing, the comparison
    // there would match too early and samples would be written with PIDs still unread.
    for (int i = 0; i < count; ++i) {
        if (values[i].uiKind == kModePids) {
            SetPidSupportBit(m_ucFile, static_cast<int>(values[i].uiPid));
        }
    }
    IVSAssistToolProtocol* vs[] = {&m_vsDistance, &m_driveTime, &m_idleTime, &m_heartTime,
                                   &m_urgentAcc,  &m_urgentDec, &m_fuel,     &m_vsAcc};
    for (IVSAssistToolProtocol* t : vs) {
        t->Begin(m_ucFile);
    }
}

void CVSMDeviceTourBuilder::Feed(const tagObd2DeviceValue_t& rec)
{
    const int pid = static_cast<int>(rec.uiPid);
    if (pid < 1 || pid > 254) {
        return;
    }
    SetPidSupportInSample(&m_acc.stValues, pid);
    if (rec.values.nCount > 0 && rec.values.pData != nullptr && PidCarriesValue(pid) &&
        CVDAPidReader::ElementSize(pid) > 0) {
        CVDAPidReader::StoreElement(m_acc.stValues, pid, static_cast<const uint8_t*>(rec.values.pData));
    }
    // Counts as seen even when no value was stored, so a PID with nothing but empty answers cannot
    // hold back the whole tour.
    SetPidSupportBit(m_ucSeen, pid);
    // With 0x05, 0x0C and 0x0D in the file, the records 0x0C, 0x0D, 0x0C only fill m_acc; the
    // first 0x05 completes the set, and from then on this test lets every record through.
    if (std::memcmp(m_ucSeen, m_ucFile, sizeof(m_ucFile)) != 0) {
        return;
    }
    const int64_t sec = static_cast<int64_t>(rec.uiTime);
    const uint64_t t = static_cast<uint64_t>(sec) * 1000;
    uint8_t one[kVSDAPidBitmapSize] = {};
    // m_acc also holds values from earlier records; the bitmap names just this record's PID, so a
    // tool that checks it can tell a fresh value from a carried-over one.
    SetPidSupportBit(one, pid);
    IVSAssistToolProtocol* vs[] = {&m_vsDistance, &m_driveTime, &m_idleTime, &m_heartTime,
                                   &m_urgentAcc,  &m_urgentDec, &m_fuel,     &m_vsAcc};
    for (IVSAssistToolProtocol* tool : vs) {
        tool->AddSample(&m_acc, one, 1, t);
    }
    m_pTour->SetFuelCalcKind(GetFuelCalcMethod(m_ucFile));
    if (m_i64LastVS < 0 || sec - m_i64LastVS >= kVSSpanS) {
        // Stamped on a copy, so the running sample stays without a time of its own.
        tagVSSample_t sample = m_acc;
        sample.u64Time = t;
        m_pTour->AddVSSample(sample);
        m_i64LastVS = sec;
    }
    // Comes after the vehicle-state sample because both are due on the first pass, and WriteApply
    // looks at whether the tour already has such rows.
    if (m_i64LastApply < 0 || sec - m_i64LastApply >= kApplySpanS) {
        WriteApply(t);
        m_i64LastApply = sec;
    }
}

void CVSMDeviceTourBuilder::WriteApply(uint64_t timeMs)
{
    IVSSampleContainer* vs = nullptr;
    int rows = 0;
    if (m_pTour->GetVSContainer(&vs) == 0 && vs != nullptr) {
        vs->GetCount(&rows);
    }
    tagApplySample_t a;
    std::memset(&a, 0, sizeof(a));
    a.u64Time = timeMs;
    a.ucSupport[0] = 0xFF;
    a.ucSupport[1] = 0xFF;
    a.ucSupport[2] = 0xE0;
    a.iDriveTime = static_cast<int32_t>(m_driveTime.m_i64DriveTime / 1000);
    a.iIdleTime = static_cast<int32_t>(m_idleTime.m_i64IdleTime / 1000);
    // Adds the already truncated seconds, so the total matches its parts: 1,900 ms driving and
    // 1,900 ms idling give 1 + 1 = 2, not 3.
    a.iTotalTime = a.iDriveTime + a.iIdleTime;
    a.iHeartTime = static_cast<int32_t>(m_heartTime.m_i64HeartTime / 1000);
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
    a.iUrgentAccCount = m_urgentAcc.m_nCount;
    a.iUrgentDecCount = m_urgentDec.m_nCount;
    m_pTour->AddApplySample(a, rows > 0 ? 1 : 0);
}

CTourSample* CVSMDeviceTourBuilder::End()
{
    IVSAssistToolProtocol* vs[] = {&m_vsDistance, &m_driveTime, &m_idleTime, &m_heartTime,
                                   &m_urgentAcc,  &m_urgentDec, &m_fuel,     &m_vsAcc};
    for (IVSAssistToolProtocol* t : vs) {
        t->End();
    }
    // Detached from the builder first: the reference now goes to the caller, and the destructor
    // must not release it again.
    CTourSample* tour = m_pTour;
    m_pTour = nullptr;
    tour->Finish();
    if (tour->IsTour() == 0) {
        tour->Release();
        return nullptr;
    }
    return tour;
}

} // namespace Obd2Core
