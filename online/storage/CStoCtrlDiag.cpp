/*
 * Answers questions about the last unit search and the last report search by locking m_hMutex and
 * asking the matching cache. Unit calls go straight to m_units, which was given its path builders
 * at construction. The report getters first run UseReports, so that m_reports has its file path
 * and a way to rebuild item paths before it is read. SetSearchReportRet passes a whole new result
 * to m_reports.Store instead, and Tick gives both caches their upkeep.
 */
#include "online/storage/CStoCtrlDiag.h"

#include <cstring>

#include "online/storage/StoPaths.h"

// m_units receives the caller's userPath because m_szUserPath is filled only in the body, after
// the members have been built. A null userPath leaves m_szUserPath an empty string.
CStoCtrlDiag::CStoCtrlDiag(const char* userPath)
    : m_hMutex(SysCreateMutex()), m_units(userPath, BuildDiagSearchDirPath, BuildDiagSearchFilePath)
{
    std::memset(m_szUserPath, 0, sizeof(m_szUserPath));
    if (userPath != nullptr) {
        SysStrCpy(m_szUserPath, SYS_MAX_PATH, userPath);
    }
}

CStoCtrlDiag::~CStoCtrlDiag()
{
    SysCloseMutex(m_hMutex);
}

void CStoCtrlDiag::SetSearchUnitRet(int sortKind, int searchTime, int count, const tagOLCBNUnitIdxWithPic_t* units,
                                    const char* const* picPaths, const char* const* unitPaths)
{
    CSysAutoLock lock(m_hMutex);
    m_units.SetSearchUnitRet(sortKind, searchTime, count, units, picPaths, unitPaths);
}

int CStoCtrlDiag::HasSearchUnitRet()
{
    CSysAutoLock lock(m_hMutex);
    return m_units.HasSearchUnitRet();
}

int CStoCtrlDiag::GetSearchUnitSortKind()
{
    CSysAutoLock lock(m_hMutex);
    return m_units.GetSearchUnitSortKind();
}

int CStoCtrlDiag::GetSearchUnitCnt()
{
    CSysAutoLock lock(m_hMutex);
    return m_units.GetSearchUnitCnt();
}

const tagStoSearchUnitItem_t* CStoCtrlDiag::GetSearchUnitAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    return m_units.GetSearchUnitAt(index);
}

const char* CStoCtrlDiag::GetSearchUnitPicAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    return m_units.GetSearchUnitPicAt(index);
}

const char* CStoCtrlDiag::GetSearchUnitPicById(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    return m_units.GetSearchUnitPicById(id);
}

const char* CStoCtrlDiag::GetSearchUnitFileAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    return m_units.GetSearchUnitFileAt(index);
}

const char* CStoCtrlDiag::GetSearchUnitFileById(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    return m_units.GetSearchUnitFileById(id);
}

int CStoCtrlDiag::HasSearchUnitFileAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    return m_units.HasSearchUnitFileAt(index);
}

int CStoCtrlDiag::HasSearchUnitFileById(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    return m_units.HasSearchUnitFileById(id);
}

int CStoCtrlDiag::GetSearchUnitTime()
{
    CSysAutoLock lock(m_hMutex);
    return m_units.GetSearchUnitTime();
}

// The caller must hold m_hMutex and must call this before reading results from m_reports. The two
// paths are built separately, so a failure of one passes null for that one alone. The callback
// refers to locals of this function, so it may be called only until Use returns.
void CStoCtrlDiag::UseReports()
{
    char file[SYS_MAX_PATH];
    char dir[SYS_MAX_PATH];
    const bool dirOk = BuildDiagReportSearchDirPath(m_szUserPath, dir) == 0;
    m_reports.Use(BuildDiagReportSearchFilePath(m_szUserPath, file) == 0 ? file : nullptr,
                  [&](tagStoSearchReportItem_t& item) {
                      // The name pattern must match the one in SetSearchReportRet, or the rebuilt
                      // path would name a file that was never stored.
                      StoRebuildItemFile(dirOk ? dir : nullptr, "%s.report", &item.report.reportId,
                                         item.reportPath);
                  });
}

