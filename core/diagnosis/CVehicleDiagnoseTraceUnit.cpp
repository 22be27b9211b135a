#include "core/diagnosis/CVehicleDiagnoseTraceUnit.h"

#include <cstring>
#include <set>
#include <string>

#include "core/diagnosis/CVDTUnitWatcher.h"
#include "core/diagnosis/CVDURMIBDBaseInfo.h"
#include "core/diagnosis/CVDUnitReportMgrInfo.h"
#include "core/diagnosis/CVehicleDiagnoseTraceReport.h"
#include "core/diagnosis/IDiagnoseTraceUnit.h"
#include "core/foundation/CGlobalSetting.h"
#include "core/foundation/CToolBox.h"
#include "core/link/CVehicleToolBox.h"
#include "systemlib/system/CSysAutoLock.h"

namespace Obd2Core {

namespace {

constexpr int kDefaultKeepDays = 240;
constexpr int kMaxKeepDays = 360;

bool FileExists(const char* path)
{
    FILE* f = SysFOpen(path, "rb");
    if (f == nullptr) {
        return false;
    }
    SysFClose(f);
    return true;
}

struct UuidLess {
    bool operator()(const _taguuid_t& a, const _taguuid_t& b) const { return std::memcmp(&a, &b, sizeof(a)) < 0; }
};

} // namespace

CVehicleDiagnoseTraceUnit::CVehicleDiagnoseTraceUnit(CVehicleToolBox* toolBox, IDiagnoseTraceUnit* unit)
    : m_pToolBox(toolBox), m_pUnit(unit), m_hMutex(SysCreateMutex()), m_pList(new CVDUnitReportMgrInfo()),
      m_nChanged(0), m_uiLastSave(0), m_nListTrusted(1), m_pWatcher(nullptr)
{
    std::memset(&m_unitUuid, 0, sizeof(m_unitUuid));
    if (m_pUnit != nullptr) {
        m_pUnit->AddRef();
        m_pUnit->GetUuid(&m_unitUuid);
    }
    m_pWatcher = new CVDTUnitWatcher(toolBox, unit, m_pList);
    char path[SYS_MAX_PATH] = {};
    ListPath(path);
    if (ReadReportList(path, *m_pList) != 0) {
        // A list that exists but cannot be read must not let the report
        // files it names be taken for orphans.
        std::string sto = std::string(path) + ".sto";
        m_nListTrusted = FileExists(path) || FileExists(sto.c_str()) ? 0 : 1;
    }
}

CVehicleDiagnoseTraceUnit::~CVehicleDiagnoseTraceUnit()
{
    SaveReportList(1);
    if (m_nListTrusted != 0) {
        DeleteOrphanReportFiles();
    }
    delete m_pWatcher;
    if (m_pUnit != nullptr) {
        m_pUnit->Release();
    }
    delete m_pList;
    for (tagCached_t& c : m_cache) {
        c.report->Release();
    }
    SysCloseMutex(m_hMutex);
}

void CVehicleDiagnoseTraceUnit::ListPath(char* path512) const
{
    SysMakeUuidPath(m_pToolBox != nullptr ? m_pToolBox->GetVehicleDir() : "", "diag/t_reports/%s/mgr.db", &m_unitUuid,
                    path512);
}

void CVehicleDiagnoseTraceUnit::ReportFilePath(const _taguuid_t& report, char* path512) const
{
    CVehicleDiagnoseTraceReport::MakeFilePath(m_pToolBox != nullptr ? m_pToolBox->GetVehicleDir() : "", m_unitUuid,
                                             report, path512);
}

int CVehicleDiagnoseTraceUnit::GetUnitUuid(_taguuid_t* out)
{
    if (out == nullptr) return -4;
    *out = m_unitUuid;
    return 0;
}

int CVehicleDiagnoseTraceUnit::GetUnitKind()
{
    int kind = 0;
    if (m_pUnit != nullptr) m_pUnit->GetKind(&kind);
    return kind;
}

int CVehicleDiagnoseTraceUnit::GetReportCount()
{
    CSysAutoLock lock(m_hMutex);
    return m_pList->GetCount();
}

int CVehicleDiagnoseTraceUnit::GetReportCountInTimeSpan(int begin, int end, int* firstIdx)
{
    CSysAutoLock lock(m_hMutex);
    return m_pList->GetCountInTimeSpan(begin, end, firstIdx);
}

int CVehicleDiagnoseTraceUnit::GetReportInfoByIdx(int idx, tagDiagnoseReportInfo_t* out)
{
    CSysAutoLock lock(m_hMutex);
    return m_pList->GetInfoByIdx(idx, out);
}

int CVehicleDiagnoseTraceUnit::GetReportInfoById(const _taguuid_t& report, tagDiagnoseReportInfo_t* out)
{
    CSysAutoLock lock(m_hMutex);
    return m_pList->GetInfoById(report, out);
}

int CVehicleDiagnoseTraceUnit::FindCached(const _taguuid_t& report) const
{
    for (size_t i = 0; i < m_cache.size(); ++i) {
        if (std::memcmp(&m_cache[i].uuid, &report, sizeof(report)) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CVehicleDiagnoseTraceUnit::Uncache(const _taguuid_t& report)
{
    int i = FindCached(report);
    if (i >= 0) {
        CVehicleDiagnoseTraceReport* r = m_cache[static_cast<size_t>(i)].report;
        m_cache.erase(m_cache.begin() + i);
        r->Release();
    }
}

int CVehicleDiagnoseTraceUnit::OpenReport(const _taguuid_t& report, int cache, CVehicleDiagnoseTraceReport** out)
{
    int i = FindCached(report);
    if (i >= 0) {
        tagCached_t& c = m_cache[static_cast<size_t>(i)];
        c.lastUse = SysGetTickCount();
        c.report->AddRef();
        *out = c.report;
        return 0;
    }
    CVehicleDiagnoseTraceReport* r = new CVehicleDiagnoseTraceReport(m_pToolBox, nullptr);
    int result = r->OpenFromFile(m_unitUuid, report);
    if (result != 0) {
        r->Release();
        return result;
    }
    if (cache != 0) {
        r->AddRef();
        m_cache.push_back({r, report, SysGetTickCount()});
    }
    *out = r;
    return 0;
}

int CVehicleDiagnoseTraceUnit::GetReportByIdx(int idx, IVehicleDiagnoseReport** out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    CVDUnitReportMgrInfo::tagReportRecord_t rec;
    if (m_pList->GetRecord(idx, &rec) != 0) return -4;
    CVehicleDiagnoseTraceReport* r = nullptr;
    int result = OpenReport(rec.stReportUuid, 1, &r);
    if (result == 0) *out = r;
    return result;
}

int CVehicleDiagnoseTraceUnit::GetReportById(const _taguuid_t& report, IVehicleDiagnoseReport** out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_pList->IsHasRecord(report) == 0) return -17;
    CVehicleDiagnoseTraceReport* r = nullptr;
    int result = OpenReport(report, 1, &r);
    if (result == 0) *out = r;
    return result;
}

int CVehicleDiagnoseTraceUnit::IsHasReport(const _taguuid_t& report)
{
    CSysAutoLock lock(m_hMutex);
    return m_pList->IsHasRecord(report) != 0 ? 1 : 0;
}

int CVehicleDiagnoseTraceUnit::GetUnsupportedItems(int* ids, int* inOutCount)
{
    CSysAutoLock lock(m_hMutex);
    return m_pWatcher->GetUnsupportedItems(ids, inOutCount);
}

int CVehicleDiagnoseTraceUnit::GetSupportFlags(int* condOk, int* allItems, int* anyItem)
{
    CSysAutoLock lock(m_hMutex);
    m_pWatcher->GetSupportFlags(condOk, allItems, anyItem);
    return 0;
}

int CVehicleDiagnoseTraceUnit::GetUploadReportInfos(CDiagnoseReportInfoList& infos)
{
    CSysAutoLock lock(m_hMutex);
    return m_pList->GetUploadInfos(infos);
}

int CVehicleDiagnoseTraceUnit::SetReportUploaded(const _taguuid_t& report)
{
    CSysAutoLock lock(m_hMutex);
    int result = m_pList->SetUploaded(report);
    if (result == 0) {
        m_nChanged = 1;
        SaveReportList(1);
    }
    return result;
}

int CVehicleDiagnoseTraceUnit::Start()
{
    CSysAutoLock lock(m_hMutex);
    return m_pWatcher->Start() == 1 ? 0 : -1;
}

int CVehicleDiagnoseTraceUnit::Stop()
{
    CSysAutoLock lock(m_hMutex);
    m_pWatcher->Reset();
    return 0;
}

int CVehicleDiagnoseTraceUnit::End(_taguuid_t* report)
{
    if (report != nullptr) std::memset(report, 0, sizeof(*report));
    CSysAutoLock lock(m_hMutex);
    CVehicleDiagnoseTraceReport* kept = nullptr;
    if (m_pWatcher->End(&kept) != 1 || kept == nullptr) return 0;
    _taguuid_t id{};
    kept->GetReportUuid(&id);
    AddReport(kept);
    if (report != nullptr) *report = id;
    // Saved at once: a list saved later could miss the report if the runner
    // went first, and its file would then be taken for an orphan.
    SaveReportList(1);
    return 1;
}

void CVehicleDiagnoseTraceUnit::AddReport(CVehicleDiagnoseTraceReport* report)
{
    CVDUnitReportMgrInfo::tagReportRecord_t rec;
    std::memset(&rec, 0, sizeof(rec));
    report->GetReportUuid(&rec.stReportUuid);
    rec.uiFlags = CVDUnitReportMgrInfo::kFlagWaitUpload | CVDUnitReportMgrInfo::kFlagOK;
    int begin = 0;
    int spent = 0;
    report->GetBeginTime(&begin);
    report->GetSpendMilliSecond(&spent);
    rec.iBeginTime = begin;
    rec.iDuration = spent;
    report->GetTitle(rec.szTitle);
    m_pList->AddRecord(rec);
    m_cache.push_back({report, rec.stReportUuid, SysGetTickCount()});
    m_nChanged = 1;
}

int CVehicleDiagnoseTraceUnit::SaveReportList(int force)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nChanged == 0) return 0;
    const uint32_t now = SysGetTickCount();
    if (force == 0 && SysTickDiff(now, m_uiLastSave) < kSaveSpacingMs) return 0;
    char path[SYS_MAX_PATH] = {};
    ListPath(path);
    m_uiLastSave = now;
    if (WriteReportList(path, *m_pList) != 0) {
        // Kept changed so that the next save tries again; the files of the
        // reports that only memory lists are no orphans.
        m_nListTrusted = 0;
        return -1;
    }
    m_nChanged = 0;
    m_nListTrusted = 1;
    return 0;
}

void CVehicleDiagnoseTraceUnit::DeleteReportFile(const _taguuid_t& report)
{
    char path[SYS_MAX_PATH] = {};
    ReportFilePath(report, path);
    if (path[0] != 0) SysSafeFileDelete(path);
}

void CVehicleDiagnoseTraceUnit::DeleteOrphanReportFiles()
{
    char dir[SYS_MAX_PATH] = {};
    SysMakeUuidPath(m_pToolBox != nullptr ? m_pToolBox->GetVehicleDir() : "", "diag/t_reports/%s/", &m_unitUuid, dir);
    if (dir[0] == 0) return;
    std::set<_taguuid_t, UuidLess> found;
    _tagSysFindData_t data;
    sysHandle h = SysFindFirst(dir, &data);
    if (h == nullptr) return;
    do {
        if (data.dirFlag == 0 && SysIsUuidStr(data.name) != 0) {
            char text[33] = {};
            std::memcpy(text, data.name, 32);
            _taguuid_t id;
            if (SysStrToUuid(text, &id) == 0) found.insert(id);
        }
    } while (SysFindNext(h, &data) == 0);
    SysFindClose(h);
    for (const _taguuid_t& id : found) {
        if (m_pList->IsHasRecord(id) == 0) DeleteReportFile(id);
    }
}

void CVehicleDiagnoseTraceUnit::PruneReports()
{
    int days = kDefaultKeepDays;
    CToolBox* core = m_pToolBox != nullptr ? m_pToolBox->GetCoreTools() : nullptr;
    if (core != nullptr && core->GetGlobalSetting() != nullptr) days = core->GetGlobalSetting()->GetKeepDays();
    if (days <= 0) days = kDefaultKeepDays;
    if (days > kMaxKeepDays) days = kMaxKeepDays;
    const int64_t limit = static_cast<int64_t>(SysGetTime()) - static_cast<int64_t>(days) * 86400;
    CVDUnitReportMgrInfo::tagReportRecord_t rec;
    while (m_pList->GetCount() > 0 && m_pList->GetRecord(0, &rec) == 0 && rec.iBeginTime < limit) {
        m_pList->RemoveRecord(0);
        m_nChanged = 1;
        Uncache(rec.stReportUuid);
        DeleteReportFile(rec.stReportUuid);
    }
    SaveReportList(0);
}

void CVehicleDiagnoseTraceUnit::DropIdleReports()
{
    const uint32_t now = SysGetTickCount();
    for (size_t i = m_cache.size(); i-- > 0;) {
        tagCached_t& c = m_cache[i];
        if (c.report->GetRefCount() == 1 && SysTickDiff(now, c.lastUse) > kIdleReportMs) {
            CVehicleDiagnoseTraceReport* r = c.report;
            m_cache.erase(m_cache.begin() + static_cast<long>(i));
            r->Release();
        }
    }
}

int CVehicleDiagnoseTraceUnit::Step()
{
    CSysAutoLock lock(m_hMutex);
    PruneReports();
    DropIdleReports();
    if (m_pList->ApplyTitles() != 0) {
        m_nChanged = 1;
        SaveReportList(1);
    }
    const int code = m_pWatcher->Step();
    const int state = m_pWatcher->GetState();
    if (state == CVDTUnitWatcher::kFailed) {
        m_pWatcher->Reset();
    } else if (state == CVDTUnitWatcher::kFinished) {
        CVehicleDiagnoseTraceReport* report = nullptr;
        m_pWatcher->TakeReport(&report);
        if (report != nullptr) {
            AddReport(report);
            SaveReportList(1);
        }
    }
    return code;
}

int CVehicleDiagnoseTraceUnit::GetRequests(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second)
{
    CSysAutoLock lock(m_hMutex);
    m_pWatcher->GetRequests(first, second);
    return 0;
}

int CVehicleDiagnoseTraceUnit::IsRunning()
{
    CSysAutoLock lock(m_hMutex);
    return m_pWatcher->GetState() != CVDTUnitWatcher::kIdle ? 1 : 0;
}

int CVehicleDiagnoseTraceUnit::IsChecking()
{
    return IsRunning();
}

int CVehicleDiagnoseTraceUnit::GetCurReport(IVehicleDiagnoseReport** out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    CVehicleDiagnoseTraceReport* r = nullptr;
    m_pWatcher->GetCurReport(&r);
    if (r == nullptr) return -17;
    *out = r;
    return 0;
}

int CVehicleDiagnoseTraceUnit::PackReport(const _taguuid_t& report, tagDataPack_t* pack)
{
    if (pack == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    CVehicleDiagnoseTraceReport* r = nullptr;
    int result = OpenReport(report, 0, &r);
    if (result != 0) return result;
    int size = r->CalcPackSize();
    std::vector<uint8_t> buf(static_cast<size_t>(size > 0 ? size : 1));
    result = r->Pack(buf.data(), &size);
    if (result == 0) result = PackDataPack(buf.data(), size, pack);
    r->Release();
    return result;
}

int CVehicleDiagnoseTraceUnit::CreateReportFromPack(const tagDataPack_t* pack, IVehicleDiagnoseReport** out)
{
    if (pack == nullptr || out == nullptr) return -4;
    uint8_t* data = nullptr;
    int size = 0;
    int result = UnpackDataPack(pack, &data, &size);
    if (result != 0) return result;
    CVehicleDiagnoseTraceReport* r = new CVehicleDiagnoseTraceReport(m_pToolBox, nullptr);
    result = r->OpenFromBuffer(data, size);
    delete[] data;
    if (result != 0) {
        r->Release();
        return result;
    }
    *out = r;
    return 0;
}

int CVehicleDiagnoseTraceUnit::IsInstantRun()
{
    return 1;
}

} // namespace Obd2Core
