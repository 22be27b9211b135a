/*
 * Forwards calls that tie diagnosis units to a vehicle: the unit list of a vehicle, checks of what
 * is supported, running a unit, reading the current report and the ClearTC pair. Each method hands
 * OLLockedCall the resolver Of and a lambda that makes the matching call with the same arguments.
 * The list methods name their vehicle, whereas the support, check and report methods do not, so
 * those rely on what the manager already holds. This layer keeps no record of a running check.
 */
#include "online/dashboards/COLIFWrapperDiagMgrUnitVehicle.h"

#include "online/accounts/OLLockedCall.h"
#include "online/dashboards/IOLIFDiagMgr.h"

namespace {

// Shares its name and parameter with the resolver in the plain unit facade and differs only in the
// return type. The unnamed namespace keeps the two apart; joined into one translation unit they
// would not compile.
IOLIFDiagVehicleUnitMgr* Of(COLMgrCtrl* ctrl)
{
    IOLIFDiagMgr* diag = ctrl->GetMgrDiag();
    // Null is passed on when the diagnosis manager is missing and also when it has no vehicle unit
    // manager.
    return diag != nullptr ? diag->GetDiagVehicleUnitMgr() : nullptr;
}

} // namespace

int COLIFWrapperDiagMgrUnitVehicle::GetUnitCntInVehicle(const _taguuid_t* vehicle, int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->GetUnitCntInVehicle(vehicle, out); });
}

// Despite the name, the output is only a unit id; the details have to be fetched with that id from
// the unit facade's GetUnitIdxInfo.
int COLIFWrapperDiagMgrUnitVehicle::GetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int32_t index, _taguuid_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->GetUnitIdxInfoInVehicle(vehicle, index, out); });
}

// The answer goes to out and the return value is the status, so the return value must not be
// tested as yes or no.
int COLIFWrapperDiagMgrUnitVehicle::HasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->HasUnitInVehicle(vehicle, unit, out); });
}

// Both ids have the same type, vehicle first and unit second, an order the compiler cannot check.
int COLIFWrapperDiagMgrUnitVehicle::InsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t index)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->InsertUnitToVehicle(vehicle, unit, index); });
}

int COLIFWrapperDiagMgrUnitVehicle::RemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->RemoveUnitInVehicle(vehicle, unit); });
}

// Works with two positions in the vehicle's list, unlike RemoveUnitInVehicle, which takes a unit
// id.
int COLIFWrapperDiagMgrUnitVehicle::ExchangeUnitInVehicle(const _taguuid_t* vehicle, int32_t a, int32_t b)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->ExchangeUnitInVehicle(vehicle, a, b); });
}

int COLIFWrapperDiagMgrUnitVehicle::ReplaceUnitInVehicle(const _taguuid_t* vehicle, int32_t from, int32_t to)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->ReplaceUnitInVehicle(vehicle, from, to); });
}

// The item is signed here while the unit facade uses uint32_t for item ids. An id such as 5 passes
// unchanged, but one above 2147483647 does not fit.
int COLIFWrapperDiagMgrUnitVehicle::IsSupportModeMonitorItem(int32_t item, int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->IsSupportModeMonitorItem(item, out); });
}

int COLIFWrapperDiagMgrUnitVehicle::IsSupportModeMonitorSubItem(int32_t item, int32_t sub, int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->IsSupportModeMonitorSubItem(item, sub, out); });
}

int COLIFWrapperDiagMgrUnitVehicle::IsSupportTraceMonitorItem(int32_t item, int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->IsSupportTraceMonitorItem(item, out); });
}

// The three outputs have the same type and are told apart only by order, so keep that order the
// same in the interface, here and at the caller.
int COLIFWrapperDiagMgrUnitVehicle::IsCanRunUnit(const _taguuid_t* unit, int32_t* a, int32_t* b, int32_t* c)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->IsCanRunUnit(unit, a, b, c); });
}

// Takes an IOLIFDiagSink, not the IOLIFSearchSink used for searches and downloads. The pointer is
// only handed on; nothing here keeps it.
int COLIFWrapperDiagMgrUnitVehicle::BeginCheckUnit(const _taguuid_t* unit, IOLIFDiagSink* sink)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->BeginCheckUnit(unit, sink); });
}

// Names no unit, so it refers to the check begun by BeginCheckUnit. The report id is an output.
int COLIFWrapperDiagMgrUnitVehicle::EndCheckUnit(int32_t keep, _taguuid_t* reportId)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->EndCheckUnit(keep, reportId); });
}

// No report id is taken: the Cur getters read whatever report the manager regards as current at
// the time of the call.
int COLIFWrapperDiagMgrUnitVehicle::GetCurModeReportItemCntByParentItemId(int32_t parent, int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->GetCurModeReportItemCntByParentItemId(parent, out); });
}

int COLIFWrapperDiagMgrUnitVehicle::GetCurModeReportItemValueByParentItemId(int32_t parent, int32_t index, tagOLDiagModeItemValue_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->GetCurModeReportItemValueByParentItemId(parent, index, out); });
}

int COLIFWrapperDiagMgrUnitVehicle::IsCurModeReportOK(int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->IsCurModeReportOK(out); });
}

int COLIFWrapperDiagMgrUnitVehicle::GetCurTraceReportSpendMilliSecond(int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->GetCurTraceReportSpendMilliSecond(out); });
}

int COLIFWrapperDiagMgrUnitVehicle::GetCurTraceReportCheckItemCnt(int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->GetCurTraceReportCheckItemCnt(out); });
}

int COLIFWrapperDiagMgrUnitVehicle::GetCurTraceReportCheckItemAtIdx(int32_t index, tagOLMonitorItem_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->GetCurTraceReportCheckItemAtIdx(index, out); });
}

int COLIFWrapperDiagMgrUnitVehicle::GetCurTraceReportItemFirstValue(int32_t item, tagOLMonitorItemValue_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->GetCurTraceReportItemFirstValue(item, out); });
}

int COLIFWrapperDiagMgrUnitVehicle::GetCurTraceReportItemLastValue(int32_t item, tagOLMonitorItemValue_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->GetCurTraceReportItemLastValue(item, out); });
}

int COLIFWrapperDiagMgrUnitVehicle::GetCurTraceReportItemAllValue(int32_t item, tagOLMonitorValueSamples_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->GetCurTraceReportItemAllValue(item, out); });
}

// Has its own Begin and End pair, separate from BeginCheckUnit, though both take the same sink
// type.
int COLIFWrapperDiagMgrUnitVehicle::BeginClearTC(IOLIFDiagSink* sink)
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->BeginClearTC(sink); });
}

int COLIFWrapperDiagMgrUnitVehicle::EndClearTC()
{
    return OLLockedCall(&Of, [&](IOLIFDiagVehicleUnitMgr* m) { return m->EndClearTC(); });
}
