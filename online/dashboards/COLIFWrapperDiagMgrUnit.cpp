/*
 * Forwards calls about diagnosis units to the unit manager that the controller holds at that
 * moment. Each method wraps its arguments in a lambda and gives it to OLLockedCall together with
 * Of, which turns a controller into the manager to call. Arguments go through unchanged and in the
 * same order, and the int result comes straight back. Nothing is stored between calls, so searches
 * and downloads that span several calls keep their state in the manager. A new method has to go
 * through OLLockedCall too, or it would run outside the gate.
 */
#include "online/dashboards/COLIFWrapperDiagMgrUnit.h"

#include "online/accounts/OLLockedCall.h"
#include "online/dashboards/IOLIFDiagMgr.h"

namespace {

// Passed by address to OLLockedCall, which supplies the controller; the methods below do not name
// the pointer given to their constructor. The manager is looked up again for each call, because a
// pointer kept across a reload could refer to a manager that has been replaced.
IOLIFDiagUnitMgr* Of(COLMgrCtrl* ctrl)
{
    // Two steps are needed: the controller gives the diagnosis manager, and that one gives the
    // unit manager.
    IOLIFDiagMgr* diag = ctrl->GetMgrDiag();
    // Without the null test, a controller that has no diagnosis manager would lead to a call
    // through a null pointer. Null is the way to report this case, for which the class header
    // gives -7.
    return diag != nullptr ? diag->GetDiagUnitMgr() : nullptr;
}

} // namespace

// The pattern for the whole file: the lambda captures the parameters by reference, which works
// only because OLLockedCall runs it before this method returns. This layer does not write to out
// itself, so after -7 a caller cannot count on a value there.
int COLIFWrapperDiagMgrUnit::GetRawModeMonitorItemCnt(int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetRawModeMonitorItemCnt(out); });
}

// The count and this read are two separate locked calls, so nothing here keeps the list still
// between them.
int COLIFWrapperDiagMgrUnit::GetRawModeMonitorItemByIdx(int32_t index, tagOLMonitorItem_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetRawModeMonitorItemByIdx(index, out); });
}

// Looks up by the item's id, not its place in the list. An index and an id are both plain
// integers, so the compiler will not object if one is passed for the other.
int COLIFWrapperDiagMgrUnit::GetRawModeMonitorItemById(uint32_t item, tagOLMonitorItem_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetRawModeMonitorItemById(item, out); });
}

int COLIFWrapperDiagMgrUnit::GetRawModeMonitorSubItemCnt(uint32_t item, int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetRawModeMonitorSubItemCnt(item, out); });
}

// Here item is the parent's id while index is a position among its sub-items. For example, item 7
// with index 2 asks for position 2 under id 7.
int COLIFWrapperDiagMgrUnit::GetRawModeMonitorSubItemByIdx(uint32_t item, int32_t index, tagOLMonitorItem_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetRawModeMonitorSubItemByIdx(item, index, out); });
}

// Both numbers are ids of the same type, parent first; swapped, they would still compile.
int COLIFWrapperDiagMgrUnit::GetRawModeMonitorSubItemById(uint32_t item, uint32_t sub, tagOLMonitorItem_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetRawModeMonitorSubItemById(item, sub, out); });
}

int COLIFWrapperDiagMgrUnit::GetRawTraceMonitorItemCnt(int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetRawTraceMonitorItemCnt(out); });
}

int COLIFWrapperDiagMgrUnit::GetRawTraceMonitorItemByIdx(int32_t index, tagOLMonitorItem_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetRawTraceMonitorItemByIdx(index, out); });
}

int COLIFWrapperDiagMgrUnit::GetRawTraceMonitorItemById(uint32_t item, tagOLMonitorItem_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetRawTraceMonitorItemById(item, out); });
}

// Fills two outputs of the same type in one locked call, so both bounds come from the same
// manager.
int COLIFWrapperDiagMgrUnit::GetNumberTraceMonitorItemMinMaxValue(uint32_t item, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetNumberTraceMonitorItemMinMaxValue(item, min, max); });
}

int COLIFWrapperDiagMgrUnit::GetTraceMonitorItemsInEnum(uint32_t item, tagOLMonitorItemValue_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetTraceMonitorItemsInEnum(item, out); });
}

// The conversion needs the item id next to the raw value, since the manager is told in no other
// way which item the value belongs to.
int COLIFWrapperDiagMgrUnit::TraceMonitorValueToMonitorItemValue(uint32_t item, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->TraceMonitorValueToMonitorItemValue(item, value, out); });
}

int COLIFWrapperDiagMgrUnit::GetUnitCnt(int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetUnitCnt(out); });
}

int COLIFWrapperDiagMgrUnit::GetUnitIdxInfoAtIdx(int32_t index, tagOLDiagUnitIdxInfo_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetUnitIdxInfoAtIdx(index, out); });
}

// Takes the unit's id, which still names the same unit when list positions shift; the AtIdx form
// above takes a position.
int COLIFWrapperDiagMgrUnit::GetUnitIdxInfo(const _taguuid_t* unit, tagOLDiagUnitIdxInfo_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetUnitIdxInfo(unit, out); });
}

int COLIFWrapperDiagMgrUnit::GetUnitDashBoardAtIdx(int32_t index, tagOLDiagDashBoard_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetUnitDashBoardAtIdx(index, out); });
}

