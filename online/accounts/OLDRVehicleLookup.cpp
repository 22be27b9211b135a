/*
 * Resolves a uuid to a vehicle and a vehicle to one of its sub-managers. The typed getters all go
 * through Sub, which calls the given member getter and casts the result to the wanted interface.
 * Failures at any step share the code -17, so callers cannot tell an unknown vehicle from a
 * missing manager.
 */
#include "online/accounts/OLDRVehicleLookup.h"

#include "core/dashboard/ICtrl.h"
#include "core/dashboard/IVehicleVIMgr.h"
#include "core/link/IVehicleCtrl.h"
#include "core/samples/IVehicleDriveRecordMgr.h"
#include "core/samples/IVehicleFuelMgr.h"
#include "core/samples/IVehicleSampleMgr.h"
#include "core/samples/IVehicleTourContainer.h"

using namespace Obd2Core;

namespace {

// The vehicle hands its sub-managers out under their life-cycle face; the
// face the online side needs is reached by a cross cast.
template <class T>
int Sub(IKestrovane* vehicle, int (IKestrovane::*getter)(IKestrovanePrototal**), T** out)
{
    *out = nullptr;
    // Lets the result of a failed OLDRFindVehicle be passed on unchecked.
    if (vehicle == nullptr) {
        return -17;
    }
    IKestrovanePrototal* p = nullptr;
    if ((vehicle->*getter)(&p) != 0 || p == nullptr) {
        return -17;
    }
    *out = dynamic_cast<T*>(p);
    // The cast gives null when the object does not implement T, which counts as a missing manager.
    return *out != nullptr ? 0 : -17;
}

}  // namespace

int OLDRFindVehicle(IVehicleCtrl* vehicles, const _taguuid_t* id, IKestrovane** out)
{
    *out = nullptr;
    if (vehicles == nullptr || id == nullptr) {
        return -17;
    }
    // A failed lookup may have written to out, so it is cleared again.
    if (vehicles->GetByUuid(id, out) != 0 || *out == nullptr) {
        *out = nullptr;
        return -17;
    }
    return 0;
}

int OLDRGetDriveRecordMgr(IKestrovane* vehicle, IVehicleDriveRecordMgr** out)
{
    return Sub(vehicle, &IKestrovane::GetDriveRecordMgr, out);
}

int OLDRGetFuelMgr(IKestrovane* vehicle, IVehicleFuelMgr** out) { return Sub(vehicle, &IKestrovane::GetFuelMgr, out); }

int OLDRGetSampleMgr(IKestrovane* vehicle, IVehicleSampleMgr** out)
{
    return Sub(vehicle, &IKestrovane::GetSampleMgr, out);
}

int OLDRGetVIMgr(IKestrovane* vehicle, IVehicleVIMgr** out) { return Sub(vehicle, &IKestrovane::GetVIMgr, out); }

int OLDRGetTourContainer(IKestrovane* vehicle, int fuel, IVehicleTourContainer** out)
{
    // Any nonzero value selects fuel. The getters are the ones used above, but T is
    // IVehicleTourContainer here.
    return fuel != 0 ? Sub(vehicle, &IKestrovane::GetFuelMgr, out) : Sub(vehicle, &IKestrovane::GetDriveRecordMgr, out);
}

IVehicleCtrl* OLDRVehicleCtrlOf(ICtrl* core)
{
    IVehicleCtrl* vehicles = nullptr;
    if (core == nullptr || core->GetVehicleCtrl(&vehicles) != 0) {
        return nullptr;
    }
    return vehicles;
}
