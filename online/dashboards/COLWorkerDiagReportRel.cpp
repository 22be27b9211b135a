/*
 * Opens one diagnosis report and answers questions about it until it is closed. Begin takes the
 * report from the vehicle's own store, from a finished download or from the cached search file, in
 * that order, and notes which one in m_nSource. The getters then read the open report under the
 * mutex, mostly through WithReport, which checks that it has the right kind. SetTitle can also
 * rewrite the report's file and queue an upload. End releases the report, after which the getters
 * return -1 until the next Begin.
 */
#include "online/dashboards/COLWorkerDiagReportRel.h"

#include <cstdint>
#include <cstring>

#include "core/diagnosis/IVehicleDiagnoseMgr.h"
#include "core/diagnosis/IVehicleDiagnoseModeReport.h"
#include "core/diagnosis/IVehicleDiagnoseTraceReport.h"
#include "online/core/OLRecordConverters.h"
#include "online/core/OLWorkPaths.h"
#include "online/dashboards/COLWorkerDiagDownloadReport.h"
#include "online/dashboards/COLWorkerDiagSearchReport.h"
#include "online/dashboards/COLWorkerDiagUploadReport.h"
#include "online/dashboards/IOLDiagEnv.h"
#include "online/storage/IOLCBSMgrSinkDiag.h"
#include "systemlib/system/CSysAutoLock.h"

using ModeReport = Obd2Core::IVehicleDiagnoseModeReport;
using TraceReport = Obd2Core::IVehicleDiagnoseTraceReport;

namespace {

// Milliseconds between two times of a report read from a file: any two
// values give a time within 0 and the int range.
int32_t SpentMs(int32_t begin, int32_t end)
{
    // Widening before the subtraction avoids int overflow. From 100 to 103 gives 3000; from 103 to
    // 100 gives -3000 and so 0; a gap of 3000000 seconds would be 3000000000 and is cut to
    // INT32_MAX.
    const int64_t ms = (static_cast<int64_t>(end) - begin) * 1000;
    return ms < 0 ? 0 : (ms > INT32_MAX ? INT32_MAX : static_cast<int32_t>(ms));
}

} // namespace

COLWorkerDiagReportRel::COLWorkerDiagReportRel(IOLDiagEnv* env, COLWorkerDiagSearchReport* search,
                                               COLWorkerDiagDownloadReport* download, COLWorkerDiagUploadReport* upload)
    : m_pEnv(env), m_pSearch(search), m_pDownload(download), m_pUpload(upload), m_hMutex(SysCreateMutex()),
      m_bOpen(0), m_pReport(nullptr), m_nSource(0), m_szFile{}
{
}

COLWorkerDiagReportRel::~COLWorkerDiagReportRel()
{
    // Releases a report that is still open, and needs the mutex to do so.
    End();
    SysCloseMutex(m_hMutex);
}

void COLWorkerDiagReportRel::SetUploadWorker(COLWorkerDiagUploadReport* upload)
{
    // Taken under the lock because SetTitle tests m_pUpload and uses it later in the same call.
    // Null is allowed and turns the upload off.
    CSysAutoLock lock(m_hMutex);
    m_pUpload = upload;
}

