/*
 * Exposes the diagnostic unit, vehicle and report managers as free functions. Each function wraps
 * its arguments in a lambda and gives it to one of three local helpers, which go from COLMgrCtrl
 * through IOLIFDiagMgr to the right manager; no manager pointer is kept here between calls.
 * Operations that report to a caller's sink come as a Begin and an End sharing one file-level
 * wrapper id, so the two have to be changed together. Anything beyond the int result travels
 * through out pointers, which the lambdas hand to the managers.
 */
#include "online/dashboards/OLDiagApi.h"

#include "online/accounts/OLFlatWrapperCall.h"
#include "online/core/COLCtrlLease.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/api/COLDiagSinkWrapper.h"
#include "online/core/api/COLSearchSinkWrapper.h"
#include "online/dashboards/IOLIFDiagMgr.h"
#include "online/dashboards/IOLIFDiagReportMgr.h"
#include "online/dashboards/IOLIFDiagUnitMgr.h"
#include "online/dashboards/IOLIFDiagVehicleUnitMgr.h"

namespace {

// The wrapper ids of the running pairs (0: none).
int g_unitSearch = 0;
// Each operation has its own id, so a unit search and a unit download are recorded independently.
// The ids have file scope, so there is one slot per kind of operation for the whole process: two
// screens that search units share g_unitSearch.
int g_unitDownload = 0;
int g_check = 0;
// Check and clear use the same wrapper type, COLDiagSinkWrapper, yet need separate ids: an End
// passes no wrapper type, just the id's address and its closing call, so the id is what tells the
// two apart.
int g_clear = 0;
int g_reportSearch = 0;
int g_reportDownload = 0;

// The two member pointers are the route: the control yields IOLIFDiagMgr, which yields the unit
// manager that the callable receives. The lambdas passed in capture by reference and so point at
// the parameters of the function that called; they are valid only while this call runs and must
// not be stored or queued for later.
template <class TCall>
int CallDiagUnit(TCall&& call)
{
    // Held for the call: a release waits for it (COLCtrlLease.h).
    return OLWithCtrlPart(-7, call, &COLMgrCtrl::GetDiagMgr, &IOLIFDiagMgr::GetDiagUnitMgr);
}

// Differs from CallDiagUnit in the last step of the route alone. The parameter type of the lambda
// has to fit what that last getter yields, so moving a function to another helper means changing
// both.
template <class TCall>
int CallDiagVehicleUnit(TCall&& call)
{
    // Held for the call: a release waits for it (COLCtrlLease.h).
    return OLWithCtrlPart(-7, call, &COLMgrCtrl::GetDiagMgr, &IOLIFDiagMgr::GetDiagVehicleUnitMgr);
}

// Every OLDiagReport function passes through here. The getters with Rel in their name therefore
// ask a different manager from those with Cur, which go through CallDiagVehicleUnit, although the
// two sets have matching signatures.
template <class TCall>
int CallDiagReport(TCall&& call)
{
    // Held for the call: a release waits for it (COLCtrlLease.h).
    return OLWithCtrlPart(-7, call, &COLMgrCtrl::GetDiagMgr, &IOLIFDiagMgr::GetDiagReportMgr);
}

} // namespace

// As in the other getters, out is known to the lambda but not to the helper, so nothing on this
// layer fills or clears it. If the manager is not reached, the variable keeps its old content:
// check the result, or preset the variable, before reading it.
int OLDiagUnitGetRawModeMonitorItemCnt(int32_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetRawModeMonitorItemCnt(out); });
}

// The index is passed on without a range check here, so a negative or too large one reaches the
// manager as it stands.
int OLDiagUnitGetRawModeMonitorItemByIdx(int32_t index, tagOLMonitorItem_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetRawModeMonitorItemByIdx(index, out); });
}

// Takes the item's id, unsigned, where the ByIdx function takes a signed position. Both are plain
// integers, so passing one for the other compiles silently.
int OLDiagUnitGetRawModeMonitorItemById(uint32_t item, tagOLMonitorItem_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetRawModeMonitorItemById(item, out); });
}

int OLDiagUnitGetRawModeMonitorSubItemCnt(uint32_t item, int32_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetRawModeMonitorSubItemCnt(item, out); });
}

// Mixes the two ways of addressing: the parent is named by its id, the sub item by its position
// below that parent.
int OLDiagUnitGetRawModeMonitorSubItemByIdx(uint32_t item, int32_t index, tagOLMonitorItem_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetRawModeMonitorSubItemByIdx(item, index, out); });
}

