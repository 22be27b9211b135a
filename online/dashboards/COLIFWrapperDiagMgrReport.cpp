/*
 * Forwards every report operation to the report manager of the diagnosis side. Each method hands
 * OLLockedCall two things: Of, which finds the manager from a controller, and a lambda that makes
 * the one call on it. Arguments go through unchanged and unchecked, and the result is whatever
 * OLLockedCall returns. No method here stores anything, so the state of a search, a download or an
 * opened report lives behind the manager from one call to the next.
 */
#include "online/dashboards/COLIFWrapperDiagMgrReport.h"

#include "online/accounts/OLLockedCall.h"
#include "online/dashboards/IOLIFDiagMgr.h"

namespace {

// Looked up again for each call, so no manager pointer is held between calls. The result is null
// when the controller has no diagnosis manager; the lambdas below use their argument without a
// test, so a null must be stopped before it reaches them.
IOLIFDiagReportMgr* Of(COLMgrCtrl* ctrl)
{
    IOLIFDiagMgr* diag = ctrl->GetMgrDiag();
    return diag != nullptr ? diag->GetDiagReportMgr() : nullptr;
}

} // namespace

int COLIFWrapperDiagMgrReport::BeginSearchReports(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t beginTime, int32_t endTime, int32_t receiveCount, IOLIFSearchSink* sink)
{
    // The lambda captures the parameters by reference, so it has to run before this method
    // returns; it must not be queued for later. The sink is passed on as it is, with no wrapper
    // around it.
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->BeginSearchReports(vehicle, unit, beginTime, endTime, receiveCount, sink); });
}

int COLIFWrapperDiagMgrReport::NextSearchReports()
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->NextSearchReports(); });
}

int COLIFWrapperDiagMgrReport::EndSearchReports()
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->EndSearchReports(); });
}

// The count and the later reads by index are separate locked calls. Nothing here keeps the results
// unchanged between them, so a caller should still check the code of each GetSearchReportsInfo.
int COLIFWrapperDiagMgrReport::GetSearchReportsCnt(int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->GetSearchReportsCnt(out); });
}

int COLIFWrapperDiagMgrReport::GetSearchReportsInfo(int32_t index, tagOLDiagReportInfo_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->GetSearchReportsInfo(index, out); });
}

int COLIFWrapperDiagMgrReport::GetSearchReportsLastTime(int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->GetSearchReportsLastTime(out); });
}

// All four pointers are outputs here, whereas BeginSearchReports takes the same values as inputs.
int COLIFWrapperDiagMgrReport::GetSearchReportsParam(_taguuid_t* vehicle, _taguuid_t* unit, int32_t* beginTime, int32_t* endTime)
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->GetSearchReportsParam(vehicle, unit, beginTime, endTime); });
}

int COLIFWrapperDiagMgrReport::BeginDownloadReport(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* report, IOLIFSearchSink* sink)
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->BeginDownloadReport(vehicle, unit, report, sink); });
}

int COLIFWrapperDiagMgrReport::EndDownloadReport()
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->EndDownloadReport(); });
}

// Takes the same three ids as BeginDownloadReport but no sink, so the return code is the only
// answer passed back through this call.
int COLIFWrapperDiagMgrReport::BeginRelReport(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* report)
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->BeginRelReport(vehicle, unit, report); });
}

int COLIFWrapperDiagMgrReport::EndRelReport()
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->EndRelReport(); });
}

int COLIFWrapperDiagMgrReport::GetRelReportInfo(tagOLDiagReportInfo_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->GetRelReportInfo(out); });
}

int COLIFWrapperDiagMgrReport::SetRelReportTitle(const char16_t* title)
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->SetRelReportTitle(title); });
}

// Counts the items under one parent; the index of the next method is relative to that same parent,
// so both calls need the same parent value.
int COLIFWrapperDiagMgrReport::GetRelModeReportItemCntByParentItemId(int32_t parent, int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->GetRelModeReportItemCntByParentItemId(parent, out); });
}

int COLIFWrapperDiagMgrReport::GetRelModeReportItemValueByParentItemId(int32_t parent, int32_t index, tagOLDiagModeItemValue_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->GetRelModeReportItemValueByParentItemId(parent, index, out); });
}

int COLIFWrapperDiagMgrReport::IsRelModeReportOK(int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->IsRelModeReportOK(out); });
}

int COLIFWrapperDiagMgrReport::GetRelTraceReportSpendMilliSecond(int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->GetRelTraceReportSpendMilliSecond(out); });
}

int COLIFWrapperDiagMgrReport::GetRelTraceReportCheckItemCnt(int32_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->GetRelTraceReportCheckItemCnt(out); });
}

int COLIFWrapperDiagMgrReport::GetRelTraceReportCheckItemAtIdx(int32_t index, tagOLMonitorItem_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->GetRelTraceReportCheckItemAtIdx(index, out); });
}

// The three value readers take an item, not the index that GetRelTraceReportCheckItemAtIdx takes;
// both are int32_t, so the compiler does not notice if they are mixed up.
int COLIFWrapperDiagMgrReport::GetRelTraceReportItemFirstValue(int32_t item, tagOLMonitorItemValue_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->GetRelTraceReportItemFirstValue(item, out); });
}

int COLIFWrapperDiagMgrReport::GetRelTraceReportItemLastValue(int32_t item, tagOLMonitorItemValue_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->GetRelTraceReportItemLastValue(item, out); });
}

int COLIFWrapperDiagMgrReport::GetRelTraceReportItemAllValue(int32_t item, tagOLMonitorValueSamples_t* out)
{
    return OLLockedCall(&Of, [&](IOLIFDiagReportMgr* m) { return m->GetRelTraceReportItemAllValue(item, out); });
}