int COLIFWrapperDiagMgrUnit::GetUnitDashBoard(const _taguuid_t* unit, tagOLDiagDashBoard_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetUnitDashBoard(unit, out); });
}

int COLIFWrapperDiagMgrUnit::GetUnitDiagKindAtIdx(int32_t index, int32_t* kind)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetUnitDiagKindAtIdx(index, kind); });
}

int COLIFWrapperDiagMgrUnit::GetUnitDiagKind(const _taguuid_t* unit, int32_t* kind)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetUnitDiagKind(unit, kind); });
}

// Has no output for the id of a new unit, so a caller that needs it has to read it back, for
// instance through the index getters.
int COLIFWrapperDiagMgrUnit::CreateUnitWithDashBoard(const tagOLDiagDashBoard_t* board, const char16_t* title, const char16_t* desc, int32_t vehicleType)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->CreateUnitWithDashBoard(board, title, desc, vehicleType); });
}

int COLIFWrapperDiagMgrUnit::UserUnit(const _taguuid_t* unit)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->UserUnit(unit); });
}

int COLIFWrapperDiagMgrUnit::RemoveUnit(const _taguuid_t* unit)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->RemoveUnit(unit); });
}

// The flag is an int32_t and is handed on as given, without being reduced to 0 or 1.
int COLIFWrapperDiagMgrUnit::ShareUnit(const _taguuid_t* unit, int32_t shared)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->ShareUnit(unit, shared); });
}

int COLIFWrapperDiagMgrUnit::SetUnitTitle(const _taguuid_t* unit, const char16_t* title)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->SetUnitTitle(unit, title); });
}

int COLIFWrapperDiagMgrUnit::SetUnitDesc(const _taguuid_t* unit, const char16_t* desc)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->SetUnitDesc(unit, desc); });
}

int COLIFWrapperDiagMgrUnit::SetUnitVehicleType(const _taguuid_t* unit, int32_t type)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->SetUnitVehicleType(unit, type); });
}

// The path is a char string while title and description are char16_t, so text cannot move between
// these setters without conversion.
int COLIFWrapperDiagMgrUnit::SetUnitSamplePic(const _taguuid_t* unit, const char* srcPath)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->SetUnitSamplePic(unit, srcPath); });
}

int COLIFWrapperDiagMgrUnit::SetUnitDashBoard(const _taguuid_t* unit, const tagOLDiagDashBoard_t* board)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->SetUnitDashBoard(unit, board); });
}

// Has the same signature as the end condition setter below, so calling the wrong one of the two
// compiles without a warning.
int COLIFWrapperDiagMgrUnit::SetTraceUnitBeginCondLeafSatisfyValue(const _taguuid_t* unit, int32_t leaf, const tagOLDiagTraceSatisfyValue_t* value)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->SetTraceUnitBeginCondLeafSatisfyValue(unit, leaf, value); });
}

int COLIFWrapperDiagMgrUnit::SetTraceUnitEndCondLeafSatisfyValue(const _taguuid_t* unit, int32_t leaf, const tagOLDiagTraceSatisfyValue_t* value)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->SetTraceUnitEndCondLeafSatisfyValue(unit, leaf, value); });
}

// Hands on the sink pointer without copying the object or taking ownership of it. The gate covers
// this call only, not the whole search up to EndSearchUnits.
int COLIFWrapperDiagMgrUnit::BeginSearchUnits(int32_t sortKind, int32_t pageSize, IOLIFSearchSink* sink)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->BeginSearchUnits(sortKind, pageSize, sink); });
}

// Takes no arguments: sort kind, page size and sink were given to BeginSearchUnits, so that call
// has to come first.
int COLIFWrapperDiagMgrUnit::NextSearchUnits()
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->NextSearchUnits(); });
}

int COLIFWrapperDiagMgrUnit::EndSearchUnits()
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->EndSearchUnits(); });
}

int COLIFWrapperDiagMgrUnit::GetSearchUnitsCnt(int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetSearchUnitsCnt(out); });
}

// Indexes the search results, not the unit list that GetUnitIdxInfoAtIdx reads, so it pairs with
// GetSearchUnitsCnt and not with GetUnitCnt.
int COLIFWrapperDiagMgrUnit::GetSearchUnitIdxInfoAtIdx(int32_t index, tagOLDiagUnitIdxInfo_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetSearchUnitIdxInfoAtIdx(index, out); });
}

int COLIFWrapperDiagMgrUnit::GetSearchUnitsLastTime(int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetSearchUnitsLastTime(out); });
}

int COLIFWrapperDiagMgrUnit::GetSearchUnitsLastSortKind(int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->GetSearchUnitsLastSortKind(out); });
}

// Separate from the unit search although it takes the same sink type; it is closed by
// EndDownloadUnit, which takes no id.
int COLIFWrapperDiagMgrUnit::BeginDownloadUnit(const _taguuid_t* unit, IOLIFSearchSink* sink)
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->BeginDownloadUnit(unit, sink); });
}

int COLIFWrapperDiagMgrUnit::EndDownloadUnit()
{
    return OLLockedCall(&Of, [&](IOLIFDiagUnitMgr* m) { return m->EndDownloadUnit(); });
}
