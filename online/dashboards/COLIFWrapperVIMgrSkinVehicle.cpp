/*
 * Forwards calls about the skin list of a vehicle to the controller's current vehicle skin
 * manager. Each method names the vehicle by id and runs as one locked call through Locked and
 * MgrOf, with no state kept here.
 */
#include "online/dashboards/COLIFWrapperVIMgrSkinVehicle.h"

#include "online/accounts/OLLockedCall.h"
#include "online/dashboards/IOLIFVIMgr.h"

namespace {

// The current vehicle skin manager, or null.
IOLIFVIVehicleSkinMgr* MgrOf(COLMgrCtrl* ctrl)
{
    IOLIFVIMgr* vi = ctrl->GetMgrVI();
    // Stops at null when the outer manager is missing, as calling through it would be undefined.
    return vi != nullptr ? vi->GetVIVehicleSkinMgr() : nullptr;
}

// The cast keeps the lambda's value category, as std::forward would, so a temporary is handed on
// without a copy.
template <class TCall>
int Locked(TCall&& call)
{
    return OLLockedCall(&MgrOf, static_cast<TCall&&>(call));
}

}  // namespace

int COLIFWrapperVIMgrSkinVehicle::GetSkinCntInVehicle(const _taguuid_t* vehicle, int* out)
{
    return Locked([&](IOLIFVIVehicleSkinMgr* m) { return m->GetSkinCntInVehicle(vehicle, out); });
}

// Yields a skin id and not a full record; the skin facade's GetSkinIdxInfo takes such an id.
int COLIFWrapperVIMgrSkinVehicle::GetSkinIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* out)
{
    return Locked([&](IOLIFVIVehicleSkinMgr* m) { return m->GetSkinIdxInfoInVehicle(vehicle, position, out); });
}

int COLIFWrapperVIMgrSkinVehicle::HasSkinInVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin, int* out)
{
    return Locked([&](IOLIFVIVehicleSkinMgr* m) { return m->HasSkinInVehicle(vehicle, skin, out); });
}

int COLIFWrapperVIMgrSkinVehicle::InsertSkinToVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin, int position)
{
    return Locked([&](IOLIFVIVehicleSkinMgr* m) { return m->InsertSkinToVehicle(vehicle, skin, position); });
}

int COLIFWrapperVIMgrSkinVehicle::RemoveSkinInVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin)
{
    return Locked([&](IOLIFVIVehicleSkinMgr* m) { return m->RemoveSkinInVehicle(vehicle, skin); });
}

// Both numbers are list positions of one vehicle, so the call cannot reach across two vehicles.
int COLIFWrapperVIMgrSkinVehicle::ExchangeSkinInVehicle(const _taguuid_t* vehicle, int a, int b)
{
    return Locked([&](IOLIFVIVehicleSkinMgr* m) { return m->ExchangeSkinInVehicle(vehicle, a, b); });
}

int COLIFWrapperVIMgrSkinVehicle::ReplaceSkinInVehicle(const _taguuid_t* vehicle, int from, int to)
{
    return Locked([&](IOLIFVIVehicleSkinMgr* m) { return m->ReplaceSkinInVehicle(vehicle, from, to); });
}
