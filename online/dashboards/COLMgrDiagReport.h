#pragma once
// Diagnosis reports: the search, the download, the related report and, while
// online, the upload of waiting reports; each with its worker.
#include "online/core/COLMgr.h"
#include "online/dashboards/COLWorkerDiagDownloadReport.h"
#include "online/dashboards/COLWorkerDiagSearchReport.h"
#include "online/dashboards/IOLIFDiagReportMgr.h"

class COLMgrDiagUnit;
class COLWorkerDiagReportRel;
class COLWorkerDiagUploadReport;

class COLMgrDiagReport final : public COLMgr, public IOLIFDiagReportMgr {
public:
    explicit COLMgrDiagReport(COLMgrDiagUnit* units);
    ~COLMgrDiagReport() override;
    COLMgrDiagReport(const COLMgrDiagReport&) = delete;
    COLMgrDiagReport& operator=(const COLMgrDiagReport&) = delete;

    int Open(int online, const tagOLUserLoginResult_t* result) override;
    int SetOnline(const tagOLUserLoginResult_t* result) override;
    int Close() override;
    int Run() override;
    int EnterFGRun() override { return 0; }
    int EnterBGPause() override { return 0; }

    COLWorkerDiagUploadReport* GetUploadWorker() const { return m_pUpload; }
    COLWorkerDiagSearchReport* GetSearchWorker() const { return m_pSearch; }

    int BeginSearchReports(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t beginTime, int32_t endTime,
                           int32_t receiveCount, IOLIFSearchSink* sink) override;
    int NextSearchReports() override;
    int EndSearchReports() override;
    int GetSearchReportsCnt(int32_t* out) override;
    int GetSearchReportsInfo(int32_t index, tagOLDiagReportInfo_t* out) override;
    int GetSearchReportsLastTime(int32_t* out) override;
    int GetSearchReportsParam(_taguuid_t* vehicle, _taguuid_t* unit, int32_t* beginTime, int32_t* endTime) override;
    int BeginDownloadReport(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* report,
                            IOLIFSearchSink* sink) override;
    int EndDownloadReport() override;
    int BeginRelReport(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* report) override;
    int EndRelReport() override;
    int GetRelReportInfo(tagOLDiagReportInfo_t* out) override;
    int SetRelReportTitle(const char16_t* title) override;
    int GetRelModeReportItemCntByParentItemId(int32_t parent, int32_t* out) override;
    int GetRelModeReportItemValueByParentItemId(int32_t parent, int32_t index, tagOLDiagModeItemValue_t* out) override;
    int IsRelModeReportOK(int32_t* out) override;
    int GetRelTraceReportSpendMilliSecond(int32_t* out) override;
    int GetRelTraceReportCheckItemCnt(int32_t* out) override;
    int GetRelTraceReportCheckItemAtIdx(int32_t index, tagOLMonitorItem_t* out) override;
    int GetRelTraceReportItemFirstValue(int32_t item, tagOLMonitorItemValue_t* out) override;
    int GetRelTraceReportItemLastValue(int32_t item, tagOLMonitorItemValue_t* out) override;
    int GetRelTraceReportItemAllValue(int32_t item, tagOLMonitorValueSamples_t* out) override;

private:
    void DeleteWorkers();
    int UnitsReady();

    COLMgrDiagUnit* m_pUnits;
    int m_bOpened;
    int m_bOnline;
    COLWorkerDiagSearchReport* m_pSearch;
    COLWorkerDiagDownloadReport* m_pDownload;
    COLWorkerDiagUploadReport* m_pUpload;
    COLWorkerDiagReportRel* m_pRel;
    // Carried from Close to the next Open. The screens' requests are not the
    // account's: a search whose caller still waits for a page, and a download
    // not yet ended, go on in the workers of the next account opened (a
    // search from its first page, a download in flight asked for again), so
    // that a report screen open across a sign-in or sign-out still hears its
    // answer and its End.
    COLWorkerDiagSearchReport::tagWaiting_t m_waitingSearch;
    COLWorkerDiagDownloadReport::tagUnended_t m_unendedDownload;
};
