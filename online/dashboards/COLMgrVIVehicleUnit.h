#pragma once
// The meter boards of vehicles: each vehicle's ordered list of boards, the
// live monitoring of one board on the selected vehicle (COLWorkerVIUnitWatcher)
// and the meter statistics the vehicle core keeps per vehicle and board.
// Every datum lives in the vehicle core; nothing is kept here. No lock of its
// own: the operations run under the global interface lock, Open, Close and
// Run on "Obd2LogicMainThread", and the watcher guards itself.
#include <memory>

#include "online/core/COLMgr.h"
#include "online/dashboards/IOLIFVIVehicleUnitMgr.h"

class COLMgrVIUnit;
class COLWorkerVIUnitWatcher;

namespace Obd2Core {
class ICtrl;
class IVIUnitCtrl;
class IVehicleVIUnit;
}

class COLMgrVIVehicleUnit final : public COLMgr, public IOLIFVIVehicleUnitMgr {
public:
    // units: the meter-board unit manager, borrowed; its readiness gates
    // every operation.
    explicit COLMgrVIVehicleUnit(COLMgrVIUnit* units);
    ~COLMgrVIVehicleUnit() override;
    COLMgrVIVehicleUnit(const COLMgrVIVehicleUnit&) = delete;
    COLMgrVIVehicleUnit& operator=(const COLMgrVIVehicleUnit&) = delete;

    // COLMgr
    int Open(int online, const tagOLUserLoginResult_t* account) override;
    int SetOnline(const tagOLUserLoginResult_t*) override { return 0; }
    int Close() override;
    int Run() override;
    int EnterFGRun() override { return 0; }
    int EnterBGPause() override { return 0; }

    // IOLIFVIVehicleUnitMgr
    int GetUnitCntInVehicle(const _taguuid_t* vehicle, int* count) override;
    int GetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* unit) override;
    int HasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* has) override;
    int InsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int position) override;
    int RemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit) override;
    int ExchangeUnitInVehicle(const _taguuid_t* vehicle, int position1, int position2) override;
    int ReplaceUnitInVehicle(const _taguuid_t* vehicle, int from, int to) override;
    int IsUnitItemSupport(int itemId, int* supported) override;
    int BeginMonitorUnit(const _taguuid_t* unit, IOLIFDataUpdateSink* sink) override;
    int EndMonitorUnit() override;
    int GetUnitMeterStatValueInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* meter,
                                       int statKind, tagOLMonitorValue_t* value) override;
    int GetUnitBeginTimeInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* time) override;
    int GetUnitEndTimeInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* time) override;
    int ClearUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit) override;

    // Where Open takes the core control; by default the controller's. Tests
    // hand in their own (null restores the default).
    void SetCoreCtrl(Obd2Core::ICtrl* core) { m_pCoreOverride = core; }
    COLWorkerVIUnitWatcher* GetWatcher() { return m_pWatcher.get(); }

private:
    Obd2Core::ICtrl* Core() const;
    // -1 unless open and the meter-board units are ready.
    int Gate() const;
    // The unit-of-vehicle lookup: the vehicle's board at the unit's position
    // in the vehicle's list, with a reference (released by the caller).
    int LookUnit(const _taguuid_t* vehicle, const _taguuid_t* unit, Obd2Core::IVehicleVIUnit** out);
    // Gate, lookup, fn(vehicle unit), release. fn -> int.
    template <class TFn>
    int WithVehicleUnit(const _taguuid_t* vehicle, const _taguuid_t* unit, TFn&& fn);

    int m_bOpened;
    COLMgrVIUnit* m_pUnits;
    Obd2Core::ICtrl* m_pCore;
    Obd2Core::IVIUnitCtrl* m_pUnitCtrl;
    std::unique_ptr<COLWorkerVIUnitWatcher> m_pWatcher;
    Obd2Core::ICtrl* m_pCoreOverride;
};
