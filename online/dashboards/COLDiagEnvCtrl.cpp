/*
 * Answers each question by fetching the running controller afresh and walking from it to the core
 * control, the vehicle list or the storage; no result is kept between calls. A link missing on the
 * way ends in an error code, zero, false or null. Vehicle lookups share Vehicles for the list and
 * DiagOf for the last step, from a vehicle to its diagnosis manager.
 */
#include "online/dashboards/COLDiagEnvCtrl.h"

#include "core/dashboard/Obd2CoreCtrl.h"
#include "core/diagnosis/IDiagnoseUnitCtrl.h"
#include "core/diagnosis/IVehicleDiagnoseMgr.h"
#include "core/link/IKestrovane.h"
#include "core/link/IKestrovanePrototal.h"
#include "core/link/IVehicleCtrl.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/IOLCBSMgrSink.h"

namespace {

Obd2Core::IVehicleCtrl* Vehicles()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    Obd2Core::ICtrl* core = ctrl != nullptr ? ctrl->GetCoreCtrl() : nullptr;
    Obd2Core::IVehicleCtrl* list = nullptr;
    if (core == nullptr || core->GetVehicleCtrl(&list) != 0) {
        return nullptr;
    }
    return list;
}

// Narrows the vehicle's general interface with dynamic_cast, so an object of another type gives -1
// and a null *out. The earlier -1 leaves *out untouched, which is why both callers null it first.
int DiagOf(Obd2Core::IKestrovane* vehicle, Obd2Core::IVehicleDiagnoseMgr** out)
{
    Obd2Core::IKestrovanePrototal* proto = nullptr;
    if (vehicle == nullptr || vehicle->GetDiagnoseMgr(&proto) != 0 || proto == nullptr) {
        return -1;
    }
    *out = dynamic_cast<Obd2Core::IVehicleDiagnoseMgr*>(proto);
    return *out != nullptr ? 0 : -1;
}

} // namespace

int COLDiagEnvCtrl::IsOnline()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->IsOnline() : 0;
}

int COLDiagEnvCtrl::GetCurSelVehicle(_taguuid_t* out)
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    // Every failure is folded into -17; the controller's own code does not reach the caller.
    if (ctrl == nullptr || ctrl->GetCurSelVehicle(out) != 0) {
        return -17;
    }
    return 0;
}

int COLDiagEnvCtrl::FindDiagnoseMgr(const _taguuid_t* vehicle, Obd2Core::IVehicleDiagnoseMgr** out)
{
    if (vehicle == nullptr || out == nullptr) {
        return -4;
    }
    *out = nullptr;
    Obd2Core::IVehicleCtrl* list = Vehicles();
    Obd2Core::IKestrovane* v = nullptr;
    if (list == nullptr) {
        return -17;
    }
    int ret = list->GetByUuid(vehicle, &v);
    // The list's own error code is passed on, while a lookup that returns 0 without a vehicle
    // becomes -17.
    if (ret != 0 || v == nullptr) {
        return ret != 0 ? ret : -17;
    }
    return DiagOf(v, out);
}

bool COLDiagEnvCtrl::IsVehicleListed(const _taguuid_t* vehicle)
{
    Obd2Core::IVehicleCtrl* list = Vehicles();
    Obd2Core::IKestrovane* v = nullptr;
    return vehicle != nullptr && list != nullptr && list->GetByUuid(vehicle, &v) == 0 && v != nullptr;
}

int COLDiagEnvCtrl::GetVehicleCount()
{
    Obd2Core::IVehicleCtrl* list = Vehicles();
    int n = 0;
    // A failure reads as no vehicles, so a loop over the indexes does not run.
    if (list == nullptr || list->GetCount(&n) != 0) {
        return 0;
    }
    return n;
}

int COLDiagEnvCtrl::GetVehicleAt(int index, _taguuid_t* id, Obd2Core::IVehicleDiagnoseMgr** out)
{
    if (id == nullptr || out == nullptr) {
        return -4;
    }
    *out = nullptr;
    Obd2Core::IVehicleCtrl* list = Vehicles();
    Obd2Core::IKestrovane* v = nullptr;
    // Unlike in FindDiagnoseMgr, an unreachable list gives -4 here, the same as an index without a
    // vehicle.
    if (list == nullptr || list->GetByIndex(index, &v) != 0 || v == nullptr) {
        return -4;
    }
    // The id is written before the manager is sought, so a vehicle without one still yields its id
    // together with -1.
    v->GetUuid(id);
    return DiagOf(v, out);
}

Obd2Core::IDiagnoseUnitCtrl* COLDiagEnvCtrl::GetDiagUnitCtrl()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    Obd2Core::ICtrl* core = ctrl != nullptr ? ctrl->GetCoreCtrl() : nullptr;
    Obd2Core::IDiagnoseUnitCtrl* diag = nullptr;
    return core != nullptr && core->GetDiagnoseUnitCtrl(&diag) == 0 ? diag : nullptr;
}

IOLCBSMgrSinkDiag* COLDiagEnvCtrl::GetDiagCache()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    IOLCBSMgrSink* sto = ctrl != nullptr ? ctrl->GetStorage() : nullptr;
    return sto != nullptr ? sto->GetStoCtrlDiag() : nullptr;
}

COLNetActionMgr* COLDiagEnvCtrl::GetNetActionMgr()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->GetNetActionMgr() : nullptr;
}
