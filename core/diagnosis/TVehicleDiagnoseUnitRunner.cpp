/*
 * Keeps the stored reports of one diagnosis unit: a list in memory backed by a file, and the
 * report files that list names. The constructor reads the list, or rebuilds it from the report
 * files when it is damaged; after that, lookups go through the list and OpenReport, which shares
 * opened reports through a reference-counted cache. Changes set m_nChanged and reach the disk
 * through SaveReportList, either at once or spaced out by StepUpkeep. The damaged, trusted and
 * rebuilt flags together decide whether the list may be written and whether the destructor may
 * delete files the list does not name.
 */
#include "core/diagnosis/TVehicleDiagnoseUnitRunner.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "core/diagnosis/CVDMUnitWatcher.h"
#include "core/diagnosis/CVDTUnitWatcher.h"
#include "core/diagnosis/CVDURMIBDBaseInfo.h"
#include "core/diagnosis/CVDUnitReportMgrInfo.h"
#include "core/diagnosis/CVehicleDiagnoseModeReport.h"
#include "core/diagnosis/CVehicleDiagnoseTraceReport.h"
#include "core/diagnosis/DiagnoseReportRecord.h"
#include "core/diagnosis/IDiagnoseModeUnit.h"
#include "core/diagnosis/IDiagnoseTraceUnit.h"
#include "core/foundation/CGlobalSetting.h"
#include "core/foundation/CToolBox.h"
#include "core/link/CVehicleToolBox.h"
#include "systemlib/system/CSysAutoLock.h"
#include "systemlib/system/SysSafeRead.h"

