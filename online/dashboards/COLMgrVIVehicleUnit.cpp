/*
 * Forwards board operations for a vehicle to the core and drives three workers: the live watch and
 * the two range statistics. Open takes the core pointers and builds the workers, Run steps them,
 * and Close destroys them before it forgets the pointers. The public board operations reject null
 * pointers with -4 and then pass Gate, which gives -1 while the manager cannot serve them. Reads
 * of a board's statistics go through WithVehicleUnit, which turns the vehicle and unit ids into a
 * referenced board and releases it afterwards.
 */
#include "online/dashboards/COLMgrVIVehicleUnit.h"
#include "online/dashboards/OLVehicleUnitAt.h"

#include <cstring>

#include "core/dashboard/ICtrl.h"
#include "core/dashboard/IVIUnitCtrl.h"
#include "core/dashboard/IVehicleVIMgr.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/OLRecordConverters.h"
#include "online/dashboards/COLMgrVIUnit.h"
#include "online/dashboards/COLWorkerVIUnitWatcher.h"
#include "online/dashboards/COLWorkerVIMeterContinuousStatGetSamples.h"
#include "online/dashboards/COLWorkerVIMeterProportionStatGetRatios.h"

namespace {

// The vehicle's meter-board manager (borrowed), or null.
Obd2Core::IVehicleVIMgr* VIMgrOf(Obd2Core::ICtrl* core, const _taguuid_t* vehicle, int* code)
{
    // Walks from the core to the vehicle control, the vehicle and its manager. A step that reports
    // 0 but hands back null is turned into an error, -17 for the vehicle and -1 for the others, so
    // a null return comes with a nonzero code. Callers can therefore test the pointer and return
    // the code.
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    *code = core != nullptr ? core->GetVehicleCtrl(&vehicles) : -1;
    if (*code != 0 || vehicles == nullptr) {
        *code = *code != 0 ? *code : -1;
        return nullptr;
    }
    Obd2Core::IKestrovane* kest = nullptr;
    *code = vehicles->GetByUuid(vehicle, &kest);
    if (*code != 0 || kest == nullptr) {
        *code = *code != 0 ? *code : -17;
        return nullptr;
    }
    Obd2Core::IKestrovanePrototal* mgr = nullptr;
    *code = kest->GetVIMgr(&mgr);
    // The core hands out a general interface, so the cast checks at run time that this manager
    // really handles meter boards.
    auto* vi = mgr != nullptr ? dynamic_cast<Obd2Core::IVehicleVIMgr*>(mgr) : nullptr;
    if (*code == 0 && vi == nullptr) {
        *code = -1;
    }
    return vi;
}

}  // namespace

COLMgrVIVehicleUnit::COLMgrVIVehicleUnit(COLMgrVIUnit* units)
    : m_bOpened(0), m_pUnits(units), m_pCore(nullptr), m_pUnitCtrl(nullptr), m_pCoreOverride(nullptr)
{
}

// Close runs here because the workers must go in its order. The destructor also has to be defined
// in this file, where the worker types are complete, as the header only declares them.
COLMgrVIVehicleUnit::~COLMgrVIVehicleUnit() { Close(); }

Obd2Core::ICtrl* COLMgrVIVehicleUnit::Core() const
{
    if (m_pCoreOverride != nullptr) {
        return m_pCoreOverride;
    }
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->GetCoreCtrl() : nullptr;
}

// Opening twice is harmless: the second call returns 0 and keeps the running workers. A missing
// core does not fail Open either; m_pUnitCtrl then stays null and Gate refuses the operations.
int COLMgrVIVehicleUnit::Open(int, const tagOLUserLoginResult_t*)
{
    if (m_bOpened != 0) {
        return 0;
    }
    m_pCore = Core();
    m_pUnitCtrl = nullptr;
    if (m_pCore != nullptr) {
        // The result is not checked, because Gate tests the pointer itself.
        m_pCore->GetVIUnitCtrl(&m_pUnitCtrl);
    }
    m_pWatcher = std::make_unique<COLWorkerVIUnitWatcher>(m_pCore);
    m_pProportion = std::make_unique<COLWorkerVIMeterProportionStatGetRatios>(m_pCore);
    m_pContinuous = std::make_unique<COLWorkerVIMeterContinuousStatGetSamples>(m_pCore);
    m_bOpened = 1;
    return 0;
}

