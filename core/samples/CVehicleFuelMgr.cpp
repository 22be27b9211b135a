/*
 * Keeps a vehicle's fuel totals and live consumption. Each Process call first steps the fuel tool
 * from the vehicle's connection state and latest sensor values, then runs the base class's totals
 * step. The info getters combine totals from the base class with the tool's current readings,
 * holding m_hMutex so that the tool is not stepped meanwhile. The tool exists only between OnInit
 * and OnUninit, and GetPollRequest names the PIDs to poll for the fuel calculation.
 */
#include "core/samples/CVehicleFuelMgr.h"

#include <cstring>

#include "core/foundation/CToolBox.h"
#include "core/foundation/CommonTools.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAMgr.h"
#include "core/link/CVehicleToolBox.h"
#include "core/samples/CFuelCtrl.h"
#include "core/samples/CVFuelAddInfo.h"
#include "core/samples/CVehicleFuelTour.h"
#include "core/samples/DriveFuelStat.h"

namespace Obd2Core {

CVehicleFuelMgr::~CVehicleFuelMgr()
{
    // Uninit has to run while this class's overrides can still be reached; a base destructor would
    // no longer dispatch to OnUninit here.
    Uninit();
}

CVDRAddInfo* CVehicleFuelMgr::NewAddInfo(CVehicleToolBox* box) { return new CVFuelAddInfo(box); }

IVehicleTour* CVehicleFuelMgr::NewTour(CVehicleToolBox* box, ITourSample* sample)
{
    return new CVehicleFuelTour(box, sample);
}

void CVehicleFuelMgr::NotifyListener()
{
    if (m_pListener != nullptr) {
        m_pListener->OnAddTourInfoChanged();
    }
}

void CVehicleFuelMgr::OnInit()
{
    m_pFuel = new CVSAssistToolFuel(m_pBox);
    // Starting from "not connected" makes the first connected step call Begin on the new tool,
    // even if the vehicle is connected already.
    m_nWasConnected = 0;
}

void CVehicleFuelMgr::OnUninit()
{
    delete m_pFuel;
    // Process and ToFuelInfo test this pointer, so null makes them skip the tool.
    m_pFuel = nullptr;
}

int CVehicleFuelMgr::SetListener(IVehicleFuelMgrListen* listener)
{
    SysLockMutex(m_hListenMutex);
    m_pListener = listener;
    SysUnlockMutex(m_hListenMutex);
    return 0;
}

int CVehicleFuelMgr::ClearListener() { return SetListener(nullptr); }

int CVehicleFuelMgr::GetMonitorItemById(int itemId, tagMonitorItem_t* out)
{
    if (m_nInit == 0) return -1;
    CToolBox* tools = m_pBox != nullptr ? m_pBox->GetCoreTools() : nullptr;
    return CFuelCtrl::DescribeItem(tools != nullptr ? tools->GetConfigCtrl() : nullptr, itemId, out);
}

int CVehicleFuelMgr::GetMonitorItemValueRange(int itemId, tagMonitorValue_t* min, tagMonitorValue_t* max)
{
    return m_nInit != 0 ? CFuelCtrl::ItemValueRange(itemId, min, max) : -1;
}

int CVehicleFuelMgr::GetMonitorItemEnumTexts(int itemId, int* count, tagMonitorItemValue_t** texts)
{
    return m_nInit != 0 ? CFuelCtrl::ItemEnumTexts(itemId, count, texts) : -1;
}

float CVehicleFuelMgr::AvgGas(const tagVDRTourInfo_t& t, int hasTime)
{
    float avg = 0;
    if (t.driveDistance != 0) {
        avg = static_cast<float>((static_cast<double>(t.idlingFuel) + t.driveFuel) / t.driveDistance * 100000.0);
    } else if (hasTime != 0) {
        avg = kAvgGasCap;
    }
    return avg < kAvgGasCap ? avg : kAvgGasCap;
}

void CVehicleFuelMgr::ToFuelInfo(const tagVDRTourInfo_t& t, int hasTime, tagVFuelTourInfo_t* out) const
{
    std::memset(out, 0, sizeof(*out));
    out->beginTime = t.beginTime;
    out->avgGas = AvgGas(t, hasTime);
    out->dynamicGasUse = t.driveFuel;
    out->staticGasUse = t.idlingFuel;
    out->dynamicGasSpend = t.driveFuelSpend;
    out->staticGasSpend = t.idlingFuelSpend;
    if (m_pFuel != nullptr) {
        // These two fields come from the live tool, not from t, so accumulated and current infos
        // show the same values at a given moment. Without a tool they stay zero.
        out->gasCalcKind = m_pFuel->m_nMoving | (m_pFuel->HasEstimate() == 0 ? kVFuelNoEngineSize : 0);
        out->instantGas = m_pFuel->m_fCurConsumption;
    }
}

int CVehicleFuelMgr::GetAddTourInfo(tagVFuelTourInfo_t* out)
{
    if (out == nullptr) return -4;
    SysLockMutex(m_hMutex);
    tagVDRTourInfo_t t{};
    const int r = GetAddTotals(&t);
    // For the accumulated totals, time counts as passed once any driving or idling time is
    // recorded; the current tour uses a nonzero begin time instead. On failure *out is left
    // untouched.
    if (r == 0) ToFuelInfo(t, t.driveTime != 0 || t.idlingTime != 0 ? 1 : 0, out);
    SysUnlockMutex(m_hMutex);
    return r;
}

int CVehicleFuelMgr::GetCurTourInfo(tagVFuelTourInfo_t* out)
{
    if (out == nullptr) return -4;
    SysLockMutex(m_hMutex);
    tagVDRTourInfo_t t{};
    const int r = GetCurTotals(&t);
    if (r == 0) ToFuelInfo(t, t.beginTime != 0 ? 1 : 0, out);
    SysUnlockMutex(m_hMutex);
    return r;
}

int CVehicleFuelMgr::SearchSamples(int begin, int end, int timeSpan, int* count, tagVFuelSampleItem_t** samples)
{
    return Search(begin, end, timeSpan, count, samples, AddTourToVFuelSample);
}

int CVehicleFuelMgr::UnpackSearchSamples(const tagDataPack_t* pack, int* count, void** samples)
{
    if (pack == nullptr || count == nullptr || samples == nullptr) {
        return -4;
    }
    uint8_t* data = nullptr;
    int size = 0;
    const int unpacked = UnpackDataPack(pack, &data, &size);
    if (unpacked != 0) {
        return unpacked;
    }
    tagVFuelSampleItem_t* items = nullptr;
    const int r = ReadVFuelSamples(data, size, count, &items);
    delete[] data;
    if (r == 0) {
        *samples = items;
    }
    return r;
}

// Acts on the connection state now and at the previous step. A new connection calls Begin with the
// supported PIDs and adds no sample; a continuing one adds a sample; no connection calls End,
// again on each such step. The caller must hold m_hMutex and have checked m_pFuel.
void CVehicleFuelMgr::FuelStep()
{
    CVDAMgr* vda = m_pBox != nullptr ? m_pBox->m_pVDAMgr : nullptr;
    const int connected = vda != nullptr && vda->GetState() == VEHICLE_STATE_CONNECTED ? 1 : 0;
    CVDAActorSensor* sensor = connected != 0 ? vda->GetSensor() : nullptr;
    if (connected != 0 && m_nWasConnected != 0) {
        tagVSSample_t sample;
        // Without a sensor the tool still gets a sample, with every value zero.
        std::memset(&sample, 0, sizeof(sample));
        if (sensor != nullptr) {
            sensor->GetValues(&sample.stValues);
        }
        m_pFuel->AddSample(&sample, vda->GetLastParam(), 0, 0);
    } else if (connected != 0) {
        uint8_t supported[kVSDAPidBitmapSize] = {};
        if (sensor != nullptr) {
            sensor->GetSupportedPids(supported);
        }
        m_pFuel->Begin(supported);
    } else {
        m_pFuel->End();
    }
    m_nWasConnected = connected;
}

int CVehicleFuelMgr::Process()
{
    if (m_nInit == 0) {
        return -1;
    }
    // The fuel tool is fed under the state mutex: the online thread reads its
    // current consumption under it.
    SysLockMutex(m_hMutex);
    if (m_pFuel != nullptr) {
        FuelStep();
    }
    // Released before the base step, so the lock covers only the fuel tool's update here.
    SysUnlockMutex(m_hMutex);
    return CVehicleTourTotalsMgr::Process();
}

int CVehicleFuelMgr::GetPollRequest(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second)
{
    if (first == nullptr || second == nullptr) {
        return -4;
    }
    // Both requests are cleared before the connection check, so a -17 return leaves them empty.
    // The second is never filled: one PID request is enough here.
    std::memset(first, 0, sizeof(*first));
    std::memset(second, 0, sizeof(*second));
    CVDAMgr* vda = m_pBox != nullptr ? m_pBox->m_pVDAMgr : nullptr;
    if (vda == nullptr || vda->GetState() != VEHICLE_STATE_CONNECTED) {
        return -17;
    }
    first->nKind = VSDA_REQ_PIDS;
    uint8_t supported[kVSDAPidBitmapSize] = {};
    if (CVDAActorSensor* sensor = vda->GetSensor()) {
        sensor->GetSupportedPids(supported);
    }
    AddFuelCalcPids(supported, first->ucPids);
    return 0;
}

} // namespace Obd2Core
