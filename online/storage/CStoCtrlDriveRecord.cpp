/*
 * Serves the last drive sample and the last tour search from two separate caches, taking m_hMutex
 * around each cache access. Sample calls are handed to m_sample, which works with the three path
 * builders it was given. Tour getters call UseTours under the lock and then read m_tours, while
 * SetSearchTourRet hands m_tours a complete new result with a callback that fills one item at a
 * time. Tour records and tour file paths come out through separate getters.
 */
#include "online/storage/CStoCtrlDriveRecord.h"

#include <cstring>

#include "online/storage/StoPaths.h"

// m_sample takes the caller's pointer, not m_szUserPath, which is still unfilled while the members
// are being built. The copy is kept for the tour paths, which are built anew on each use.
CStoCtrlDriveRecord::CStoCtrlDriveRecord(const char* userPath)
    : m_hMutex(SysCreateMutex()),
      m_sample(userPath, BuildDRDownloadDirPath, BuildDRDownloadSampleFilePath, BuildDRDownloadMgrFilePath)
{
    std::memset(m_szUserPath, 0, sizeof(m_szUserPath));
    if (userPath != nullptr) {
        SysStrCpy(m_szUserPath, SYS_MAX_PATH, userPath);
    }
}

CStoCtrlDriveRecord::~CStoCtrlDriveRecord()
{
    SysCloseMutex(m_hMutex);
}

void CStoCtrlDriveRecord::SetSearchSampleRet(const _taguuid_t* vehicle, int beginTime, int endTime, int timeSpan, int searchTime,
                                    const char* srcFile)
{
    CSysAutoLock lock(m_hMutex);
    m_sample.SetSearchSampleRet(vehicle, beginTime, endTime, timeSpan, searchTime, srcFile);
}

int CStoCtrlDriveRecord::HasSearchSampleRet()
{
    CSysAutoLock lock(m_hMutex);
    return m_sample.HasSearchSampleRet();
}

const _taguuid_t* CStoCtrlDriveRecord::GetSearchSampleVehicle()
{
    CSysAutoLock lock(m_hMutex);
    return m_sample.GetSearchSampleVehicle();
}

int CStoCtrlDriveRecord::GetSearchSampleBeginTime()
{
    CSysAutoLock lock(m_hMutex);
    return m_sample.GetSearchSampleBeginTime();
}

int CStoCtrlDriveRecord::GetSearchSampleEndTime()
{
    CSysAutoLock lock(m_hMutex);
    return m_sample.GetSearchSampleEndTime();
}

int CStoCtrlDriveRecord::GetSearchSampleTimeSpan()
{
    CSysAutoLock lock(m_hMutex);
    return m_sample.GetSearchSampleTimeSpan();
}

const char* CStoCtrlDriveRecord::GetSearchSampleFile()
{
    CSysAutoLock lock(m_hMutex);
    return m_sample.GetSearchSampleFile();
}

int CStoCtrlDriveRecord::GetSearchSampleTime()
{
    CSysAutoLock lock(m_hMutex);
    return m_sample.GetSearchSampleTime();
}

// Runs with m_hMutex held, before the tour results are read. The search file and the tour folder
// have their own builders and fail separately: without the folder the search file is still offered
// to Use, and the item callback passes a null folder.
void CStoCtrlDriveRecord::UseTours()
{
    char file[SYS_MAX_PATH];
    char dir[SYS_MAX_PATH];
    const bool dirOk = BuildTourSearchDirPath(m_szUserPath, dir) == 0;
    m_tours.Use(BuildTourSearchFilePath(m_szUserPath, file) == 0 ? file : nullptr, [&](tagStoSearchTourItem_t& item) {
        StoRebuildItemFile(dirOk ? dir : nullptr, "%s.tour", &item.tour.tourId, item.tourPath);
    });
}