int COLMgrVIVehicleUnit::Close()
{
    // The flag makes Close repeatable, so an explicit Close followed by the destructor does the
    // work once.
    if (m_bOpened != 0) {
        // A running watch is dropped without a notification; the watch is
        // cleared while the core still holds the vehicle.
        m_pWatcher.reset();
        // A held statistic request is dropped without a delivery; a running
        // computation is waited for, as it reads the core released after this.
        m_pProportion.reset();
        m_pContinuous.reset();
        m_pUnitCtrl = nullptr;
        m_pCore = nullptr;
        m_bOpened = 0;
    }
    return 0;
}

// Does nothing and returns 10 until the manager is open and the units are ready. After that the
// watcher's result is returned, and those of the two statistic workers are dropped.
int COLMgrVIVehicleUnit::Run()
{
    if (m_bOpened == 0 || m_pUnits == nullptr || m_pUnits->IsUnitsReady() == 0) {
        return 10;
    }
    const int ret = m_pWatcher->Run();
    m_pProportion->Run();
    m_pContinuous->Run();
    return ret;
}

// The later conditions rely on the earlier ones: m_pUnits is tested for null before its readiness
// is asked. Code that passes Gate may use m_pUnitCtrl without a null check.
int COLMgrVIVehicleUnit::Gate() const
{
    return m_bOpened != 0 && m_pUnitCtrl != nullptr && m_pUnits != nullptr && m_pUnits->IsUnitsReady() != 0 ? 0 : -1;
}

// Does not call Gate, so the caller must have done so. The position from the unit controller's
// list is used as the index into the vehicle's boards: a unit at position 2 is fetched with
// GetUnitByIdx(2). The two orders must therefore agree.
int COLMgrVIVehicleUnit::LookUnit(const _taguuid_t* vehicle, const _taguuid_t* unit, Obd2Core::IVehicleVIUnit** out)
{
    *out = nullptr;
    int has = 0;
    // Membership is asked first, so a unit the vehicle lacks gives -17, and so does a failed
    // query.
    if (m_pUnitCtrl->IsVehicleHasUnit(*vehicle, *unit, &has) != 0 || has == 0) {
        return -17;
    }
    int position = -1;
    int ret = m_pUnitCtrl->GetVehicleUnitIdx(*vehicle, *unit, &position);
    if (ret != 0) {
        return ret;
    }
    Obd2Core::IVehicleVIMgr* vi = VIMgrOf(m_pCore, vehicle, &ret);
    if (vi == nullptr) {
        return ret;
    }
    return vi->GetUnitByIdx(position, out);
}

// The template body lives in this file, so only code here can use it; the tour operations write
// out the same steps. fn must not keep the board, because the reference is released as soon as fn
// returns.
template <class TFn>
int COLMgrVIVehicleUnit::WithVehicleUnit(const _taguuid_t* vehicle, const _taguuid_t* unit, TFn&& fn)
{
    if (Gate() != 0) {
        return -1;
    }
    Obd2Core::IVehicleVIUnit* vu = nullptr;
    int ret = LookUnit(vehicle, unit, &vu);
    if (ret != 0 || vu == nullptr) {
        // A board may come back together with an error code, and its reference still has to be
        // given up.
        if (vu != nullptr) {
            vu->Release();
        }
        return ret != 0 ? ret : -1;
    }
    ret = fn(vu);
    vu->Release();
    return ret;
}

int COLMgrVIVehicleUnit::GetUnitCntInVehicle(const _taguuid_t* vehicle, int* count)
{
    if (vehicle == nullptr || count == nullptr) {
        return -4;
    }
    return Gate() != 0 ? -1 : m_pUnitCtrl->GetVehicleUnitCount(*vehicle, count);
}

int COLMgrVIVehicleUnit::GetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* unit)
{
    if (vehicle == nullptr || unit == nullptr) {
        return -4;
    }
    if (Gate() != 0) {
        return -1;
    }
    return OLVehicleUnitAt(m_pUnitCtrl, *vehicle, position, unit);
}

int COLMgrVIVehicleUnit::HasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* has)
{
    if (vehicle == nullptr || unit == nullptr || has == nullptr) {
        return -4;
    }
    return Gate() != 0 ? -1 : m_pUnitCtrl->IsVehicleHasUnit(*vehicle, *unit, has);
}

int COLMgrVIVehicleUnit::InsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int position)
{
    if (vehicle == nullptr || unit == nullptr) {
        return -4;
    }
    return Gate() != 0 ? -1 : m_pUnitCtrl->AddVehicleUnit(*vehicle, *unit, position);
}