void CStoCtrlDiag::SetSearchReportRet(const _taguuid_t* vehicle, const _taguuid_t* unit, int beginTime,
                                      int endTime, int searchTime, int count, const tagOLCBNDiagReport_t* reports,
                                      const char* const* reportPaths)
{
    CSysAutoLock lock(m_hMutex);
    char dir[SYS_MAX_PATH];
    char file[SYS_MAX_PATH];
    bool dirOk = BuildDiagReportSearchDirPath(m_szUserPath, dir) == 0;
    bool fileOk = BuildDiagReportSearchFilePath(m_szUserPath, file) == 0;
    // Cleared first, so a null vehicle or unit leaves a defined id instead of random bytes.
    tagStoSearchReportParam_t param{};
    if (vehicle != nullptr) {
        param.vehicleId = *vehicle;
    }
    if (unit != nullptr) {
        param.unitId = *unit;
    }
    param.beginTime = beginTime;
    param.endTime = endTime;
    // A list that cannot be read is stored as an empty result: count 5 with null reports becomes
    // 0, which leaves the callback no reports[i] to read. The ids and times are still passed on.
    if (reports == nullptr || count < 0) {
        count = 0;
    }
    m_reports.Store(dirOk ? dir : nullptr, fileOk ? file : nullptr, param, searchTime, count,
                    [&](int i, tagStoSearchReportItem_t& item, const char* d) {
                        std::memcpy(&item.report, &reports[i], sizeof(item.report));
                        // A null reportPaths array is allowed and gives each report a null source
                        // path.
                        StoCopyItemFile(d, "%s.report", &reports[i].reportId,
                                        reportPaths != nullptr ? reportPaths[i] : nullptr, item.reportPath);
                    });
}

int CStoCtrlDiag::HasSearchReportRet()
{
    CSysAutoLock lock(m_hMutex);
    UseReports();
    return m_reports.HasRet();
}

// The address is that of a field inside the cached parameters, so it is not null even without a
// stored search; HasSearchReportRet tells the two cases apart.
const _taguuid_t* CStoCtrlDiag::GetSearchReportVehicle()
{
    CSysAutoLock lock(m_hMutex);
    UseReports();
    return &m_reports.GetParam().vehicleId;
}

const _taguuid_t* CStoCtrlDiag::GetSearchReportUnit()
{
    CSysAutoLock lock(m_hMutex);
    UseReports();
    return &m_reports.GetParam().unitId;
}

int CStoCtrlDiag::GetSearchReportBeginTime()
{
    CSysAutoLock lock(m_hMutex);
    UseReports();
    return m_reports.GetParam().beginTime;
}

int CStoCtrlDiag::GetSearchReportEndTime()
{
    CSysAutoLock lock(m_hMutex);
    UseReports();
    return m_reports.GetParam().endTime;
}

int CStoCtrlDiag::GetSearchReportCnt()
{
    CSysAutoLock lock(m_hMutex);
    UseReports();
    return m_reports.Count();
}

int CStoCtrlDiag::GetSearchReportTime()
{
    CSysAutoLock lock(m_hMutex);
    UseReports();
    return m_reports.GetSearchTime();
}

const tagStoSearchReportItem_t* CStoCtrlDiag::GetSearchReportAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    UseReports();
    return m_reports.At(index);
}

// Null means there is no item at this index. An existing item may still give an empty path, which
// HasSearchReportFileAt counts as no file.
const char* CStoCtrlDiag::GetSearchReportFileAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    UseReports();
    const tagStoSearchReportItem_t* item = m_reports.At(index);
    return item != nullptr ? item->reportPath : nullptr;
}

const char* CStoCtrlDiag::GetSearchReportFileById(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    UseReports();
    const tagStoSearchReportItem_t* item = m_reports.ById(id);
    return item != nullptr ? item->reportPath : nullptr;
}

int CStoCtrlDiag::HasSearchReportFileAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    UseReports();
    const tagStoSearchReportItem_t* item = m_reports.At(index);
    return item != nullptr && item->reportPath[0] != 0 ? 1 : 0;
}

int CStoCtrlDiag::HasSearchReportFileById(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    UseReports();
    const tagStoSearchReportItem_t* item = m_reports.ById(id);
    return item != nullptr && item->reportPath[0] != 0 ? 1 : 0;
}

void CStoCtrlDiag::Tick()
{
    CSysAutoLock lock(m_hMutex);
    m_units.Tick();
    m_reports.Tick();
}

void CStoCtrlDiag::Pause() {}

void CStoCtrlDiag::Resume() {}

int CStoCtrlDiag::IsUnitSearchLoaded()
{
    CSysAutoLock lock(m_hMutex);
    return m_units.IsLoaded();
}

// Asks without UseReports, so the check does not itself bring the cache into use and upkeep sees
// its state as it stands.
int CStoCtrlDiag::IsReportSearchLoaded()
{
    CSysAutoLock lock(m_hMutex);
    return m_reports.IsLoaded();
}
