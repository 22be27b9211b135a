/*
 * Answers the diagnosis requests: shared units, the account's own unit list, and reports kept per
 * vehicle and unit. The sink methods run on the caller's side and only queue; the manager's thread
 * later calls ProcessAction, which picks the handler by type code. Unit work goes to the shared
 * DemoNetUnitOps templates, while reports are handled here with a folder per vehicle and unit that
 * holds the report files and their index. Reports need a current account, since their folder lies
 * below its path.
 */
#include "online/core/demo/CDemoNetWorkerDiag.h"

#include "online/core/demo/CDemoNetDiagReportDataMgr.h"
#include "online/core/demo/DemoNetUnitOps.h"
#include "online/core/net/IOLCBNActionDiagDownloadMyUnits.h"
#include "online/core/net/IOLCBNActionDiagDownloadReport.h"
#include "online/core/net/IOLCBNActionDiagDownloadUnit.h"
#include "online/core/net/IOLCBNActionDiagDownloadUnitPic.h"
#include "online/core/net/IOLCBNActionDiagGetMyUnitsSyncTime.h"
#include "online/core/net/IOLCBNActionDiagSearchReports.h"
#include "online/core/net/IOLCBNActionDiagSearchUnit.h"
#include "online/core/net/IOLCBNActionDiagUploadMyUnits.h"
#include "online/core/net/IOLCBNActionDiagUploadReport.h"
#include "online/core/net/IOLCBNActionOpaqueP2.h"

using namespace DemoNetUnitOps;

