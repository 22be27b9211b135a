/*
 * Runs the watch as a small state machine: Begin and End only record what is wanted, and Run
 * carries it out on a later turn. The registration with a manager is kept apart from the requested
 * vehicle, so a watch set earlier can still be cleared after Begin or End has overwritten the
 * request. Each access to a manager goes through Resolve, and ClearRegistered is the common way
 * out for Begin, Run, the destructor and a leaving vehicle.
 */
#include "online/dashboards/COLWorkerVIUnitWatcher.h"

#include <cstring>

#include "core/dashboard/ICtrl.h"
#include "core/dashboard/IVehicleVIMgr.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"

namespace {

bool Same(const _taguuid_t& a, const _taguuid_t& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

}  // namespace

COLWorkerVIUnitWatcher::COLWorkerVIUnitWatcher(Obd2Core::ICtrl* core)
    : m_hMutex(SysCreateMutex()), m_pCore(core), m_nState(kIdle), m_vehicle{}, m_unit{}, m_pSink(nullptr),
      m_nUpdated(0), m_bRegistered(0), m_registered{}, m_bLeaving(0), m_leaving{}
{
    // Comes last, when the mutex and the fields exist, because an announcement may arrive as soon
    // as the watcher is listed.
    OLAddVehicleLeaveListen(this);
}

COLWorkerVIUnitWatcher::~COLWorkerVIUnitWatcher()
{
    // First: no announcement may reach a watcher being destroyed.
    OLRemoveVehicleLeaveListen(this);
    {
        // The inner scope ends the lock before the mutex is closed; otherwise the lock would
        // release a closed handle.
        CSysAutoLock lock(m_hMutex);
        ClearRegistered();
        m_pSink = nullptr;
        m_nState = kIdle;
    }
    SysCloseMutex(m_hMutex);
}

Obd2Core::IVehicleVIMgr* COLWorkerVIUnitWatcher::Resolve(const _taguuid_t& vehicle)
{
    // Tested before the core is asked, since a leaving vehicle may still be listed there.
    if (m_bLeaving != 0 && Same(vehicle, m_leaving)) {
        return nullptr;
    }
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    Obd2Core::IKestrovane* kest = nullptr;
    if (m_pCore == nullptr || m_pCore->GetVehicleCtrl(&vehicles) != 0 || vehicles == nullptr ||
        vehicles->GetByUuid(&vehicle, &kest) != 0 || kest == nullptr) {
        return nullptr;
    }
    Obd2Core::IKestrovanePrototal* mgr = nullptr;
    if (kest->GetVIMgr(&mgr) != 0 || mgr == nullptr) {
        return nullptr;
    }
    // Gives null when the manager is of another type, so callers test the result.
    return dynamic_cast<Obd2Core::IVehicleVIMgr*>(mgr);
}

void COLWorkerVIUnitWatcher::ClearRegistered()
{
    if (m_bRegistered == 0) {
        return;
    }
    // A manager that is no longer found is no error: the registration is forgotten either way.
    if (Obd2Core::IVehicleVIMgr* mgr = Resolve(m_registered)) {
        mgr->ClearWatchUnit();
    }
    m_bRegistered = 0;
    std::memset(&m_registered, 0, sizeof(m_registered));
}

int COLWorkerVIUnitWatcher::Begin(const _taguuid_t* vehicle, const _taguuid_t* unit, IOLIFDataUpdateSink* sink)
{
    if (vehicle == nullptr || unit == nullptr || sink == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    // A Begin straight after End is accepted: it replaces the pending end, and the old watch is
    // cleared below instead of by Run.
    if (m_nState != kIdle && m_nState != kEndRequested) {
        return -1;
    }
    // Only a check, made before anything changes. Run resolves again, as the vehicle may go in
    // between.
    if (Resolve(*vehicle) == nullptr) {
        return -1;
    }
    // The old watch goes now; the next turn sets the new one.
    ClearRegistered();
    m_vehicle = *vehicle;
    m_unit = *unit;
    m_pSink = sink;
    // Drops an update left from the former watch, so the new sink is not told of it.
    m_nUpdated.store(0);
    m_nState = kStartRequested;
    return 0;
}

int COLWorkerVIUnitWatcher::End()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState == kIdle) {
        return -1;
    }
    // m_registered stays untouched, because Run still needs it to find the manager to clear.
    m_pSink = nullptr;
    std::memset(&m_vehicle, 0, sizeof(m_vehicle));
    std::memset(&m_unit, 0, sizeof(m_unit));
    m_nUpdated.store(0);
    m_nState = kEndRequested;
    return 0;
}

int COLWorkerVIUnitWatcher::Run()
{
    CSysAutoLock lock(m_hMutex);
    switch (m_nState) {
    case kStartRequested: {
        ClearRegistered();
        if (Obd2Core::IVehicleVIMgr* mgr = Resolve(m_vehicle)) {
            mgr->ClearWatchUnit();
            if (mgr->SetWatchUnit(m_unit, this) == 0) {
                m_bRegistered = 1;
                m_registered = m_vehicle;
            }
        }
        // A vehicle that went in the meantime leaves a silent watch.
        m_nState = kWatching;
        break;
    }
    case kWatching:
        // Taken before the call: a listener call during the delivery makes
        // the next turn's notification instead of being lost.
        if (m_nUpdated.exchange(0) != 0 && m_pSink != nullptr) {
            m_pSink->OnUpdated();
        }
        break;
    case kEndRequested:
        ClearRegistered();
        m_nState = kIdle;
        break;
    default:
        break;
    }
    return 0;
}

void COLWorkerVIUnitWatcher::OnUnitUpdated() { m_nUpdated.store(1); }

void COLWorkerVIUnitWatcher::OnVehicleLeaving(const _taguuid_t* vehicle)
{
    if (vehicle == nullptr) {
        return;
    }
    CSysAutoLock lock(m_hMutex);
    if (m_bRegistered != 0 && Same(m_registered, *vehicle)) {
        ClearRegistered();
    }
    // Set after the clearing: Resolve refuses a leaving vehicle, so the other order would leave
    // the watch in its manager.
    m_bLeaving = 1;
    m_leaving = *vehicle;
}

int COLWorkerVIUnitWatcher::GetState()
{
    CSysAutoLock lock(m_hMutex);
    return m_nState;
}
