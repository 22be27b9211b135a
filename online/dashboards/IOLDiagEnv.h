#pragma once
// What the diagnosis managers need of the controller and of the vehicle core:
// the session's online flag, the selected vehicle, the vehicles' diagnosis
// managers, the diagnosis-unit controller, the report search cache and the
// request manager. COLDiagEnvCtrl answers from the running controller; tests
// give their own.
//
// Diagnosis managers handed out are borrowed: they live as long as their
// vehicle lives in the core. A caller that keeps one across turns asks again
// with the vehicle's id (FindDiagnoseMgr) before it uses it, so that a vehicle
// that left the core is noticed instead of called.
#include "systemlib/system/systemapi.h"

class COLNetActionMgr;
class IOLCBSMgrSinkDiag;

namespace Obd2Core {
class IDiagnoseUnitCtrl;
class IVehicleDiagnoseMgr;
}

class IOLDiagEnv {
public:
    virtual ~IOLDiagEnv() = default;
    // 1 when the session is logged in online.
    virtual int IsOnline() = 0;
    // The selected vehicle's id; -17 when none is selected.
    virtual int GetCurSelVehicle(_taguuid_t* out) = 0;
    // The diagnosis manager of a vehicle of the core; -17 (null out) when the
    // core does not hold the id, -1 when the vehicle has no diagnosis manager.
    virtual int FindDiagnoseMgr(const _taguuid_t* vehicle, Obd2Core::IVehicleDiagnoseMgr** out) = 0;
    // Whether the core still lists the id, without touching the vehicle: one
    // being deleted on another thread may be going at this very moment.
    virtual bool IsVehicleListed(const _taguuid_t* vehicle)
    {
        Obd2Core::IVehicleDiagnoseMgr* mgr = nullptr;
        return FindDiagnoseMgr(vehicle, &mgr) == 0;
    }
    // The core's vehicles in list order.
    virtual int GetVehicleCount() = 0;
    // -4 outside the list.
    virtual int GetVehicleAt(int index, _taguuid_t* id, Obd2Core::IVehicleDiagnoseMgr** out) = 0;
    // The account's diagnosis-unit controller; null without an open core.
    virtual Obd2Core::IDiagnoseUnitCtrl* GetDiagUnitCtrl() = 0;
    // The account's report search cache; null without storage.
    virtual IOLCBSMgrSinkDiag* GetDiagCache() = 0;
    // Null when there is none (requests then cannot be made).
    virtual COLNetActionMgr* GetNetActionMgr() = 0;
};
