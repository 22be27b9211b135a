#pragma once
// Live monitoring of one meter-board unit on one vehicle. The vehicle's
// meter-board manager calls OnUnitUpdated on the vehicle's "Obd2CoreThread"
// after each processing turn in which the watched unit got values; that only
// sets a flag. The logic turn ("Obd2LogicMainThread") turns a set flag into at
// most one bare notification to the sink, however many calls came since.
//
// States: 0 idle, 1 start requested, 2 watching, 3 end requested. Begin and
// End come from facade calls, Run from the logic turn; all three hold the
// watcher's mutex, and the watch is set and cleared with the vehicle's
// manager only while holding it (lock order: watcher, then the vehicle's
// manager). The listener never takes the mutex.
//
// The watcher keeps no pointer into a vehicle: the manager that holds the
// watch is looked up by the vehicle's id on each use, so a vehicle that left
// the core (deleted, or dropped by the vehicle-list sync of a reopening) is
// simply not found. A vehicle that the user deletes is announced first
// (IOLVehicleLeaveListen): the watch is cleared while the vehicle still exists
// and the vehicle is never looked up again.
#include <atomic>

#include "core/dashboard/IVehicleVIUnitListen.h"
#include "online/core/IOLIFDataUpdateSink.h"
#include "online/core/IOLVehicleLeaveListen.h"
#include "online/core/IOLWorker.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {
class ICtrl;
class IVehicleVIMgr;
}

class COLWorkerVIUnitWatcher final : public IOLWorker,
                                     public Obd2Core::IVehicleVIUnitListen,
                                     public IOLVehicleLeaveListen {
public:
    enum { kIdle = 0, kStartRequested = 1, kWatching = 2, kEndRequested = 3 };

    // core: the open account's vehicle core, borrowed; it outlives the watcher.
    explicit COLWorkerVIUnitWatcher(Obd2Core::ICtrl* core);
    ~COLWorkerVIUnitWatcher() override;
    COLWorkerVIUnitWatcher(const COLWorkerVIUnitWatcher&) = delete;
    COLWorkerVIUnitWatcher& operator=(const COLWorkerVIUnitWatcher&) = delete;

    // 0 started (state 1); -1 while a watch is starting or running, or when
    // the vehicle or its meter-board manager is not found (nothing changes).
    // The sink is borrowed until End.
    int Begin(const _taguuid_t* vehicle, const _taguuid_t* unit, IOLIFDataUpdateSink* sink);
    // 0 (state 3; the sink is never called again); -1 when nothing is watched.
    int End();
    // IOLWorker: one step; 0 in every state.
    int Run() override;
    // IVehicleVIUnitListen ("Obd2CoreThread"): sets the updated flag only.
    void OnUnitUpdated() override;
    // IOLVehicleLeaveListen: lets go of the vehicle before it is removed.
    void OnVehicleLeaving(const _taguuid_t* vehicle) override;

    int GetState();

private:
    // The vehicle's meter-board manager, or null when the core does not hold
    // the vehicle (or it is leaving). Under the mutex.
    Obd2Core::IVehicleVIMgr* Resolve(const _taguuid_t& vehicle);
    // Clears the watch with the manager that holds it and forgets it. Under the mutex.
    void ClearRegistered();

    sysHandle m_hMutex;
    Obd2Core::ICtrl* m_pCore;
    int m_nState;
    _taguuid_t m_vehicle;
    _taguuid_t m_unit;
    IOLIFDataUpdateSink* m_pSink;
    // Written on "Obd2CoreThread" without the mutex.
    std::atomic<int> m_nUpdated;
    // The vehicle whose manager holds the watch (state 2 or 3).
    int m_bRegistered;
    _taguuid_t m_registered;
    // A vehicle announced as leaving: never looked up again.
    int m_bLeaving;
    _taguuid_t m_leaving;
};