int OLDiagUnitGetRawModeMonitorSubItemById(uint32_t item, uint32_t sub, tagOLMonitorItem_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetRawModeMonitorSubItemById(item, sub, out); });
}

int OLDiagUnitGetRawTraceMonitorItemCnt(int32_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetRawTraceMonitorItemCnt(out); });
}

int OLDiagUnitGetRawTraceMonitorItemByIdx(int32_t index, tagOLMonitorItem_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetRawTraceMonitorItemByIdx(index, out); });
}

int OLDiagUnitGetRawTraceMonitorItemById(uint32_t item, tagOLMonitorItem_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetRawTraceMonitorItemById(item, out); });
}

// Both bounds come from a single manager call under one hold, so a release cannot fall between
// reading the minimum and the maximum.
int OLDiagUnitGetNumberTraceMonitorItemMinMaxValue(uint32_t item, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetNumberTraceMonitorItemMinMaxValue(item, min, max); });
}

int OLDiagUnitGetTraceMonitorItemsInEnum(uint32_t item, tagOLMonitorItemValue_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetTraceMonitorItemsInEnum(item, out); });
}

// The conversion is done by the manager and not locally, so it depends on the manager being
// reachable, just like the getters.
int OLDiagUnitTraceMonitorValueToMonitorItemValue(uint32_t item, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->TraceMonitorValueToMonitorItemValue(item, value, out); });
}

int OLDiagUnitGetUnitCnt(int32_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetUnitCnt(out); });
}

int OLDiagUnitGetUnitIdxInfoAtIdx(int32_t index, tagOLDiagUnitIdxInfo_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetUnitIdxInfoAtIdx(index, out); });
}

int OLDiagUnitGetUnitIdxInfo(const _taguuid_t* unit, tagOLDiagUnitIdxInfo_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetUnitIdxInfo(unit, out); });
}

int OLDiagUnitGetUnitDashBoard(const _taguuid_t* unit, tagOLDiagDashBoard_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetUnitDashBoard(unit, out); });
}

int OLDiagUnitGetUnitDiagKindAtIdx(int32_t index, int32_t* kind)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetUnitDiagKindAtIdx(index, kind); });
}

int OLDiagUnitGetUnitDiagKind(const _taguuid_t* unit, int32_t* kind)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetUnitDiagKind(unit, kind); });
}

// No id of the new unit comes back through this signature; the caller gets the int result alone.
int OLDiagUnitCreateUnitWithDashBoard(const tagOLDiagDashBoard_t* board, const char16_t* title, const char16_t* desc, int32_t vehicleType)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->CreateUnitWithDashBoard(board, title, desc, vehicleType); });
}

int OLDiagUnitUserUnit(const _taguuid_t* unit)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->UserUnit(unit); });
}

int OLDiagUnitRemoveUnit(const _taguuid_t* unit)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->RemoveUnit(unit); });
}

// The flag is handed over as the caller gave it, not reduced to 0 or 1.
int OLDiagUnitShareUnit(const _taguuid_t* unit, int32_t shared)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->ShareUnit(unit, shared); });
}

int OLDiagUnitSetUnitTitle(const _taguuid_t* unit, const char16_t* title)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->SetUnitTitle(unit, title); });
}

int OLDiagUnitSetUnitDesc(const _taguuid_t* unit, const char16_t* desc)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->SetUnitDesc(unit, desc); });
}

int OLDiagUnitSetUnitVehicleType(const _taguuid_t* unit, int32_t type)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->SetUnitVehicleType(unit, type); });
}

int OLDiagUnitSetUnitDashBoard(const _taguuid_t* unit, const tagOLDiagDashBoard_t* board)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->SetUnitDashBoard(unit, board); });
}

// Has the same signature as the EndCond function below; the method named in the lambda is the
// whole difference, so a mix-up between the two compiles.
int OLDiagUnitSetTraceUnitBeginCondLeafSatisfyValue(const _taguuid_t* unit, int32_t leaf, const tagOLDiagTraceSatisfyValue_t* value)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->SetTraceUnitBeginCondLeafSatisfyValue(unit, leaf, value); });
}

int OLDiagUnitSetTraceUnitEndCondLeafSatisfyValue(const _taguuid_t* unit, int32_t leaf, const tagOLDiagTraceSatisfyValue_t* value)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->SetTraceUnitEndCondLeafSatisfyValue(unit, leaf, value); });
}