int COLMgrVIVehicleUnit::RemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit)
{
    if (vehicle == nullptr || unit == nullptr) {
        return -4;
    }
    return Gate() != 0 ? -1 : m_pUnitCtrl->RemoveVehicleUnit(*vehicle, *unit);
}

int COLMgrVIVehicleUnit::ExchangeUnitInVehicle(const _taguuid_t* vehicle, int position1, int position2)
{
    if (vehicle == nullptr) {
        return -4;
    }
    return Gate() != 0 ? -1 : m_pUnitCtrl->ExchangeVehicleUnit(*vehicle, position1, position2);
}

int COLMgrVIVehicleUnit::ReplaceUnitInVehicle(const _taguuid_t* vehicle, int from, int to)
{
    if (vehicle == nullptr) {
        return -4;
    }
    return Gate() != 0 ? -1 : m_pUnitCtrl->ReplaceVehicleUnit(*vehicle, from, to);
}

// Asks about the currently selected vehicle, not one the caller names. Once Gate has passed,
// *supported is 0 on the early failures; before that it is untouched.
int COLMgrVIVehicleUnit::IsUnitItemSupport(int itemId, int* supported)
{
    if (supported == nullptr) {
        return -4;
    }
    if (Gate() != 0) {
        return -1;
    }
    *supported = 0;
    _taguuid_t vehicle{};
    COLMgrCtrl* ctrl = OLPeekCtrl();
    int ret = ctrl != nullptr ? ctrl->GetCurSelVehicle(&vehicle) : -17;
    if (ret != 0) {
        return ret;
    }
    Obd2Core::IVehicleVIMgr* vi = VIMgrOf(m_pCore, &vehicle, &ret);
    if (vi == nullptr) {
        return ret;
    }
    return vi->IsItemSupport(itemId, supported);
}

int COLMgrVIVehicleUnit::BeginMonitorUnit(const _taguuid_t* unit, IOLIFDataUpdateSink* sink)
{
    if (unit == nullptr || sink == nullptr) {
        return -4;
    }
    if (Gate() != 0) {
        return -1;
    }
    // With no vehicle selected the all-zero id comes back, which no lookup finds.
    _taguuid_t vehicle{};
    if (COLMgrCtrl* ctrl = OLPeekCtrl()) {
        ctrl->GetCurSelVehicle(&vehicle);
    }
    // The vehicle is read once, at this call, so a later change of selection is not passed on from
    // here. The id is a local and ends with this call.
    return m_pWatcher->Begin(&vehicle, unit, sink);
}

int COLMgrVIVehicleUnit::EndMonitorUnit()
{
    if (Gate() != 0) {
        return -1;
    }
    return m_pWatcher->End();
}

int COLMgrVIVehicleUnit::GetUnitMeterStatValueInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                        const _taguuid_t* meter, int statKind,
                                                        tagOLMonitorValue_t* value)
{
    if (vehicle == nullptr || unit == nullptr || meter == nullptr || value == nullptr) {
        return -4;
    }
    return WithVehicleUnit(vehicle, unit, [&](Obd2Core::IVehicleVIUnit* vu) {
        tagMonitorValue_t core;
        // The record is converted even when the core call fails, so it is cleared first to keep
        // stray stack bytes out of *value. If the board lookup fails, this code is not reached and
        // *value stays as it was.
        std::memset(&core, 0, sizeof(core));
        int ret = vu->GetMeterStatValueById(*meter, statKind, &core);
        OLMonitorValueToIF(&core, value);
        return ret;
    });
}

int COLMgrVIVehicleUnit::GetUnitBeginTimeInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* time)
{
    if (vehicle == nullptr || unit == nullptr || time == nullptr) {
        return -4;
    }
    return WithVehicleUnit(vehicle, unit, [&](Obd2Core::IVehicleVIUnit* vu) { return vu->GetStatBeginTime(time); });
}

int COLMgrVIVehicleUnit::GetUnitEndTimeInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* time)
{
    if (vehicle == nullptr || unit == nullptr || time == nullptr) {
        return -4;
    }
    // The end of the statistic is the time of its last update.
    return WithVehicleUnit(vehicle, unit, [&](Obd2Core::IVehicleVIUnit* vu) { return vu->GetStatUpdateTime(time); });
}

int COLMgrVIVehicleUnit::ClearUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit)
{
    if (vehicle == nullptr || unit == nullptr) {
        return -4;
    }
    return WithVehicleUnit(vehicle, unit, [&](Obd2Core::IVehicleVIUnit* vu) { return vu->ResetStat(); });
}