// The return value of these methods only tells whether the request was queued (-4 for null). The
// outcome reaches the request later through its SetResult.
int CDemoNetWorkerDiag::SearchDiagUnit(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerDiag::DownloadDiagUnitPic(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerDiag::DownloadDiagUnit(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerDiag::UploadDiagUnitPic(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerDiag::DiagGetMyUnitsSyncTime(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerDiag::DiagDownloadMyUnits(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerDiag::DiagUploadMyUnits(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerDiag::UploadDiagReport(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerDiag::SearchDiagReport(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerDiag::DownloadDiagReport(IOLCBNAction* r) { return m_pMgr->PushAction(r); }

int CDemoNetWorkerDiag::ProcessAction(IOLCBNAction* request)
{
    // Each type code decides the class the request is cast to. The casts are unchecked, so code
    // and class must be changed together, and each handler must set the result exactly once.
    switch (request->GetType()) {
    case 0x40001:
        Search<tagOLCBNUnitIdxWithPic_t>(m_pMgr, DEMO_UNIT_DIAG, static_cast<IOLCBNActionDiagSearchUnit*>(request));
        return 0;
    case 0x40002:
        // Pictures for diagnosis units are not served here: this download and the picture upload
        // below always answer -1.
        static_cast<IOLCBNActionDiagDownloadUnitPic*>(request)->SetResult(-1);
        return 0;
    case 0x40003:
        DownloadFile(m_pMgr, DEMO_UNIT_DIAG, static_cast<IOLCBNActionDiagDownloadUnit*>(request));
        return 0;
    case 0x40004:
        static_cast<IOLCBNActionOpaqueP2*>(request)->SetResult(-1, nullptr);
        return 0;
    case 0x40005:
        SyncTime(m_pMgr, DEMO_UNIT_DIAG, static_cast<IOLCBNActionDiagGetMyUnitsSyncTime*>(request));
        return 0;
    case 0x40006:
        DownloadMyUnits<tagOLCBNUnitIdxWithPic_t>(m_pMgr, DEMO_UNIT_DIAG, static_cast<IOLCBNActionDiagDownloadMyUnits*>(request));
        return 0;
    case 0x40007:
        UploadMyUnits<tagOLCBNUnitIdxWithPic_t>(
            m_pMgr, DEMO_UNIT_DIAG, kPicClear, static_cast<IOLCBNActionDiagUploadMyUnits*>(request));
        return 0;
    case 0x40008:
        DoUploadReport(request);
        return 0;
    case 0x40009:
        DoSearchReports(request);
        return 0;
    case 0x4000a:
        DoDownloadReport(request);
        return 0;
    default:
        return DEMO_NET_NOT_MINE;
    }
}

// Builds the folder for one vehicle and unit, ending in a slash so that file names can be appended
// directly. The current account's path is empty when nobody is logged in, which would make the
// result a relative path, so callers test HasCurUser first.
int CDemoNetWorkerDiag::ReportFolder(const _taguuid_t* vehicle, const _taguuid_t* unit, char* out512)
{
    if (vehicle == nullptr || unit == nullptr) {
        std::memset(out512, 0, 512);
        return -4;
    }
    char v[33];
    char u[33];
    DemoNetUuidStr(vehicle, v);
    DemoNetUuidStr(unit, u);
    return DemoNetFormatPath(out512, "%sdiagunit/vechile%s/unit%s/", m_pMgr->GetCurUserPath(), v, u);
}

// The report file is copied first: an index record never names a report whose
// file could not be stored.
void CDemoNetWorkerDiag::DoUploadReport(IOLCBNAction* request)
{
    auto* req = static_cast<IOLCBNActionDiagUploadReport*>(request);
    if (!m_pMgr->HasCurUser()) {
        req->SetResult(-7);
        return;
    }
    const tagOLCBNDiagReport_t* report = req->GetReport();
    char folder[512];
    char file[512];
    char list[512];
    char id[33];
    if (report == nullptr || ReportFolder(req->GetVehicleID(), req->GetUnitID(), folder) != 0) {
        req->SetResult(-4);
        return;
    }
    DemoNetUuidStr(&report->reportId, id);
    const char* src = req->GetReportFile();
    // Evaluated from left to right: both paths must fit and a source must be named before the copy
    // starts, so a failure up to there leaves the folder untouched.
    if (DemoNetFormatPath(file, "%s%s.db", folder, id) != 0 || DemoNetFormatPath(list, "%smgr.db", folder) != 0
        || src == nullptr || src[0] == 0 || SysCopyFile(src, file) != 0) {
        req->SetResult(-1);
        return;
    }
    CDemoNetDiagReportDataMgr reports;
    reports.Load(list);
    // One report id has one index record. Uploading the same id again overwrites its file above
    // and replaces its record here instead of adding a second one.
    if (reports.Find(&report->reportId) < 0) {
        reports.AddReport(*report);
    } else {
        reports.UpdateReport(*report);
    }
    // When the index cannot be saved the request fails although the report file is already in
    // place; a repeated upload simply copies it again.
    req->SetResult(reports.Save(list) ? 0 : -1);
}

void CDemoNetWorkerDiag::DoSearchReports(IOLCBNAction* request)
{
    auto* req = static_cast<IOLCBNActionDiagSearchReports*>(request);
    if (!m_pMgr->HasCurUser()) {
        req->SetResult(-7, 0, 0, nullptr);
        return;
    }
    char folder[512];
    char list[512];
    CDemoNetDiagReportDataMgr reports;
    // Missing ids, a path that is too long or an absent index are not errors for a search: the
    // list stays empty and the answer is result 0 without records.
    if (ReportFolder(req->GetVehicleID(), req->GetUnitID(), folder) == 0
        && DemoNetFormatPath(list, "%smgr.db", folder) == 0) {
        reports.Load(list);
    }
    std::vector<tagOLCBNDiagReport_t> page;
    int total = 0;
    // A negative count means no limit to the record list, so it is turned into 0 here and a
    // request cannot fetch everything that way.
    int count = req->GetCount() < 0 ? 0 : req->GetCount();
    reports.Search(req->GetOffset(), count, req->GetStartTime(), req->GetEndTime(), page, &total);
    // The page is a local vector, so the pointer passed on is valid only until this method
    // returns.
    req->SetResult(0, total, static_cast<int>(page.size()), page.empty() ? nullptr : page.data());
}

void CDemoNetWorkerDiag::DoDownloadReport(IOLCBNAction* request)
{
    auto* req = static_cast<IOLCBNActionDiagDownloadReport*>(request);
    if (!m_pMgr->HasCurUser()) {
        req->SetResult(-7);
        return;
    }
    char folder[512];
    char file[512];
    char id[33];
    // A missing id is answered with -17, like a path that does not fit, while the upload uses -4
    // for missing ids.
    if (req->GetReportID() == nullptr || ReportFolder(req->GetVehicleID(), req->GetUnitID(), folder) != 0) {
        req->SetResult(-17);
        return;
    }
    DemoNetUuidStr(req->GetReportID(), id);
    if (DemoNetFormatPath(file, "%s%s.db", folder, id) != 0) {
        req->SetResult(-17);
        return;
    }
    // The index is not consulted: the file is found by its name alone, and the result of the copy
    // becomes the answer.
    req->SetResult(DemoNetCopyOut(file, req->GetDstFile()));
}