// Two lambdas are nested here. OLFlatBegin runs the outer one with the wrapper that stands for the
// caller's sink, and the inner one runs with the manager. The manager is thus given the
// COLSearchSinkWrapper and never the tagOLIFSearchSink_t itself.
int OLDiagUnitBeginSearchUnits(int32_t sortKind, int32_t pageSize, const tagOLIFSearchSink_t* sink)
{
    return OLFlatBegin<COLSearchSinkWrapper>(&g_unitSearch, sink, [&](COLSearchSinkWrapper* wrapper) {
        // The hold on the control starts inside this inner call and ends with it, so it does not
        // cover the work OLFlatBegin does before or after.
        return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->BeginSearchUnits(sortKind, pageSize, wrapper); });
    });
}

// Takes no sink and leaves g_unitSearch alone: the wrapper passed at BeginSearchUnits is the one
// this search was given.
int OLDiagUnitNextSearchUnits()
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->NextSearchUnits(); });
}

// Has to pass the same id as BeginSearchUnits. The manager's own EndSearchUnits takes no argument,
// so the id matters to the wrapper side only.
int OLDiagUnitEndSearchUnits()
{
    return OLFlatEnd(&g_unitSearch, [&] { return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->EndSearchUnits(); }); });
}

int OLDiagUnitGetSearchUnitsCnt(int32_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetSearchUnitsCnt(out); });
}

// Positions here belong with GetSearchUnitsCnt, not with GetUnitCnt. OLDiagUnitGetUnitIdxInfoAtIdx
// fills the same record type, so mixing the two lists up is not caught by the compiler.
int OLDiagUnitGetSearchUnitIdxInfoAtIdx(int32_t index, tagOLDiagUnitIdxInfo_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetSearchUnitIdxInfoAtIdx(index, out); });
}

int OLDiagUnitGetSearchUnitsLastTime(int32_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetSearchUnitsLastTime(out); });
}

int OLDiagUnitGetSearchUnitsLastSortKind(int32_t* out)
{
    return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->GetSearchUnitsLastSortKind(out); });
}

// The unit is not remembered on this layer. There is one g_unitDownload whichever unit is asked
// for, and the End function names no unit either.
int OLDiagUnitBeginDownloadUnit(const _taguuid_t* unit, const tagOLIFSearchSink_t* sink)
{
    return OLFlatBegin<COLSearchSinkWrapper>(&g_unitDownload, sink, [&](COLSearchSinkWrapper* wrapper) {
        return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->BeginDownloadUnit(unit, wrapper); });
    });
}

int OLDiagUnitEndDownloadUnit()
{
    return OLFlatEnd(&g_unitDownload, [&] { return CallDiagUnit([&](IOLIFDiagUnitMgr* f) { return f->EndDownloadUnit(); }); });
}

int OLDiagVehicleUnitGetUnitCntInVehicle(const _taguuid_t* vehicle, int32_t* out)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->GetUnitCntInVehicle(vehicle, out); });
}

int OLDiagVehicleUnitGetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int32_t index, _taguuid_t* out)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->GetUnitIdxInfoInVehicle(vehicle, index, out); });
}

int OLDiagVehicleUnitHasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t* out)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->HasUnitInVehicle(vehicle, unit, out); });
}

// Vehicle and unit are pointers of the same type, so swapping them compiles; the functions here
// that take both put the vehicle first.
int OLDiagVehicleUnitInsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t index)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->InsertUnitToVehicle(vehicle, unit, index); });
}

int OLDiagVehicleUnitRemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->RemoveUnitInVehicle(vehicle, unit); });
}

int OLDiagVehicleUnitExchangeUnitInVehicle(const _taguuid_t* vehicle, int32_t a, int32_t b)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->ExchangeUnitInVehicle(vehicle, a, b); });
}

int OLDiagVehicleUnitReplaceUnitInVehicle(const _taguuid_t* vehicle, int32_t from, int32_t to)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->ReplaceUnitInVehicle(vehicle, from, to); });
}

// The item is signed here but unsigned in the OLDiagUnit functions. An id carried from there is
// converted on the way: 0x80000000 arrives as -2147483648.
int OLDiagVehicleUnitIsSupportModeMonitorItem(int32_t item, int32_t* out)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->IsSupportModeMonitorItem(item, out); });
}

int OLDiagVehicleUnitIsSupportModeMonitorSubItem(int32_t item, int32_t sub, int32_t* out)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->IsSupportModeMonitorSubItem(item, sub, out); });
}

