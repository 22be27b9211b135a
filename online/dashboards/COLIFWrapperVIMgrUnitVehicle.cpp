/*
 * Forwards operations on the units assigned to a vehicle to the vehicle-unit manager. Each method
 * wraps its arguments in a lambda and gives it to Locked, which pairs it with VehicleUnitsOf and
 * passes both to OLLockedCall. The manager's own int result is what the lambda returns. No manager
 * pointer is kept between methods, so a manager that has been replaced is not reached through an
 * old pointer.
 */
#include "online/dashboards/COLIFWrapperVIMgrUnitVehicle.h"

#include "online/accounts/OLLockedCall.h"
#include "online/dashboards/IOLIFVIMgr.h"

namespace {

// The current vehicle-unit manager, or null.
IOLIFVIVehicleUnitMgr* VehicleUnitsOf(COLMgrCtrl* ctrl)
{
    // ctrl is used without a check, so the locked call must supply a valid one. The meter-board
    // manager may be null and is tested before its vehicle-unit manager is requested.
    IOLIFVIMgr* vi = ctrl->GetMgrVI();
    return vi != nullptr ? vi->GetVIVehicleUnitMgr() : nullptr;
}

// The cast forwards the callable with its value category, as std::forward would. The lambdas
// capture by reference, so they must run before the calling method returns and must not be stored.
template <class TCall>
int Locked(TCall&& call)
{
    return OLLockedCall(&VehicleUnitsOf, static_cast<TCall&&>(call));
}

}  // namespace

int COLIFWrapperVIMgrUnitVehicle::GetUnitCntInVehicle(const _taguuid_t* vehicle, int* count)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) { return m->GetUnitCntInVehicle(vehicle, count); });
}

// Yields only the unit's id for a position; details come from GetUnitIdxInfo on the unit facade.
int COLIFWrapperVIMgrUnitVehicle::GetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* unit)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) { return m->GetUnitIdxInfoInVehicle(vehicle, position, unit); });
}

int COLIFWrapperVIMgrUnitVehicle::HasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* has)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) { return m->HasUnitInVehicle(vehicle, unit, has); });
}

int COLIFWrapperVIMgrUnitVehicle::InsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int position)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) { return m->InsertUnitToVehicle(vehicle, unit, position); });
}

int COLIFWrapperVIMgrUnitVehicle::RemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) { return m->RemoveUnitInVehicle(vehicle, unit); });
}

// Works on two positions, not on unit ids as ExchangeMeterInUnit does with meters.
int COLIFWrapperVIMgrUnitVehicle::ExchangeUnitInVehicle(const _taguuid_t* vehicle, int position1, int position2)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) { return m->ExchangeUnitInVehicle(vehicle, position1, position2); });
}

int COLIFWrapperVIMgrUnitVehicle::ReplaceUnitInVehicle(const _taguuid_t* vehicle, int from, int to)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) { return m->ReplaceUnitInVehicle(vehicle, from, to); });
}

int COLIFWrapperVIMgrUnitVehicle::IsUnitItemSupport(int itemId, int* supported)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) { return m->IsUnitItemSupport(itemId, supported); });
}

int COLIFWrapperVIMgrUnitVehicle::BeginMonitorUnit(const _taguuid_t* unit, IOLIFDataUpdateSink* sink)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) { return m->BeginMonitorUnit(unit, sink); });
}

// Takes no unit, so the manager itself must know what BeginMonitorUnit started.
int COLIFWrapperVIMgrUnitVehicle::EndMonitorUnit()
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) { return m->EndMonitorUnit(); });
}

// The three ids share one type, so a swapped order compiles; keep vehicle, unit, meter.
int COLIFWrapperVIMgrUnitVehicle::GetUnitMeterStatValueInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                                 const _taguuid_t* meter, int statKind,
                                                                 tagOLMonitorValue_t* value)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) {
        return m->GetUnitMeterStatValueInVehicle(vehicle, unit, meter, statKind, value);
    });
}

int COLIFWrapperVIMgrUnitVehicle::GetUnitBeginTimeInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* time)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) { return m->GetUnitBeginTimeInVehicle(vehicle, unit, time); });
}

int COLIFWrapperVIMgrUnitVehicle::GetUnitEndTimeInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* time)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) { return m->GetUnitEndTimeInVehicle(vehicle, unit, time); });
}

// Has the same parameters as RemoveUnitInVehicle but calls a different manager operation, so
// mixing them up would still compile.
int COLIFWrapperVIMgrUnitVehicle::ClearUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit)
{
    return Locked([&](IOLIFVIVehicleUnitMgr* m) { return m->ClearUnitInVehicle(vehicle, unit); });
}
