/*
 * Serves report searches, downloads and the related report by checking arguments and state, then
 * handing each call to the worker that does it. The workers live from Open to Close; the upload
 * worker exists only while online and can be added later by SetOnline. Run steps them. Close takes
 * a waiting search and an unended download out of the workers before deleting them, and the next
 * Open puts both into the new ones.
 */
#include "online/dashboards/COLMgrDiagReport.h"

#include "online/dashboards/COLMgrDiagUnit.h"
#include "online/dashboards/COLWorkerDiagDownloadReport.h"
#include "online/dashboards/COLWorkerDiagReportRel.h"
#include "online/dashboards/COLWorkerDiagSearchReport.h"
#include "online/dashboards/COLWorkerDiagUploadReport.h"

COLMgrDiagReport::COLMgrDiagReport(COLMgrDiagUnit* units)
    : m_pUnits(units), m_bOpened(0), m_bOnline(0), m_pSearch(nullptr), m_pDownload(nullptr), m_pUpload(nullptr),
      m_pRel(nullptr)
{
}

COLMgrDiagReport::~COLMgrDiagReport() { DeleteWorkers(); }

// The related-report worker was given pointers to the search and download workers, so it goes
// before them. Setting each pointer to null lets the destructor call this again after Close
// without deleting twice.
void COLMgrDiagReport::DeleteWorkers()
{
    delete m_pUpload;
    m_pUpload = nullptr;
    delete m_pRel;
    m_pRel = nullptr;
    delete m_pDownload;
    m_pDownload = nullptr;
    delete m_pSearch;
    m_pSearch = nullptr;
}

int COLMgrDiagReport::Open(int online, const tagOLUserLoginResult_t*)
{
    if (m_bOpened != 0) {
        return 0;
    }
    IOLDiagEnv* env = m_pUnits != nullptr ? m_pUnits->GetEnv() : nullptr;
    m_pSearch = new COLWorkerDiagSearchReport(env);
    m_pDownload = new COLWorkerDiagDownloadReport(env);
    // Stays null when offline; the related-report worker is then built with a null upload worker
    // and gets a real one from SetOnline.
    m_pUpload = online != 0 ? new COLWorkerDiagUploadReport(env) : nullptr;
    m_pRel = new COLWorkerDiagReportRel(env, m_pSearch, m_pDownload, m_pUpload);
    // The vehicle is looked up by the workers' own steps, which tell an
    // unknown one as for any begin.
    if (m_waitingSearch.sink != nullptr) {
        const auto& w = m_waitingSearch;
        const int ret = m_pSearch->Begin(&w.vehicle, &w.unit, w.beginTime, w.endTime, w.receiveCount, w.sink);
        // The caller began this search under the previous workers and has no return value to look
        // at now, so a refused restart is told through its sink.
        if (ret != 0) {
            w.sink->OnFinished(ret);
        }
    }
    if (m_unendedDownload.state != 0) {
        m_pDownload->Adopt(m_unendedDownload);
    }
    // Both are cleared once handed over, so that a later Open does not start the same request
    // again.
    m_waitingSearch = {};
    m_unendedDownload = {};
    m_bOpened = 1;
    m_bOnline = online != 0 ? 1 : 0;
    return 0;
}

int COLMgrDiagReport::SetOnline(const tagOLUserLoginResult_t*)
{
    if (m_bOpened == 0) {
        return -1;
    }
    // Runs once per opening: a second call finds m_bOnline set and keeps the existing upload
    // worker instead of replacing it.
    if (m_bOnline == 0) {
        m_pUpload = new COLWorkerDiagUploadReport(m_pUnits != nullptr ? m_pUnits->GetEnv() : nullptr);
        m_pRel->SetUploadWorker(m_pUpload);
        m_bOnline = 1;
    }
    return 0;
}

int COLMgrDiagReport::Close()
{
    if (m_bOpened != 0) {
        // The related report drops its upload worker before that goes.
        if (m_pRel != nullptr) m_pRel->SetUploadWorker(nullptr);
        // Both requests must be taken out before DeleteWorkers, which destroys the workers that
        // hold them.
        m_pSearch->TakeWaiting(&m_waitingSearch);
        m_pDownload->TakeUnended(&m_unendedDownload);
        DeleteWorkers();
        m_bOpened = 0;
        m_bOnline = 0;
    }
    return 0;
}

// Gives a plain 1 or 0, and 0 also when there is no unit manager.
int COLMgrDiagReport::UnitsReady() { return m_pUnits != nullptr && m_pUnits->IsUnitsReady() != 0 ? 1 : 0; }

// Steps the related report first, and its result is not part of the answer. The upload is stepped
// only when it exists and the units are ready.
int COLMgrDiagReport::Run()
{
    if (m_bOpened == 0) {
        return 10;
    }
    m_pRel->Run();
    int ret = m_pDownload->Run();
    int search = m_pSearch->Run();
    // 10 never replaces an earlier result. With download 0, search 10 and upload 10 the answer is
    // 0; with download 0 and search 5 it is 5, unless the upload then returns something other than
    // 10.
    if (search != 10) ret = search;
    if (m_pUpload != nullptr && UnitsReady() != 0) {
        int up = m_pUpload->Run();
        if (up != 10) ret = up;
    }
    return ret;
}

// Returns from the method that uses it. It stands after the null checks, so a null argument gives
// -4 even when the manager is closed, and it guards the worker pointers, which are null until
// Open.
#define OL_OPEN()                          \
    do {                                   \
        if (m_bOpened == 0) return -1;     \
    } while (0)