int OLDiagVehicleUnitIsSupportTraceMonitorItem(int32_t item, int32_t* out)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->IsSupportTraceMonitorItem(item, out); });
}

// The answer is spread over three outputs, passed on in the order given; the int returned is the
// result of the call, not the answer.
int OLDiagVehicleUnitIsCanRunUnit(const _taguuid_t* unit, int32_t* a, int32_t* b, int32_t* c)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->IsCanRunUnit(unit, a, b, c); });
}

// Names no vehicle, unlike the list functions above. The sink is a tagOLIFDiagSink_t and needs
// COLDiagSinkWrapper, not the wrapper used for searches and downloads.
int OLDiagVehicleUnitBeginCheckUnit(const _taguuid_t* unit, const tagOLIFDiagSink_t* sink)
{
    return OLFlatBegin<COLDiagSinkWrapper>(&g_check, sink, [&](COLDiagSinkWrapper* wrapper) {
        return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->BeginCheckUnit(unit, wrapper); });
    });
}

// Unlike the other End functions, this one carries data both ways: keep goes to the manager as
// given, and reportId is for the manager to fill. It stays untouched if the closing call does not
// reach the manager.
int OLDiagVehicleUnitEndCheckUnit(int32_t keep, _taguuid_t* reportId)
{
    // The only End that passes a third argument, true, to OLFlatEnd; the other five pass two. Keep
    // it when bringing these functions into line with each other.
    return OLFlatEnd(&g_check, [&] { return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->EndCheckUnit(keep, reportId); }); }, true);
}

int OLDiagVehicleUnitGetCurModeReportItemCntByParentItemId(int32_t parent, int32_t* out)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->GetCurModeReportItemCntByParentItemId(parent, out); });
}

// The position counts within one parent, so it belongs with the count fetched for that same
// parent. Both are int32_t, with the parent first.
int OLDiagVehicleUnitGetCurModeReportItemValueByParentItemId(int32_t parent, int32_t index, tagOLDiagModeItemValue_t* out)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->GetCurModeReportItemValueByParentItemId(parent, index, out); });
}

// The verdict arrives in out. Testing the return value instead would test whether the call worked.
int OLDiagVehicleUnitIsCurModeReportOK(int32_t* out)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->IsCurModeReportOK(out); });
}

int OLDiagVehicleUnitGetCurTraceReportSpendMilliSecond(int32_t* out)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->GetCurTraceReportSpendMilliSecond(out); });
}

int OLDiagVehicleUnitGetCurTraceReportCheckItemCnt(int32_t* out)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->GetCurTraceReportCheckItemCnt(out); });
}

int OLDiagVehicleUnitGetCurTraceReportCheckItemAtIdx(int32_t index, tagOLMonitorItem_t* out)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->GetCurTraceReportCheckItemAtIdx(index, out); });
}

int OLDiagVehicleUnitGetCurTraceReportItemFirstValue(int32_t item, tagOLMonitorItemValue_t* out)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->GetCurTraceReportItemFirstValue(item, out); });
}

int OLDiagVehicleUnitGetCurTraceReportItemLastValue(int32_t item, tagOLMonitorItemValue_t* out)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->GetCurTraceReportItemLastValue(item, out); });
}

// Fills a samples record, where the first and last value functions each fill a single
// tagOLMonitorItemValue_t.
int OLDiagVehicleUnitGetCurTraceReportItemAllValue(int32_t item, tagOLMonitorValueSamples_t* out)
{
    return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->GetCurTraceReportItemAllValue(item, out); });
}

// Runs on its own id, so beginning a clear does not overwrite the id of a check.
int OLDiagVehicleUnitBeginClearTC(const tagOLIFDiagSink_t* sink)
{
    return OLFlatBegin<COLDiagSinkWrapper>(&g_clear, sink, [&](COLDiagSinkWrapper* wrapper) {
        return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->BeginClearTC(wrapper); });
    });
}

int OLDiagVehicleUnitEndClearTC()
{
    return OLFlatEnd(&g_clear, [&] { return CallDiagVehicleUnit([&](IOLIFDiagVehicleUnitMgr* f) { return f->EndClearTC(); }); });
}

// beginTime, endTime and receiveCount are neighbours of the same type, so a wrong order compiles;
// the lambda must repeat them exactly as the manager expects.
int OLDiagReportBeginSearchReports(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t beginTime, int32_t endTime, int32_t receiveCount, const tagOLIFSearchSink_t* sink)
{
    return OLFlatBegin<COLSearchSinkWrapper>(&g_reportSearch, sink, [&](COLSearchSinkWrapper* wrapper) {
        return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->BeginSearchReports(vehicle, unit, beginTime, endTime, receiveCount, wrapper); });
    });
}

