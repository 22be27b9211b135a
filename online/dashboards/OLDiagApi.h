/*
 * Declares the flat entry points for diagnosis units, their checks in a vehicle and the reports
 * those checks leave. Every function returns an int status and hands results back through pointer
 * parameters, so look at the status before reading an output. Longer work comes as a group of
 * calls: a Begin, getters that read its state, and an End. The getters and Ends take no handle, so
 * nothing in a call can tell two runs of the same group apart; a caller should think of one
 * current search, check or opened report per group.
 */
#pragma once
// The flat functions of the diagnosis side, one per interface operation:
// each reaches the facade (-7 while there is none). Begin functions take the
// caller's C callback record; its wrapper lives until the pair's End (or,
// for a check, until its final callback).
#include <cstdint>

#include "online/core/OLIFMonitorRecords.h"
#include "online/core/api/OLIFSinkRecords.h"
#include "online/dashboards/OLDiagRecords.h"

int OLDiagUnitGetRawModeMonitorItemCnt(int32_t* out);
int OLDiagUnitGetRawModeMonitorItemByIdx(int32_t index, tagOLMonitorItem_t* out);
int OLDiagUnitGetRawModeMonitorItemById(uint32_t item, tagOLMonitorItem_t* out);
int OLDiagUnitGetRawModeMonitorSubItemCnt(uint32_t item, int32_t* out);
int OLDiagUnitGetRawModeMonitorSubItemByIdx(uint32_t item, int32_t index, tagOLMonitorItem_t* out);
int OLDiagUnitGetRawModeMonitorSubItemById(uint32_t item, uint32_t sub, tagOLMonitorItem_t* out);
int OLDiagUnitGetRawTraceMonitorItemCnt(int32_t* out);
int OLDiagUnitGetRawTraceMonitorItemByIdx(int32_t index, tagOLMonitorItem_t* out);
int OLDiagUnitGetRawTraceMonitorItemById(uint32_t item, tagOLMonitorItem_t* out);
// Both bounds share one status, so neither is to be used when the call fails.
int OLDiagUnitGetNumberTraceMonitorItemMinMaxValue(uint32_t item, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max);
int OLDiagUnitGetTraceMonitorItemsInEnum(uint32_t item, tagOLMonitorItemValue_t* out);
int OLDiagUnitTraceMonitorValueToMonitorItemValue(uint32_t item, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out);
int OLDiagUnitGetUnitCnt(int32_t* out);
int OLDiagUnitGetUnitIdxInfoAtIdx(int32_t index, tagOLDiagUnitIdxInfo_t* out);
int OLDiagUnitGetUnitIdxInfo(const _taguuid_t* unit, tagOLDiagUnitIdxInfo_t* out);
// The record refers to its arrays by pointer (item ids, sub item lists, condition leaves), so
// copying the struct copies addresses, not contents. Release them with OLDiagFreeDashBoard, once
// and through one copy; the other copies dangle afterwards.
int OLDiagUnitGetUnitDashBoard(const _taguuid_t* unit, tagOLDiagDashBoard_t* out);
int OLDiagUnitGetUnitDiagKindAtIdx(int32_t index, int32_t* kind);
int OLDiagUnitGetUnitDiagKind(const _taguuid_t* unit, int32_t* kind);
// board->kind tells which half counts, 1 for mode and 2 for trace. There is no output for the new
// unit's uuid, so the caller gets nothing but the status back from this call.
int OLDiagUnitCreateUnitWithDashBoard(const tagOLDiagDashBoard_t* board, const char16_t* title, const char16_t* desc, int32_t vehicleType);
int OLDiagUnitUserUnit(const _taguuid_t* unit);
int OLDiagUnitRemoveUnit(const _taguuid_t* unit);
int OLDiagUnitShareUnit(const _taguuid_t* unit, int32_t shared);
// A title read back through tagOLDiagUnitIdxInfo_t has room for 31 characters and the terminator,
// so a longer one does not come back whole. The description field there holds 511.
int OLDiagUnitSetUnitTitle(const _taguuid_t* unit, const char16_t* title);
int OLDiagUnitSetUnitDesc(const _taguuid_t* unit, const char16_t* desc);
int OLDiagUnitSetUnitVehicleType(const _taguuid_t* unit, int32_t type);
int OLDiagUnitSetUnitDashBoard(const _taguuid_t* unit, const tagOLDiagDashBoard_t* board);
// The value is a 16-byte union without a tag, so the caller must fill the member that suits the
// leaf's item. Bit 0 of the leaf's attr tells whether the user may change its value at all.
int OLDiagUnitSetTraceUnitBeginCondLeafSatisfyValue(const _taguuid_t* unit, int32_t leaf, const tagOLDiagTraceSatisfyValue_t* value);
int OLDiagUnitSetTraceUnitEndCondLeafSatisfyValue(const _taguuid_t* unit, int32_t leaf, const tagOLDiagTraceSatisfyValue_t* value);
int OLDiagUnitBeginSearchUnits(int32_t sortKind, int32_t pageSize, const tagOLIFSearchSink_t* sink);
// Takes no arguments, so it can only carry on the search that OLDiagUnitBeginSearchUnits set up.
int OLDiagUnitNextSearchUnits();
int OLDiagUnitEndSearchUnits();
int OLDiagUnitGetSearchUnitsCnt(int32_t* out);
int OLDiagUnitGetSearchUnitIdxInfoAtIdx(int32_t index, tagOLDiagUnitIdxInfo_t* out);
int OLDiagUnitGetSearchUnitsLastTime(int32_t* out);
int OLDiagUnitGetSearchUnitsLastSortKind(int32_t* out);
int OLDiagUnitBeginDownloadUnit(const _taguuid_t* unit, const tagOLIFSearchSink_t* sink);
int OLDiagUnitEndDownloadUnit();
int OLDiagVehicleUnitGetUnitCntInVehicle(const _taguuid_t* vehicle, int32_t* out);
int OLDiagVehicleUnitGetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int32_t index, _taguuid_t* out);
// The answer goes to out and the return value is the status. Testing the return as a yes or no
// would mix up a failed call with an answer.
int OLDiagVehicleUnitHasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t* out);
int OLDiagVehicleUnitInsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t index);
int OLDiagVehicleUnitRemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit);
int OLDiagVehicleUnitExchangeUnitInVehicle(const _taguuid_t* vehicle, int32_t a, int32_t b);
int OLDiagVehicleUnitReplaceUnitInVehicle(const _taguuid_t* vehicle, int32_t from, int32_t to);
int OLDiagVehicleUnitIsSupportModeMonitorItem(int32_t item, int32_t* out);
int OLDiagVehicleUnitIsSupportModeMonitorSubItem(int32_t item, int32_t sub, int32_t* out);
int OLDiagVehicleUnitIsSupportTraceMonitorItem(int32_t item, int32_t* out);
int OLDiagVehicleUnitIsCanRunUnit(const _taguuid_t* unit, int32_t* a, int32_t* b, int32_t* c);
// Takes tagOLIFDiagSink_t, as the clearing of trouble codes below does, not the search record used
// by searches and downloads.
int OLDiagVehicleUnitBeginCheckUnit(const _taguuid_t* unit, const tagOLIFDiagSink_t* sink);
// Unlike the other End functions this one takes arguments, among them a place for the report's id.
// The report functions below name a report by that id together with its vehicle and unit.
int OLDiagVehicleUnitEndCheckUnit(int32_t keep, _taguuid_t* reportId);
int OLDiagVehicleUnitGetCurModeReportItemCntByParentItemId(int32_t parent, int32_t* out);
// The index is used together with the parent item, so take the count for the same parent first.
// isOk in the result has five states, 0 to 4: a non-zero test is wrong, since 3 means the car gave
// no answer and 4 that it does not offer the item.
int OLDiagVehicleUnitGetCurModeReportItemValueByParentItemId(int32_t parent, int32_t index, tagOLDiagModeItemValue_t* out);
int OLDiagVehicleUnitIsCurModeReportOK(int32_t* out);
int OLDiagVehicleUnitGetCurTraceReportSpendMilliSecond(int32_t* out);
int OLDiagVehicleUnitGetCurTraceReportCheckItemCnt(int32_t* out);
int OLDiagVehicleUnitGetCurTraceReportCheckItemAtIdx(int32_t index, tagOLMonitorItem_t* out);
int OLDiagVehicleUnitGetCurTraceReportItemFirstValue(int32_t item, tagOLMonitorItemValue_t* out);
int OLDiagVehicleUnitGetCurTraceReportItemLastValue(int32_t item, tagOLMonitorItemValue_t* out);
int OLDiagVehicleUnitGetCurTraceReportItemAllValue(int32_t item, tagOLMonitorValueSamples_t* out);
int OLDiagVehicleUnitBeginClearTC(const tagOLIFDiagSink_t* sink);
int OLDiagVehicleUnitEndClearTC();
int OLDiagReportBeginSearchReports(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t beginTime, int32_t endTime, int32_t receiveCount, const tagOLIFSearchSink_t* sink);
int OLDiagReportNextSearchReports();
int OLDiagReportEndSearchReports();
int OLDiagReportGetSearchReportsCnt(int32_t* out);
// The record holds no vehicle or unit id, yet downloading a report needs both. Keep them from the
// search, or ask OLDiagReportGetSearchReportsParam.
int OLDiagReportGetSearchReportsInfo(int32_t index, tagOLDiagReportInfo_t* out);
int OLDiagReportGetSearchReportsLastTime(int32_t* out);
// The four outputs mirror the first four arguments of OLDiagReportBeginSearchReports; its
// receiveCount is not among them.
int OLDiagReportGetSearchReportsParam(_taguuid_t* vehicle, _taguuid_t* unit, int32_t* beginTime, int32_t* endTime);
int OLDiagReportBeginDownloadReport(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* report, const tagOLIFSearchSink_t* sink);
int OLDiagReportEndDownloadReport();
// The one Begin here without a callback record, so its return value is what tells the caller how
// it went. The functions down to the end of the list take no report id and go with the report
// named here.
int OLDiagReportBeginRelReport(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* report);
int OLDiagReportEndRelReport();
int OLDiagReportGetRelReportInfo(tagOLDiagReportInfo_t* out);
int OLDiagReportSetRelReportTitle(const char16_t* title);
// From here on the getters have the same shapes as the CurModeReport and CurTraceReport ones, but
// go with the opened report instead of the running check.
int OLDiagReportGetRelModeReportItemCntByParentItemId(int32_t parent, int32_t* out);
int OLDiagReportGetRelModeReportItemValueByParentItemId(int32_t parent, int32_t index, tagOLDiagModeItemValue_t* out);
int OLDiagReportIsRelModeReportOK(int32_t* out);
int OLDiagReportGetRelTraceReportSpendMilliSecond(int32_t* out);
int OLDiagReportGetRelTraceReportCheckItemCnt(int32_t* out);
int OLDiagReportGetRelTraceReportCheckItemAtIdx(int32_t index, tagOLMonitorItem_t* out);
int OLDiagReportGetRelTraceReportItemFirstValue(int32_t item, tagOLMonitorItemValue_t* out);
int OLDiagReportGetRelTraceReportItemLastValue(int32_t item, tagOLMonitorItemValue_t* out);
int OLDiagReportGetRelTraceReportItemAllValue(int32_t item, tagOLMonitorValueSamples_t* out);
