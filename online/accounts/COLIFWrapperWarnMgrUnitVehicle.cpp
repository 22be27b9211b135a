/*
 * Forwards each vehicle-list operation to the manager that is current at the moment of the call.
 * Every method wraps its arguments in a lambda, Locked pairs that lambda with MgrOf, and
 * OLLockedCall gets both and supplies the int that is returned. No manager pointer is kept between
 * calls.
 */
#include "online/accounts/COLIFWrapperWarnMgrUnitVehicle.h"

#include "online/accounts/IOLIFWarnMgr.h"
#include "online/accounts/OLLockedCall.h"

namespace {

// The current manager of the vehicles' lists, or null.
IOLIFWarnVehicleUnitMgr* MgrOf(COLMgrCtrl* ctrl)
{
    // Looked up anew on each call, because a pointer kept from an earlier call could outlive the
    // manager it came from. Without a warning manager there are no vehicle lists either, hence the
    // null.
    IOLIFWarnMgr* warn = ctrl->GetMgrWarn();
    return warn != nullptr ? warn->GetWarnVehicleUnitMgr() : nullptr;
}

template <class TCall>
int Locked(TCall&& call)
{
    // The lambdas capture by reference, which is enough because their result is this call's return
    // value and they are not stored here.
    return OLLockedCall(&MgrOf, static_cast<TCall&&>(call));
}

}  // namespace

int COLIFWrapperWarnMgrUnitVehicle::GetUnitCntInVehicle(const _taguuid_t* vehicle, int* out)
{
    return Locked([&](IOLIFWarnVehicleUnitMgr* m) { return m->GetUnitCntInVehicle(vehicle, out); });
}

int COLIFWrapperWarnMgrUnitVehicle::GetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* out)
{
    return Locked([&](IOLIFWarnVehicleUnitMgr* m) { return m->GetUnitIdxInfoInVehicle(vehicle, position, out); });
}

int COLIFWrapperWarnMgrUnitVehicle::HasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* out)
{
    return Locked([&](IOLIFWarnVehicleUnitMgr* m) { return m->HasUnitInVehicle(vehicle, unit, out); });
}

int COLIFWrapperWarnMgrUnitVehicle::InsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int position)
{
    return Locked([&](IOLIFWarnVehicleUnitMgr* m) { return m->InsertUnitToVehicle(vehicle, unit, position); });
}

int COLIFWrapperWarnMgrUnitVehicle::RemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit)
{
    return Locked([&](IOLIFWarnVehicleUnitMgr* m) { return m->RemoveUnitInVehicle(vehicle, unit); });
}

int COLIFWrapperWarnMgrUnitVehicle::ExchangeUnitInVehicle(const _taguuid_t* vehicle, int a, int b)
{
    return Locked([&](IOLIFWarnVehicleUnitMgr* m) { return m->ExchangeUnitInVehicle(vehicle, a, b); });
}

int COLIFWrapperWarnMgrUnitVehicle::ReplaceUnitInVehicle(const _taguuid_t* vehicle, int from, int to)
{
    return Locked([&](IOLIFWarnVehicleUnitMgr* m) { return m->ReplaceUnitInVehicle(vehicle, from, to); });
}