int COLMgrDiagReport::BeginSearchReports(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t beginTime,
                                         int32_t endTime, int32_t receiveCount, IOLIFSearchSink* sink)
{
    if (vehicle == nullptr || unit == nullptr || sink == nullptr) return -4;
    OL_OPEN();
    return m_pSearch->Begin(vehicle, unit, beginTime, endTime, receiveCount, sink);
}

// Needs no arguments: the search worker keeps the search that was begun and goes on from there.
int COLMgrDiagReport::NextSearchReports()
{
    OL_OPEN();
    return m_pSearch->Next();
}

int COLMgrDiagReport::EndSearchReports()
{
    OL_OPEN();
    return m_pSearch->End();
}

// The count comes from the worker's memory and gives the range for GetSearchReportsInfo, which
// passes its index on unchecked.
int COLMgrDiagReport::GetSearchReportsCnt(int32_t* out)
{
    if (out == nullptr) return -4;
    OL_OPEN();
    *out = m_pSearch->GetCount();
    return 0;
}

int COLMgrDiagReport::GetSearchReportsInfo(int32_t index, tagOLDiagReportInfo_t* out)
{
    if (out == nullptr) return -4;
    OL_OPEN();
    return m_pSearch->GetInfo(index, out);
}

int COLMgrDiagReport::GetSearchReportsLastTime(int32_t* out)
{
    if (out == nullptr) return -4;
    OL_OPEN();
    *out = m_pSearch->GetSearchTime();
    return 0;
}

// All four outputs are required; a single null one gives -4 and nothing is written.
int COLMgrDiagReport::GetSearchReportsParam(_taguuid_t* vehicle, _taguuid_t* unit, int32_t* beginTime,
                                            int32_t* endTime)
{
    if (vehicle == nullptr || unit == nullptr || beginTime == nullptr || endTime == nullptr) return -4;
    OL_OPEN();
    return m_pSearch->GetParam(vehicle, unit, beginTime, endTime);
}

int COLMgrDiagReport::BeginDownloadReport(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                          const _taguuid_t* report, IOLIFSearchSink* sink)
{
    if (vehicle == nullptr || unit == nullptr || report == nullptr || sink == nullptr) return -4;
    OL_OPEN();
    return m_pDownload->Begin(vehicle, unit, report, sink);
}

int COLMgrDiagReport::EndDownloadReport()
{
    OL_OPEN();
    return m_pDownload->End();
}

int COLMgrDiagReport::BeginRelReport(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* report)
{
    if (vehicle == nullptr || unit == nullptr || report == nullptr) return -4;
    OL_OPEN();
    // Beginning and ending a related report need the units ready as well, unlike the search and
    // the download, which only need the manager open.
    if (UnitsReady() == 0) return -1;
    return m_pRel->Begin(vehicle, unit, report);
}

int COLMgrDiagReport::EndRelReport()
{
    OL_OPEN();
    if (UnitsReady() == 0) return -1;
    return m_pRel->End();
}

int COLMgrDiagReport::GetRelReportInfo(tagOLDiagReportInfo_t* out)
{
    if (out == nullptr) return -4;
    OL_OPEN();
    return m_pRel->GetInfo(out);
}

int COLMgrDiagReport::SetRelReportTitle(const char16_t* title)
{
    if (title == nullptr) return -4;
    OL_OPEN();
    return m_pRel->SetTitle(title);
}

// Body of the getters below. It relies on the method's output parameter being named out, and
// pastes the call behind m_pRel->, so the argument must be a method of that worker. Null out is
// -4, a closed manager -1; other arguments go on unchecked.
#define OL_REL(call)                    \
    do {                                \
        if (out == nullptr) return -4;  \
        OL_OPEN();                      \
        return m_pRel->call;            \
    } while (0)

int COLMgrDiagReport::GetRelModeReportItemCntByParentItemId(int32_t parent, int32_t* out)
{
    OL_REL(GetModeItemCntByParentItemId(parent, out));
}

int COLMgrDiagReport::GetRelModeReportItemValueByParentItemId(int32_t parent, int32_t index,
                                                              tagOLDiagModeItemValue_t* out)
{
    OL_REL(GetModeItemValueByParentItemId(parent, index, out));
}

int COLMgrDiagReport::IsRelModeReportOK(int32_t* out) { OL_REL(IsModeOK(out)); }
int COLMgrDiagReport::GetRelTraceReportSpendMilliSecond(int32_t* out) { OL_REL(GetTraceSpendMilliSecond(out)); }
int COLMgrDiagReport::GetRelTraceReportCheckItemCnt(int32_t* out) { OL_REL(GetTraceCheckItemCnt(out)); }

int COLMgrDiagReport::GetRelTraceReportCheckItemAtIdx(int32_t index, tagOLMonitorItem_t* out)
{
    OL_REL(GetTraceCheckItemAtIdx(index, out));
}

int COLMgrDiagReport::GetRelTraceReportItemFirstValue(int32_t item, tagOLMonitorItemValue_t* out)
{
    OL_REL(GetTraceItemFirstValue(item, out));
}

int COLMgrDiagReport::GetRelTraceReportItemLastValue(int32_t item, tagOLMonitorItemValue_t* out)
{
    OL_REL(GetTraceItemLastValue(item, out));
}

int COLMgrDiagReport::GetRelTraceReportItemAllValue(int32_t item, tagOLMonitorValueSamples_t* out)
{
    OL_REL(GetTraceItemAllValue(item, out));
}
