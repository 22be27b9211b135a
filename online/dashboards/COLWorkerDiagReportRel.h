#pragma once
// The related report: one report opened from the vehicle's own store
// (source 1), from a file of the report search cache (2) or from the file
// the download worker fetched (3); its record, its getters and its title.
// A new title of a report of source 2 or 3 is written back and queued for
// upload while online.
#include "online/core/IOLWorker.h"
#include "online/core/OLIFMonitorRecords.h"
#include "online/dashboards/OLDiagRecords.h"

class COLWorkerDiagDownloadReport;
class COLWorkerDiagSearchReport;
class COLWorkerDiagUploadReport;
class IOLDiagEnv;

namespace Obd2Core {
class IVehicleDiagnoseReport;
}

class COLWorkerDiagReportRel final : public IOLWorker {
public:
    COLWorkerDiagReportRel(IOLDiagEnv* env, COLWorkerDiagSearchReport* search, COLWorkerDiagDownloadReport* download,
                           COLWorkerDiagUploadReport* upload);
    ~COLWorkerDiagReportRel() override;
    COLWorkerDiagReportRel(const COLWorkerDiagReportRel&) = delete;
    COLWorkerDiagReportRel& operator=(const COLWorkerDiagReportRel&) = delete;

    void SetUploadWorker(COLWorkerDiagUploadReport* upload);
    int Run() override { return 10; }

    int Begin(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* report);
    int End();
    int GetSource();
    int GetInfo(tagOLDiagReportInfo_t* out);
    int SetTitle(const char16_t* title);

    int GetModeItemCntByParentItemId(int parent, int* out);
    int GetModeItemValueByParentItemId(int parent, int index, tagOLDiagModeItemValue_t* out);
    int IsModeOK(int* out);
    int GetTraceSpendMilliSecond(int* out);
    int GetTraceCheckItemCnt(int* out);
    int GetTraceCheckItemAtIdx(int index, tagOLMonitorItem_t* out);
    int GetTraceItemFirstValue(int item, tagOLMonitorItemValue_t* out);
    int GetTraceItemLastValue(int item, tagOLMonitorItemValue_t* out);
    int GetTraceItemAllValue(int item, tagOLMonitorValueSamples_t* out);

private:
    template <class TReport, class TCall>
    int WithReport(void* out, TCall&& call);
    // The report's core info: id, begin time, title, spent time, OK flag.
    void MakeCoreInfo(Obd2Core::tagDiagnoseReportInfo_t* info);

    IOLDiagEnv* m_pEnv;
    COLWorkerDiagSearchReport* m_pSearch;
    COLWorkerDiagDownloadReport* m_pDownload;
    COLWorkerDiagUploadReport* m_pUpload;
    sysHandle m_hMutex;
    int m_bOpen;
    Obd2Core::IVehicleDiagnoseReport* m_pReport;
    int m_nSource;
    char m_szFile[512];   // the file a report of source 2 or 3 was opened from
};
