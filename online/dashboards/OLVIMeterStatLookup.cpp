/*
 * Turns a vehicle id and a unit id into the unit object attached to that vehicle, by asking two
 * controllers in turn. The first gives the unit's position, the second the vehicle whose manager
 * holds the object at that position. Each step uses a result of an earlier one, so the first
 * failure ends the walk.
 */
#include "online/dashboards/OLVIMeterStatLookup.h"

#include "core/dashboard/ICtrl.h"
#include "core/dashboard/IVIUnitCtrl.h"
#include "core/dashboard/IVehicleVIMgr.h"
#include "core/dashboard/IVehicleVIUnit.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"

using namespace Obd2Core;

int OLVIMeterStatVehicleUnit(ICtrl* core, const _taguuid_t& vehicle, const _taguuid_t& unit, IVehicleVIUnit** out)
{
    *out = nullptr;
    if (core == nullptr) {
        return -1;
    }
    IVIUnitCtrl* units = nullptr;
    int ret = core->GetVIUnitCtrl(&units);
    if (ret != 0 || units == nullptr) {
        return ret != 0 ? ret : -1;
    }
    int has = 0;
    ret = units->IsVehicleHasUnit(vehicle, unit, &has);
    if (ret != 0) {
        return ret;
    }
    if (has == 0) {
        return -1;
    }
    int position = -1;
    ret = units->GetVehicleUnitIdx(vehicle, unit, &position);
    if (ret != 0) {
        return ret;
    }
    IVehicleCtrl* vehicles = nullptr;
    ret = core->GetVehicleCtrl(&vehicles);
    if (ret != 0 || vehicles == nullptr) {
        return ret != 0 ? ret : -1;
    }
    IKestrovane* kest = nullptr;
    ret = vehicles->GetByUuid(&vehicle, &kest);
    if (ret != 0 || kest == nullptr) {
        return ret != 0 ? ret : -17;
    }
    IKestrovanePrototal* mgr = nullptr;
    ret = kest->GetVIMgr(&mgr);
    // A manager of another type casts to null, which is answered as -1 when the code itself was 0.
    auto* vi = mgr != nullptr ? dynamic_cast<IVehicleVIMgr*>(mgr) : nullptr;
    if (ret != 0 || vi == nullptr) {
        return ret != 0 ? ret : -1;
    }
    ret = vi->GetUnitByIdx(position, out);
    // A failing call may still have set *out; that reference is dropped so a nonzero code leaves
    // the caller nothing to release.
    if (ret != 0 && *out != nullptr) {
        (*out)->Release();
        *out = nullptr;
    }
    return ret;
}