void CStoCtrlDriveRecord::SetSearchTourRet(const _taguuid_t* vehicle, int beginTime, int endTime, int searchTime,
                                           int count, const tagOLCBNTourInfo_t* tours, const char* const* tourPaths)
{
    CSysAutoLock lock(m_hMutex);
    char dir[SYS_MAX_PATH];
    char file[SYS_MAX_PATH];
    bool dirOk = BuildTourSearchDirPath(m_szUserPath, dir) == 0;
    bool fileOk = BuildTourSearchFilePath(m_szUserPath, file) == 0;
    tagStoSearchTourParam_t param{};
    if (vehicle != nullptr) {
        param.vehicleId = *vehicle;
    }
    param.beginTime = beginTime;
    param.endTime = endTime;
    // Clamping keeps the callback away from a null array: count 3 with null tours goes to Store as
    // 0, an empty result for this vehicle and period.
    if (tours == nullptr || count < 0) {
        count = 0;
    }
    m_tours.Store(dirOk ? dir : nullptr, fileOk ? file : nullptr, param, searchTime, count,
                  [&](int i, tagStoSearchTourItem_t& item, const char* d) {
                      // The record is copied whole into the cache item, so the item does not point
                      // back into the caller's array.
                      std::memcpy(&item.tour, &tours[i], sizeof(item.tour));
                      StoCopyItemFile(d, "%s.tour", &tours[i].tourId, tourPaths != nullptr ? tourPaths[i] : nullptr,
                                      item.tourPath);
                  });
}

int CStoCtrlDriveRecord::HasSearchTourRet()
{
    CSysAutoLock lock(m_hMutex);
    UseTours();
    return m_tours.HasRet();
}

const _taguuid_t* CStoCtrlDriveRecord::GetSearchTourVehicle()
{
    CSysAutoLock lock(m_hMutex);
    UseTours();
    return &m_tours.GetParam().vehicleId;
}

int CStoCtrlDriveRecord::GetSearchTourBeginTime()
{
    CSysAutoLock lock(m_hMutex);
    UseTours();
    return m_tours.GetParam().beginTime;
}

int CStoCtrlDriveRecord::GetSearchTourEndTime()
{
    CSysAutoLock lock(m_hMutex);
    UseTours();
    return m_tours.GetParam().endTime;
}

int CStoCtrlDriveRecord::GetSearchTourCnt()
{
    CSysAutoLock lock(m_hMutex);
    UseTours();
    return m_tours.Count();
}

// Gives only the tour record; its path comes from GetSearchTourFileAt with the same index. The
// null test must come first, because an index without an item has no tour field to point at.
const tagOLCBNTourInfo_t* CStoCtrlDriveRecord::GetSearchTourAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    UseTours();
    const tagStoSearchTourItem_t* item = m_tours.At(index);
    return item != nullptr ? &item->tour : nullptr;
}

const char* CStoCtrlDriveRecord::GetSearchTourFileAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    UseTours();
    const tagStoSearchTourItem_t* item = m_tours.At(index);
    return item != nullptr ? item->tourPath : nullptr;
}

const char* CStoCtrlDriveRecord::GetSearchTourFileById(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    UseTours();
    const tagStoSearchTourItem_t* item = m_tours.ById(id);
    return item != nullptr ? item->tourPath : nullptr;
}

int CStoCtrlDriveRecord::HasSearchTourFileAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    UseTours();
    const tagStoSearchTourItem_t* item = m_tours.At(index);
    return item != nullptr && item->tourPath[0] != 0 ? 1 : 0;
}

// Looks the tour up by id instead of position; a missing tour and a tour with an empty path both
// give 0.
int CStoCtrlDriveRecord::HasSearchTourFileById(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    UseTours();
    const tagStoSearchTourItem_t* item = m_tours.ById(id);
    return item != nullptr && item->tourPath[0] != 0 ? 1 : 0;
}

int CStoCtrlDriveRecord::GetSearchTourTime()
{
    CSysAutoLock lock(m_hMutex);
    UseTours();
    return m_tours.GetSearchTime();
}

void CStoCtrlDriveRecord::Tick()
{
    CSysAutoLock lock(m_hMutex);
    m_sample.Tick();
    m_tours.Tick();
}

void CStoCtrlDriveRecord::Pause() {}

void CStoCtrlDriveRecord::Resume() {}

int CStoCtrlDriveRecord::IsSampleLoaded()
{
    CSysAutoLock lock(m_hMutex);
    return m_sample.IsLoaded();
}

// Reads the state without UseTours, so asking does not itself bring the tour cache into use.
int CStoCtrlDriveRecord::IsTourSearchLoaded()
{
    CSysAutoLock lock(m_hMutex);
    return m_tours.IsLoaded();
}
