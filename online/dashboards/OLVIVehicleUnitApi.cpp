/*
 * Turns flat C calls into calls on the vehicle-unit manager. Each function wraps its arguments in
 * a lambda and hands it to Call, which finds the manager and returns its answer, or -7 when there
 * is none to reach. Apart from the watch, nothing is kept between calls. The watch stores its
 * wrapper's id from Begin, and End uses that id.
 */
#include "online/dashboards/OLVIVehicleUnitApi.h"

#include "online/accounts/OLFlatWrapperCall.h"
#include "online/core/COLCtrlLease.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/api/COLDataUpdateSinkWrapper.h"
#include "online/dashboards/IOLIFVIMgr.h"
#include "online/dashboards/IOLIFVIVehicleUnitMgr.h"

namespace {

// The id of the live-monitoring wrapper (0 when none).
int g_monitorWrapperId = 0;

// A call on the vehicle-unit facade (IOLIFCtrl slot 1, then sub-getter 3); -7
// while the controller has no meter-board facade.
template <class TCall>
int Call(TCall&& call)
{
    // The getters are passed as member pointers, so the path from the controller to the manager is
    // written once and each exported function supplies only the last step.
    return OLWithCtrlPart(-7, call, &COLMgrCtrl::GetVIMgr, &IOLIFVIMgr::GetVIVehicleUnitMgr);
}

}  // namespace

int OLVIVehicleUnitGetUnitCntInVehicle(const _taguuid_t* vehicle, int* count)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) { return f->GetUnitCntInVehicle(vehicle, count); });
}

int OLVIVehicleUnitGetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* unit)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) { return f->GetUnitIdxInfoInVehicle(vehicle, position, unit); });
}

int OLVIVehicleUnitHasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* has)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) { return f->HasUnitInVehicle(vehicle, unit, has); });
}

int OLVIVehicleUnitInsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int position)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) { return f->InsertUnitToVehicle(vehicle, unit, position); });
}

int OLVIVehicleUnitRemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) { return f->RemoveUnitInVehicle(vehicle, unit); });
}

int OLVIVehicleUnitExchangeUnitInVehicle(const _taguuid_t* vehicle, int position1, int position2)
{
    // Both ends are positions, not unit ids. After an insert or a removal, an old position may
    // stand for another unit.
    return Call([&](IOLIFVIVehicleUnitMgr* f) { return f->ExchangeUnitInVehicle(vehicle, position1, position2); });
}

int OLVIVehicleUnitReplaceUnitInVehicle(const _taguuid_t* vehicle, int from, int to)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) { return f->ReplaceUnitInVehicle(vehicle, from, to); });
}

int OLVIVehicleUnitIsUnitItemSupport(int itemId, int* supported)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) { return f->IsUnitItemSupport(itemId, supported); });
}

int OLVIVehicleUnitBeginMonitorUnit(const _taguuid_t* unit, const tagOLIFDataUpdateSink_t* sink)
{
    // Tested before the manager is looked up, so a null unit or sink answers -4 even at a time
    // when the other functions would answer -7.
    if (unit == nullptr || sink == nullptr) {
        return -4;
    }
    return Call([&](IOLIFVIVehicleUnitMgr* f) {
        // The manager takes a sink object, not a C record, so the record goes in through a
        // wrapper. Its id is kept in g_monitorWrapperId because the End function gets no argument
        // that could name it.
        return OLFlatBegin<COLDataUpdateSinkWrapper>(&g_monitorWrapperId, sink, [&](COLDataUpdateSinkWrapper* w) {
            return f->BeginMonitorUnit(unit, w);
        });
    });
}

int OLVIVehicleUnitEndMonitorUnit()
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) {
        // Works on the id that Begin stored, and ties the wrapper to the manager's own End. Until
        // this answers 0, the caller must keep the sink's context alive.
        return OLFlatEnd(&g_monitorWrapperId, [&] { return f->EndMonitorUnit(); });
    });
}

int OLVIVehicleUnitGetUnitMeterStatValueInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                  const _taguuid_t* meter, int statKind, tagOLMonitorValue_t* value)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) {
        return f->GetUnitMeterStatValueInVehicle(vehicle, unit, meter, statKind, value);
    });
}

int OLVIVehicleUnitGetUnitBeginTimeInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* time)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) { return f->GetUnitBeginTimeInVehicle(vehicle, unit, time); });
}

int OLVIVehicleUnitGetUnitEndTimeInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* time)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) { return f->GetUnitEndTimeInVehicle(vehicle, unit, time); });
}

int OLVIVehicleUnitClearUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit)
{
    return Call([&](IOLIFVIVehicleUnitMgr* f) { return f->ClearUnitInVehicle(vehicle, unit); });
}