int OLDiagReportNextSearchReports()
{
    return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->NextSearchReports(); });
}

int OLDiagReportEndSearchReports()
{
    return OLFlatEnd(&g_reportSearch, [&] { return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->EndSearchReports(); }); });
}

int OLDiagReportGetSearchReportsCnt(int32_t* out)
{
    return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->GetSearchReportsCnt(out); });
}

int OLDiagReportGetSearchReportsInfo(int32_t index, tagOLDiagReportInfo_t* out)
{
    return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->GetSearchReportsInfo(index, out); });
}

int OLDiagReportGetSearchReportsLastTime(int32_t* out)
{
    return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->GetSearchReportsLastTime(out); });
}

// Gives back four of the values that BeginSearchReports takes; receiveCount is not among them, so
// a caller that needs it must keep it.
int OLDiagReportGetSearchReportsParam(_taguuid_t* vehicle, _taguuid_t* unit, int32_t* beginTime, int32_t* endTime)
{
    return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->GetSearchReportsParam(vehicle, unit, beginTime, endTime); });
}

// A report is addressed by three ids of the same pointer type, in the order vehicle, unit, report.
// BeginRelReport uses the same order.
int OLDiagReportBeginDownloadReport(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* report, const tagOLIFSearchSink_t* sink)
{
    return OLFlatBegin<COLSearchSinkWrapper>(&g_reportDownload, sink, [&](COLSearchSinkWrapper* wrapper) {
        return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->BeginDownloadReport(vehicle, unit, report, wrapper); });
    });
}

int OLDiagReportEndDownloadReport()
{
    return OLFlatEnd(&g_reportDownload, [&] { return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->EndDownloadReport(); }); });
}

// Takes no sink, so neither this function nor EndRelReport has a wrapper id or goes through
// OLFlatBegin and OLFlatEnd. Nothing on this layer records that the pair is open.
int OLDiagReportBeginRelReport(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* report)
{
    return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->BeginRelReport(vehicle, unit, report); });
}

int OLDiagReportEndRelReport()
{
    return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->EndRelReport(); });
}

int OLDiagReportGetRelReportInfo(tagOLDiagReportInfo_t* out)
{
    return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->GetRelReportInfo(out); });
}

// Names no report: the title goes to the manager alone, so which report it concerns is the
// manager's state, not an argument.
int OLDiagReportSetRelReportTitle(const char16_t* title)
{
    return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->SetRelReportTitle(title); });
}

// From here on the functions mirror the Cur getters one for one, with the same parameters and
// record types. A change to the shape of one set usually concerns the other too.
int OLDiagReportGetRelModeReportItemCntByParentItemId(int32_t parent, int32_t* out)
{
    return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->GetRelModeReportItemCntByParentItemId(parent, out); });
}

int OLDiagReportGetRelModeReportItemValueByParentItemId(int32_t parent, int32_t index, tagOLDiagModeItemValue_t* out)
{
    return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->GetRelModeReportItemValueByParentItemId(parent, index, out); });
}

int OLDiagReportIsRelModeReportOK(int32_t* out)
{
    return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->IsRelModeReportOK(out); });
}

int OLDiagReportGetRelTraceReportSpendMilliSecond(int32_t* out)
{
    return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->GetRelTraceReportSpendMilliSecond(out); });
}

int OLDiagReportGetRelTraceReportCheckItemCnt(int32_t* out)
{
    return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->GetRelTraceReportCheckItemCnt(out); });
}

int OLDiagReportGetRelTraceReportCheckItemAtIdx(int32_t index, tagOLMonitorItem_t* out)
{
    return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->GetRelTraceReportCheckItemAtIdx(index, out); });
}

int OLDiagReportGetRelTraceReportItemFirstValue(int32_t item, tagOLMonitorItemValue_t* out)
{
    return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->GetRelTraceReportItemFirstValue(item, out); });
}

int OLDiagReportGetRelTraceReportItemLastValue(int32_t item, tagOLMonitorItemValue_t* out)
{
    return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->GetRelTraceReportItemLastValue(item, out); });
}

int OLDiagReportGetRelTraceReportItemAllValue(int32_t item, tagOLMonitorValueSamples_t* out)
{
    return CallDiagReport([&](IOLIFDiagReportMgr* f) { return f->GetRelTraceReportItemAllValue(item, out); });
}
