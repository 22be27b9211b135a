/*
 * Declares the class through which callers reach diagnosis reports: a search that is begun, paged
 * and ended, a download pair, and getters that read one report. It adds no fields of its own and
 * gives the controller pointer to its COLIFWrapper base. The getters with Rel in their names take
 * no report id, so the report they read has to be chosen by an earlier call.
 */
#pragma once
// Facade of IOLIFDiagReportMgr: every slot under the interface gate (-7 while the
// controller reloads its managers or has no diagnosis manager).
#include "online/core/COLIFWrapper.h"
#include "online/dashboards/IOLIFDiagReportMgr.h"

class COLIFWrapperDiagMgrReport final : public IOLIFDiagReportMgr, public COLIFWrapper {
public:
    explicit COLIFWrapperDiagMgrReport(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl) {}

    int BeginSearchReports(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t beginTime, int32_t endTime, int32_t receiveCount, IOLIFSearchSink* sink) override;
    int NextSearchReports() override;
    int EndSearchReports() override;
    int GetSearchReportsCnt(int32_t* out) override;
    int GetSearchReportsInfo(int32_t index, tagOLDiagReportInfo_t* out) override;
    int GetSearchReportsLastTime(int32_t* out) override;
    int GetSearchReportsParam(_taguuid_t* vehicle, _taguuid_t* unit, int32_t* beginTime, int32_t* endTime) override;
    int BeginDownloadReport(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* report, IOLIFSearchSink* sink) override;
    int EndDownloadReport() override;
    // Takes the vehicle, unit and report ids that the Rel getters below leave out, so it has to
    // come before them, with EndRelReport after them.
    int BeginRelReport(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* report) override;
    int EndRelReport() override;
    int GetRelReportInfo(tagOLDiagReportInfo_t* out) override;
    int SetRelReportTitle(const char16_t* title) override;
    // The count belongs to one parent id; pass that same parent with the index to the value getter
    // below.
    int GetRelModeReportItemCntByParentItemId(int32_t parent, int32_t* out) override;
    int GetRelModeReportItemValueByParentItemId(int32_t parent, int32_t index, tagOLDiagModeItemValue_t* out) override;
    int IsRelModeReportOK(int32_t* out) override;
    int GetRelTraceReportSpendMilliSecond(int32_t* out) override;
    int GetRelTraceReportCheckItemCnt(int32_t* out) override;
    int GetRelTraceReportCheckItemAtIdx(int32_t index, tagOLMonitorItem_t* out) override;
    int GetRelTraceReportItemFirstValue(int32_t item, tagOLMonitorItemValue_t* out) override;
    int GetRelTraceReportItemLastValue(int32_t item, tagOLMonitorItemValue_t* out) override;
    int GetRelTraceReportItemAllValue(int32_t item, tagOLMonitorValueSamples_t* out) override;
};