namespace Obd2Core {

namespace {

// Days a report is kept when there is no setting or it is not positive; larger settings are cut to
// the maximum below.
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

// Plain byte order, which carries no meaning of its own; it only lets a std::set drop duplicate
// ids.
struct UuidLess {
    bool operator()(const _taguuid_t& a, const _taguuid_t& b) const { return std::memcmp(&a, &b, sizeof(a)) < 0; }
};

} // namespace

// The order matters: the unit's id must be known before ListPath can build the path, and the
// watcher is given the list, so the list exists first. The unit gets a reference of its own here,
// released in the destructor.
template <class TIface, class TReport, class TUnit, class TWatcher>
TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::TVehicleDiagnoseUnitRunner(CVehicleToolBox* toolBox, TUnit* unit, const char* reportsDir)
    : m_pUnit(unit), m_hMutex(SysCreateMutex()), m_pList(new CVDUnitReportMgrInfo()), m_nChanged(0), m_pWatcher(nullptr),
      m_pToolBox(toolBox), m_pReportsDir(reportsDir), m_uiLastSave(0), m_nListTrusted(1)
{
    std::memset(&m_unitUuid, 0, sizeof(m_unitUuid));
    if (m_pUnit != nullptr) {
        m_pUnit->AddRef();
        m_pUnit->GetUuid(&m_unitUuid);
    }
    m_pWatcher = new TWatcher(toolBox, unit, m_pList);
    char path[SYS_MAX_PATH] = {};
    ListPath(path);
    const int read = ReadReportList(path, *m_pList);
    if (read != 0) {
        // A list that exists but cannot be read must not let the report
        // files it names be taken for orphans, nor be saved over: the next
        // start would trust whatever this run wrote.
        std::string sto = std::string(path) + ".sto";
        // A failed read with neither the list nor its .sto copy present, and no damage reported,
        // is taken as a unit without a list yet: the empty list stays trusted. In the other cases
        // the list counts as damaged and is rebuilt.
        m_nListTrusted = FileExists(path) || FileExists(sto.c_str()) || BDSReadIsDamaged(read) ? 0 : 1;
        m_nListDamaged = m_nListTrusted == 0 ? 1 : 0;
        if (m_nListDamaged != 0) {
            RebuildReportList(path);
        }
    }
}

// Works in three passes: collect the ids from the file names, open each report to make its record,
// then add the records in order of begin time. Runs from the constructor, before another thread
// can know the object, so it takes no lock of its own.
template <class TIface, class TReport, class TUnit, class TWatcher>
void TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::RebuildReportList(const char* path)
{
    char dir[SYS_MAX_PATH] = {};
    SysMakeUuidPath(m_pToolBox != nullptr ? m_pToolBox->GetVehicleDir() : "", (std::string("diag/") + m_pReportsDir + "/%s/").c_str(), &m_unitUuid, dir);
    // A report file and its backup copy carry the same id, so the set makes sure that the report
    // is opened and listed once.
    std::set<_taguuid_t, UuidLess> names;
    _tagSysFindData_t data;
    std::memset(&data, 0, sizeof(data));
    sysHandle h = dir[0] != 0 ? SysFindFirst(dir, &data) : nullptr;
    if (h != nullptr) {
        do {
            // A report file, or its backup copy alone (the read restores it).
            const std::string name = data.name;
            // 32 id characters plus ".db" make the minimum of 35. The exact compare from position
            // 32 also turns away names with other endings, such as a temporary file next to the
            // report.
            if (data.dirFlag == 0 && name.size() >= 35 && SysIsUuidStr(data.name) != 0 &&
                (name.compare(32, std::string::npos, ".db") == 0 || name.compare(32, std::string::npos, ".db.sto") == 0)) {
                _taguuid_t id;
                if (SysStrToUuid(name.substr(0, 32).c_str(), &id) == 0) names.insert(id);
            }
            std::memset(&data, 0, sizeof(data));
        } while (SysFindNext(h, &data) == 0);
        SysFindClose(h);
    }
    std::vector<CVDUnitReportMgrInfo::tagReportRecord_t> records;
    for (const _taguuid_t& id : names) {
        TReport* report = new TReport(m_pToolBox, nullptr);
        _taguuid_t own{};
        // The id inside the file must match its name. A copy stored under another id would
        // otherwise be listed under a name that does not belong to it.
        if (report->OpenFromFile(m_unitUuid, id) == 0 && report->GetReportUuid(&own) == 0 &&
            std::memcmp(&own, &id, sizeof(id)) == 0) {
            records.push_back(MakeReportRecord(report));
        }
        report->Release();
    }
    // PruneReports looks at the front of the list and stops at the first report young enough to
    // keep, so the oldest has to come first. Reports with equal begin times keep their id order.
    std::stable_sort(records.begin(), records.end(),
                     [](const CVDUnitReportMgrInfo::tagReportRecord_t& a,
                        const CVDUnitReportMgrInfo::tagReportRecord_t& b) { return a.iBeginTime < b.iBeginTime; });
    for (const CVDUnitReportMgrInfo::tagReportRecord_t& rec : records) {
        m_pList->AddRecord(rec);
    }
    // Whether a report was uploaded is lost with the list: each waits for
    // upload again. Files that did not open stay where they are.
    m_nListDamaged = 0;
    // Stays set for the whole run, because report files that failed to open are not in the new
    // list and the destructor's sweep would delete them.
    m_nRebuilt = 1;
    // SaveReportList does nothing for an unchanged list and refuses a damaged one, so both flags
    // have to be set right before the call.
    m_nChanged = 1;
    const int saved = SaveReportList(1);
    SysLog("diagnosis runner: report list %s is damaged; rebuilt from %d report files, %d listed%s\n", path,
           static_cast<int>(names.size()), static_cast<int>(records.size()), saved == 0 ? "" : " (not saved)");
}

// The save comes before the sweep on purpose: if writing fails it clears m_nListTrusted, and the
// files of reports known only in memory are then left alone.
template <class TIface, class TReport, class TUnit, class TWatcher>
TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::~TVehicleDiagnoseUnitRunner()
{
    SaveReportList(1);
    if (m_nListTrusted != 0 && m_nRebuilt == 0) {
        DeleteOrphanReportFiles();
    }
    // The watcher was given the unit and the list, so it goes before either of them is let go.
    delete m_pWatcher;
    if (m_pUnit != nullptr) {
        m_pUnit->Release();
    }
    delete m_pList;
    // Only the cache's references are dropped here; a report that a caller still holds lives on
    // until that caller releases it.
    for (tagCached_t& c : m_cache) {
        c.report->Release();
    }
    SysCloseMutex(m_hMutex);
}

template <class TIface, class TReport, class TUnit, class TWatcher>
void TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::ListPath(char* path512) const
{
    SysMakeUuidPath(m_pToolBox != nullptr ? m_pToolBox->GetVehicleDir() : "", (std::string("diag/") + m_pReportsDir + "/%s/mgr.db").c_str(), &m_unitUuid,
                    path512);
}

template <class TIface, class TReport, class TUnit, class TWatcher>
void TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::ReportFilePath(const _taguuid_t& report, char* path512) const
{
    TReport::MakeFilePath(m_pToolBox != nullptr ? m_pToolBox->GetVehicleDir() : "", m_unitUuid,
                                             report, path512);
}

// Needs no lock, as the id is written only in the constructor.
template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::GetUnitUuid(_taguuid_t* out)
{
    if (out == nullptr) return -4;
    *out = m_unitUuid;
    return 0;
}

// Answers 0 when the runner has no unit.
template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::GetUnitKind()
{
    int kind = 0;
    if (m_pUnit != nullptr) m_pUnit->GetKind(&kind);
    return kind;
}

template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::GetReportCount()
{
    CSysAutoLock lock(m_hMutex);
    return m_pList->GetCount();
}

template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::GetReportCountInTimeSpan(int begin, int end, int* firstIdx)
{
    CSysAutoLock lock(m_hMutex);
    return m_pList->GetCountInTimeSpan(begin, end, firstIdx);
}

template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::GetReportInfoByIdx(int idx, tagDiagnoseReportInfo_t* out)
{
    CSysAutoLock lock(m_hMutex);
    return m_pList->GetInfoByIdx(idx, out);
}

template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::GetReportInfoById(const _taguuid_t& report, tagDiagnoseReportInfo_t* out)
{
    CSysAutoLock lock(m_hMutex);
    return m_pList->GetInfoById(report, out);
}

// Callers hold the mutex, and the index is good only until the cache next changes.
template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::FindCached(const _taguuid_t& report) const
{
    for (size_t i = 0; i < m_cache.size(); ++i) {
        if (std::memcmp(&m_cache[i].uuid, &report, sizeof(report)) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Drops the cache's reference and nothing else, so a caller still using the report is not
// disturbed. An id that is not cached is ignored.
template <class TIface, class TReport, class TUnit, class TWatcher>
void TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::Uncache(const _taguuid_t& report)
{
    int i = FindCached(report);
    if (i >= 0) {
        // Copied out first, because erase shifts the later entries into this slot.
        TReport* r = m_cache[static_cast<size_t>(i)].report;
        m_cache.erase(m_cache.begin() + i);
        r->Release();
    }
}

// On success the caller owns one reference and must release it; on failure *out is not written.
// The list is not consulted, so callers that need a listed report check that themselves. The mutex
// must be held.
template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::OpenReport(const _taguuid_t& report, int cache, TReport** out)
{
    int i = FindCached(report);
    if (i >= 0) {
        tagCached_t& c = m_cache[static_cast<size_t>(i)];
        // Restarts the idle time that DropIdleReports measures.
        c.lastUse = SysGetTickCount();
        c.report->AddRef();
        *out = c.report;
        return 0;
    }
    TReport* r = new TReport(m_pToolBox, nullptr);
    int result = r->OpenFromFile(m_unitUuid, report);
    if (result != 0) {
        r->Release();
        return result;
    }
    if (cache != 0) {
        // The reference from new goes to the caller and this second one belongs to the cache. Once
        // the caller releases, the count is back to 1, which DropIdleReports reads as unused.
        r->AddRef();
        m_cache.push_back({r, report, SysGetTickCount()});
    }
    *out = r;
    return 0;
}

// The index is turned into an id under the same lock that opens the report, so a prune cannot
// shift the list in between.
template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::GetReportByIdx(int idx, IVehicleDiagnoseReport** out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    CVDUnitReportMgrInfo::tagReportRecord_t rec;
    if (m_pList->GetRecord(idx, &rec) != 0) return -4;
    TReport* r = nullptr;
    int result = OpenReport(rec.stReportUuid, 1, &r);
    if (result == 0) *out = r;
    return result;
}

// An id the list does not name gives -17 without touching the disk, even if a file for it exists.
template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::GetReportById(const _taguuid_t& report, IVehicleDiagnoseReport** out)
{
    if (out == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_pList->IsHasRecord(report) == 0) return -17;
    TReport* r = nullptr;
    int result = OpenReport(report, 1, &r);
    if (result == 0) *out = r;
    return result;
}

template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::IsHasReport(const _taguuid_t& report)
{
    CSysAutoLock lock(m_hMutex);
    return m_pList->IsHasRecord(report) != 0 ? 1 : 0;
}

template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::GetUnsupportedItems(int* ids, int* inOutCount)
{
    CSysAutoLock lock(m_hMutex);
    return m_pWatcher->GetUnsupportedItems(ids, inOutCount);
}

template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::GetSupportFlags(int* condOk, int* allItems, int* anyItem)
{
    CSysAutoLock lock(m_hMutex);
    m_pWatcher->GetSupportFlags(condOk, allItems, anyItem);
    return 0;
}

template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::GetUploadReportInfos(CDiagnoseReportInfoList& infos)
{
    CSysAutoLock lock(m_hMutex);
    return m_pList->GetUploadInfos(infos);
}

// Saved at once rather than spaced, so that a restart does not offer the report for upload again.
// The answer is that of the list alone; if the save fails, m_nChanged stays set and a later save
// tries again.
template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::SetReportUploaded(const _taguuid_t& report)
{
    CSysAutoLock lock(m_hMutex);
    int result = m_pList->SetUploaded(report);
    if (result == 0) {
        m_nChanged = 1;
        SaveReportList(1);
    }
    return result;
}

// Resets the watcher only; the list, the cache and the report files stay as they are.
template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::Stop()
{
    CSysAutoLock lock(m_hMutex);
    m_pWatcher->Reset();
    return 0;
}

// Answers 0 also when there is nothing to save or the save is put off, and -1 when the list is
// damaged or cannot be written. Many callers already hold the mutex, which works because it is
// recursive.
template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::SaveReportList(int force)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nChanged == 0) return 0;
    if (m_nListDamaged != 0) return -1;
    const uint32_t now = SysGetTickCount();
    // An unforced save within 60000 ms of the last attempt is put off. With a last save at tick
    // 70000, a call at 100000 returns here with m_nChanged still set, and one at 130000 writes.
    if (force == 0 && SysTickDiff(now, m_uiLastSave) < kSaveSpacingMs) return 0;
    char path[SYS_MAX_PATH] = {};
    ListPath(path);
    // Stamped before writing, so a failing disk is not tried again by every unforced call.
    m_uiLastSave = now;
    // A folder in the list's way is kept aside so that the list can be written.
    if (WriteReportList(path, *m_pList) != 0 &&
        (SysSafeMoveAside(path) == 0 || WriteReportList(path, *m_pList) != 0)) {
        // Kept changed so that the next save tries again; the files of the
        // reports that only memory lists are no orphans.
        m_nListTrusted = 0;
        return -1;
    }
    // File and memory now agree, which also restores the trust an earlier failed write took away.
    m_nChanged = 0;
    m_nListTrusted = 1;
    return 0;
}

template <class TIface, class TReport, class TUnit, class TWatcher>
void TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::DeleteReportFile(const _taguuid_t& report)
{
    char path[SYS_MAX_PATH] = {};
    ReportFilePath(report, path);
    if (path[0] != 0) SysSafeFileDelete(path);
}

// Deletes the files of reports the list does not name. It must run only while the list is trusted:
// with an empty list that merely failed to load, every report of the unit would go.
template <class TIface, class TReport, class TUnit, class TWatcher>
void TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::DeleteOrphanReportFiles()
{
    char dir[SYS_MAX_PATH] = {};
    SysMakeUuidPath(m_pToolBox != nullptr ? m_pToolBox->GetVehicleDir() : "", (std::string("diag/") + m_pReportsDir + "/%s/").c_str(), &m_unitUuid, dir);
    if (dir[0] == 0) return;
    // Ids are gathered first and files deleted after the search is closed, so the folder does not
    // change while it is being walked.
    std::set<_taguuid_t, UuidLess> found;
    _tagSysFindData_t data;
    sysHandle h = SysFindFirst(dir, &data);
    if (h == nullptr) return;
    do {
        // The list file lies in the same folder, but its name is not an id, so it is passed over.
        if (data.dirFlag == 0 && SysIsUuidStr(data.name) != 0) {
            // Room for the 32 id characters and the terminator; the extension is cut off.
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

// Removes expired reports from the list, the cache and the disk together. Runs under the lock that
// StepUpkeep takes.
template <class TIface, class TReport, class TUnit, class TWatcher>
void TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::PruneReports()
{
    int days = kDefaultKeepDays;
    CToolBox* core = m_pToolBox != nullptr ? m_pToolBox->GetCoreTools() : nullptr;
    if (core != nullptr && core->GetGlobalSetting() != nullptr) days = core->GetGlobalSetting()->GetKeepDays();
    // A setting of 0 gives 240 days, and one of 500 gives 360.
    if (days <= 0) days = kDefaultKeepDays;
    if (days > kMaxKeepDays) days = kMaxKeepDays;
    // 240 days are 20736000 seconds before now. A report that began exactly at the limit is kept,
    // because the test below is a strict less-than.
    const int64_t limit = static_cast<int64_t>(SysGetTime()) - static_cast<int64_t>(days) * 86400;
    CVDUnitReportMgrInfo::tagReportRecord_t rec;
    // Record 0 is read anew each round, since removing it moves the next one to the front. The
    // loop ends at the first report that is young enough, without looking further.
    while (m_pList->GetCount() > 0 && m_pList->GetRecord(0, &rec) == 0 && rec.iBeginTime < limit) {
        m_pList->RemoveRecord(0);
        m_nChanged = 1;
        Uncache(rec.stReportUuid);
        DeleteReportFile(rec.stReportUuid);
    }
    // Called even when nothing was pruned, which is how a change put off by the save spacing gets
    // written in the end.
    SaveReportList(0);
}

template <class TIface, class TReport, class TUnit, class TWatcher>
void TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::DropIdleReports()
{
    const uint32_t now = SysGetTickCount();
    // Runs from the back so that an erase moves only entries already visited; an empty cache skips
    // the loop.
    for (size_t i = m_cache.size(); i-- > 0;) {
        tagCached_t& c = m_cache[i];
        // A count of 1 means that only the cache holds the report. One in use stays however long
        // ago it was asked for, as dropping it would make the next request load a second object
        // for the same file.
        if (c.report->GetRefCount() == 1 && SysTickDiff(now, c.lastUse) > kIdleReportMs) {
            TReport* r = c.report;
            m_cache.erase(m_cache.begin() + static_cast<long>(i));
            r->Release();
        }
    }
}

template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::GetRequests(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second)
{
    CSysAutoLock lock(m_hMutex);
    m_pWatcher->GetRequests(first, second);
    return 0;
}

// Counts every watcher state other than idle as running.
template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::IsRunning()
{
    CSysAutoLock lock(m_hMutex);
    return m_pWatcher->GetState() != TWatcher::kIdle ? 1 : 0;
}

template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::IsChecking()
{
    return IsRunning();
}

// Opens without caching, so packing many reports for upload does not fill the cache; a copy
// already cached is used all the same.
template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::PackReport(const _taguuid_t& report, tagDataPack_t* pack)
{
    if (pack == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    TReport* r = nullptr;
    int result = OpenReport(report, 0, &r);
    if (result != 0) return result;
    int size = r->CalcPackSize();
    // At least one byte, so that data() points at real storage even when the size comes out as 0
    // or negative.
    std::vector<uint8_t> buf(static_cast<size_t>(size > 0 ? size : 1));
    result = r->Pack(buf.data(), &size);
    if (result == 0) result = PackDataPack(buf.data(), size, pack);
    r->Release();
    return result;
}

// The new report belongs to the caller and enters neither the list nor the cache. No lock is
// taken, because the runner's shared state is not touched.
template <class TIface, class TReport, class TUnit, class TWatcher>
int TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::CreateReportFromPack(const tagDataPack_t* pack, IVehicleDiagnoseReport** out)
{
    if (pack == nullptr || out == nullptr) return -4;
    uint8_t* data = nullptr;
    int size = 0;
    int result = UnpackDataPack(pack, &data, &size);
    if (result != 0) return result;
    TReport* r = new TReport(m_pToolBox, nullptr);
    result = r->OpenFromBuffer(data, size);
    // The unpacked buffer is this method's to free, and is freed before the result is checked so
    // that both outcomes release it.
    delete[] data;
    if (result != 0) {
        r->Release();
        return result;
    }
    *out = r;
    return 0;
}

// Pruning goes first, so expired reports have left the cache before the idle check walks it.
// Titles newly taken by the list are saved at once, without the spacing.
template <class TIface, class TReport, class TUnit, class TWatcher>
void TVehicleDiagnoseUnitRunner<TIface, TReport, TUnit, TWatcher>::StepUpkeep()
{
    CSysAutoLock lock(m_hMutex);
    PruneReports();
    DropIdleReports();
    if (m_pList->ApplyTitles() != 0) {
        m_nChanged = 1;
        SaveReportList(1);
    }
}

// The member definitions are visible only in this source file, so a runner for another set of
// types needs its own line here or it will not link.
template class TVehicleDiagnoseUnitRunner<IVDUnitProtocolMode, CVehicleDiagnoseModeReport, IDiagnoseModeUnit, CVDMUnitWatcher>;
template class TVehicleDiagnoseUnitRunner<IVDUnitProtocol, CVehicleDiagnoseTraceReport, IDiagnoseTraceUnit, CVDTUnitWatcher>;

} // namespace Obd2Core