int COLWorkerDiagReportRel::Begin(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* report)
{
    if (vehicle == nullptr || unit == nullptr || report == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    // An open report is not replaced: the caller has to call End before the next Begin.
    if (m_bOpen != 0) {
        return -1;
    }
    Obd2Core::IVehicleDiagnoseMgr* mgr = nullptr;
    if (m_pEnv == nullptr || m_pEnv->FindDiagnoseMgr(vehicle, &mgr) != 0 || mgr == nullptr) {
        return -1;
    }
    // The vehicle's store answers -17 for a report it does not hold: that
    // is "look for a file", not a failure.
    int has = 0;
    int ret = mgr->IsHasReport(*report, &has);
    if (ret != 0 && ret != -17) {
        return ret;
    }
    Obd2Core::IVehicleDiagnoseReport* opened = nullptr;
    // The source is 1 for the vehicle's store, 2 for the cached search file and 3 for a finished
    // download. It stays 0 while nothing is open.
    int source = 0;
    char file[512] = {};
    if (has != 0) {
        ret = mgr->GetReportById(*report, &opened);
        source = 1;
    } else {
        // The download worker takes its own mutex here while this one is held, so the lock order
        // is this object first, then the worker. It answers only for the very same report id with
        // result 0.
        if (m_pDownload != nullptr && m_pDownload->GetDoneFile(report, file) != 0) {
            source = 3;
        } else {
            IOLCBSMgrSinkDiag* cache = m_pEnv->GetDiagCache();
            const char* cached = cache != nullptr && cache->HasSearchReportFileById(report) != 0
                                     ? cache->GetSearchReportFileById(report)
                                     : nullptr;
            // An empty path counts as no file, just like a missing cache entry.
            if (cached == nullptr || cached[0] == 0) {
                return -1;
            }
            SysStrCpy(file, sizeof(file), cached);
            source = 2;
        }
        Obd2Core::tagDataPack_t pack;
        std::memset(&pack, 0, sizeof(pack));
        pack.isFile = 1;
        // Copies as many bytes as the destination holds, so pack.path must not be larger than the
        // 512 bytes of file.
        std::memcpy(pack.path, file, sizeof(pack.path));
        ret = mgr->CreateReportFromPack(&pack, &opened);
    }
    // A file of neither report kind may be read without error yet give no
    // report: nothing is open then.
    if (ret == 0 && opened == nullptr) {
        ret = -1;
    }
    if (ret != 0) {
        // A report may have been handed out together with an error code. It is released here
        // because it never reaches m_pReport, where End would find it.
        if (opened != nullptr) {
            opened->Release();
        }
        return ret;
    }
    // Members are set only after every check has passed, so a failed Begin leaves the object
    // closed and can be tried again.
    m_pReport = opened;
    m_nSource = source;
    std::memcpy(m_szFile, file, sizeof(m_szFile));
    m_bOpen = 1;
    return 0;
}

int COLWorkerDiagReportRel::End()
{
    Obd2Core::IVehicleDiagnoseReport* report = nullptr;
    {
        CSysAutoLock lock(m_hMutex);
        // The pointer is taken out under the lock and released outside it. A second End finds null
        // and does nothing, so the report is released once.
        report = m_pReport;
        m_pReport = nullptr;
        m_bOpen = 0;
        m_nSource = 0;
        std::memset(m_szFile, 0, sizeof(m_szFile));
    }
    if (report != nullptr) {
        report->Release();
    }
    return 0;
}

int COLWorkerDiagReportRel::GetSource()
{
    CSysAutoLock lock(m_hMutex);
    return m_nSource;
}

// Called by SetTitle with the lock held and a report open, as it uses m_pReport without testing
// it.
void COLWorkerDiagReportRel::MakeCoreInfo(Obd2Core::tagDiagnoseReportInfo_t* info)
{
    std::memset(info, 0, sizeof(*info));
    m_pReport->GetReportUuid(&info->stReportUuid);
    m_pReport->GetBeginTime(&info->iBeginTime);
    m_pReport->GetTitle(info->szTitle);
    info->szTitle[63] = 0;
    int kind = 0;
    m_pReport->GetKind(&kind);
    // Preset to 1 because a trace report has no verdict to ask for; only a mode report overwrites
    // it.
    info->iOK = 1;
    // The kind number and the real class must both agree: 2 with a trace report, 1 with a mode
    // report. On a mismatch the duration stays 0.
    if (auto* trace = dynamic_cast<TraceReport*>(m_pReport); kind == 2 && trace != nullptr) {
        trace->GetSpendMilliSecond(&info->iDuration);
    } else if (auto* mode = dynamic_cast<ModeReport*>(m_pReport); kind == 1 && mode != nullptr) {
        mode->IsOK(&info->iOK);
        int end = 0;
        m_pReport->GetEndTime(&end);
        info->iDuration = SpentMs(info->iBeginTime, end);
    }
}

int COLWorkerDiagReportRel::GetInfo(tagOLDiagReportInfo_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    // Cleared before the open test, so the caller gets zeros rather than old data when the answer
    // is -1.
    std::memset(out, 0, sizeof(*out));
    CSysAutoLock lock(m_hMutex);
    if (m_bOpen == 0 || m_pReport == nullptr) {
        return -1;
    }
    m_pReport->GetReportUuid(&out->reportId);
    m_pReport->GetBeginTime(&out->beginTime);
    int kind = 0;
    m_pReport->GetKind(&kind);
    if (auto* trace = dynamic_cast<TraceReport*>(m_pReport); kind == 2 && trace != nullptr) {
        out->isOk = 1;
        trace->GetSpendMilliSecond(&out->spendTime);
    } else if (auto* mode = dynamic_cast<ModeReport*>(m_pReport); kind == 1 && mode != nullptr) {
        mode->IsOK(&out->isOk);
        int end = 0;
        m_pReport->GetEndTime(&end);
        // A mode report gives only its begin and end times, so the duration is worked out; a trace
        // report states its own.
        out->spendTime = SpentMs(out->beginTime, end);
    }
    char16_t title[64] = {};
    m_pReport->GetTitle(title);
    // Ends the text inside the buffer even if GetTitle filled all 64 units.
    title[63] = 0;
    SysWcsCpy(out->title, 32, title);
    return 0;
}

int COLWorkerDiagReportRel::SetTitle(const char16_t* title)
{
    if (title == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    if (m_bOpen == 0 || m_pReport == nullptr) {
        return -1;
    }
    int ret = m_pReport->SetTitle(title);
    // Only sources 2 and 3 have a path in m_szFile; for source 1 it is empty and there is no file
    // to rewrite.
    if (ret != 0 || m_pUpload == nullptr || (m_nSource != 2 && m_nSource != 3)) {
        // Offline (or a report of the vehicle's own store) the new title
        // stays with the open report.
        return ret;
    }
    // The report is packed twice: here back to the file it was opened from, and below to the
    // staging file of its id, which is the path handed to the upload.
    Obd2Core::tagDataPack_t pack;
    std::memset(&pack, 0, sizeof(pack));
    pack.isFile = 1;
    std::memcpy(pack.path, m_szFile, sizeof(pack.path));
    Obd2Core::PackDiagnoseReport(m_pReport, &pack);

    _taguuid_t id{};
    m_pReport->GetReportUuid(&id);
    // The pack is reset so that nothing of the first path or of the first packing carries over.
    std::memset(&pack, 0, sizeof(pack));
    pack.isFile = 1;
    ret = OLNetGetDiagReportFile(&id, pack.path);
    if (ret == 0) {
        ret = Obd2Core::PackDiagnoseReport(m_pReport, &pack);
    }
    if (ret != 0) {
        return ret;   // nothing to upload from
    }
    Obd2Core::tagDiagnoseReportInfo_t info;
    MakeCoreInfo(&info);
    _taguuid_t vehicle{};
    _taguuid_t unit{};
    // The vehicle and unit are not kept by this class. They come from the worker that supplied the
    // file: the search for source 2, the download for source 3.
    if (m_nSource == 2) {
        int begin = 0;
        int end = 0;
        if (m_pSearch != nullptr) m_pSearch->GetParam(&vehicle, &unit, &begin, &end);
    } else if (m_pDownload != nullptr) {
        m_pDownload->GetParam(&vehicle, &unit);
    }
    tagOLCBNDiagReport_t record{};
    OLDiagReportInfoMake(&unit, &info, &record);
    m_pUpload->Enqueue(&vehicle, &unit, &record, pack.path);
    return 0;
}

// Shared frame of the typed getters: -4 for a null output, -1 when nothing is open or the report
// is of another class, otherwise the code of the call. The call runs under the lock, so End cannot
// release the report in the middle of it.
template <class TReport, class TCall>
int COLWorkerDiagReportRel::WithReport(void* out, TCall&& call)
{
    if (out == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    if (m_bOpen == 0 || m_pReport == nullptr) {
        return -1;
    }
    auto* report = dynamic_cast<TReport*>(m_pReport);
    return report != nullptr ? call(report) : -1;
}

int COLWorkerDiagReportRel::GetModeItemCntByParentItemId(int parent, int* out)
{
    return WithReport<ModeReport>(out, [&](ModeReport* r) {
        // Read into a local first, so the caller's value changes only on success. The getters
        // below follow the same pattern.
        int n = 0;
        int ret = r->GetItemCntByParentItemId(static_cast<uint32_t>(parent), &n);
        if (ret == 0) *out = n;
        return ret;
    });
}

int COLWorkerDiagReportRel::GetModeItemValueByParentItemId(int parent, int index, tagOLDiagModeItemValue_t* out)
{
    return WithReport<ModeReport>(out, [&](ModeReport* r) {
        // The core's record is converted to the outer one only after a successful read; on an
        // error out is left as it was.
        Obd2Core::tagDiagnoseModeItemValue_t line{};
        int ret = r->GetItemValueByParentItemId(static_cast<uint32_t>(parent), index, &line);
        if (ret == 0) OLDiagModeItemValueToIF(&line, out);
        return ret;
    });
}

int COLWorkerDiagReportRel::IsModeOK(int* out)
{
    return WithReport<ModeReport>(out, [&](ModeReport* r) {
        int ok = 0;
        int ret = r->IsOK(&ok);
        if (ret == 0) *out = ok;
        return ret;
    });
}

int COLWorkerDiagReportRel::GetTraceSpendMilliSecond(int* out)
{
    // On a mode report the cast in WithReport fails, so this returns -1 without calling the
    // function.
    return WithReport<TraceReport>(out, [&](TraceReport* r) {
        int v = 0;
        int ret = r->GetSpendMilliSecond(&v);
        if (ret == 0) *out = v;
        return ret;
    });
}

int COLWorkerDiagReportRel::GetTraceCheckItemCnt(int* out)
{
    return WithReport<TraceReport>(out, [&](TraceReport* r) {
        int v = 0;
        int ret = r->GetCheckItemCnt(&v);
        if (ret == 0) *out = v;
        return ret;
    });
}

int COLWorkerDiagReportRel::GetTraceCheckItemAtIdx(int index, tagOLMonitorItem_t* out)
{
    return WithReport<TraceReport>(out, [&](TraceReport* r) {
        // Zeroed first, so fields that GetCheckItem does not fill are converted as zero.
        tagMonitorItem_t item{};
        int ret = r->GetCheckItem(index, &item);
        if (ret == 0) OLMonitorItemToIF(&item, out);
        return ret;
    });
}

int COLWorkerDiagReportRel::GetTraceItemFirstValue(int item, tagOLMonitorItemValue_t* out)
{
    return WithReport<TraceReport>(out, [&](TraceReport* r) {
        tagMonitorItemValue_t v{};
        int ret = r->GetItemFirstValue(item, &v);
        if (ret == 0) OLMonitorItemValueToIF(&v, out);
        return ret;
    });
}

int COLWorkerDiagReportRel::GetTraceItemLastValue(int item, tagOLMonitorItemValue_t* out)
{
    return WithReport<TraceReport>(out, [&](TraceReport* r) {
        tagMonitorItemValue_t v{};
        int ret = r->GetItemLastValue(item, &v);
        if (ret == 0) OLMonitorItemValueToIF(&v, out);
        return ret;
    });
}

int COLWorkerDiagReportRel::GetTraceItemAllValue(int item, tagOLMonitorValueSamples_t* out)
{
    return WithReport<TraceReport>(out, [&](TraceReport* r) {
        tagMonitorValueSamples_t s{};
        int ret = r->GetItemAllValue(item, &s);
        // Conversion must come before the free, because it reads the core's samples. The free runs
        // on failure too, which is why s starts out zeroed, and a conversion error becomes the
        // return code.
        if (ret == 0) ret = OLMonitorValueSamplesToIF(&s, out);
        OLFreeCoreValueSamples(&s);
        return ret;
    });
}
