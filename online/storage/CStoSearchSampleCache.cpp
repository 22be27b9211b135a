/*
 * Keeps the last statistics request together with a copy of its downloaded file.
 * SetSearchSampleRet stores the request and copies the file; each getter calls Use first and then
 * reads m_cache. The three path builders given at construction decide where everything lies, so
 * one class can serve several controllers.
 */
#include "online/storage/CStoSearchSampleCache.h"

#include <cstring>

#include "online/storage/StoPaths.h"

CStoSearchSampleCache::CStoSearchSampleCache(const char* userPath, Builder dir, Builder sample, Builder mgr)
    : m_pDir(dir), m_pSample(sample), m_pMgr(mgr)
{
    std::memset(m_szUserPath, 0, sizeof(m_szUserPath));
    if (userPath != nullptr) {
        SysStrCpy(m_szUserPath, SYS_MAX_PATH, userPath);
    }
}

// Has to come before each read of m_cache. A path that cannot be built is passed on as null.
void CStoSearchSampleCache::Use()
{
    char file[SYS_MAX_PATH];
    char sample[SYS_MAX_PATH];
    const bool sampleOk = m_pSample(m_szUserPath, sample) == 0;
    m_cache.Use(m_pMgr(m_szUserPath, file) == 0 ? file : nullptr, [&](tagStoSearchSampleItem_t& item) {
        StoRebuildCachedPath(sampleOk ? sample : nullptr, item.path);
    });
}

void CStoSearchSampleCache::SetSearchSampleRet(const _taguuid_t* vehicle, int beginTime, int endTime, int timeSpan,
                                               int searchTime, const char* srcFile)
{
    char dir[SYS_MAX_PATH];
    char sample[SYS_MAX_PATH];
    char mgr[SYS_MAX_PATH];
    bool dirOk = m_pDir(m_szUserPath, dir) == 0;
    bool sampleOk = m_pSample(m_szUserPath, sample) == 0;
    bool mgrOk = m_pMgr(m_szUserPath, mgr) == 0;
    tagStoSearchSampleParam_t param{};
    // Without a vehicle the id stays all zero, from the initialisation above.
    if (vehicle != nullptr) {
        param.vehicleId = *vehicle;
    }
    param.beginTime = beginTime;
    param.endTime = endTime;
    param.timeSpan = timeSpan;
    // The count is fixed at 1, so the request is stored with its one item even when there is no
    // file to copy. The step uses this method's locals by reference and must run before Store
    // returns.
    m_cache.Store(dirOk ? dir : nullptr, mgrOk ? mgr : nullptr, param, searchTime, 1,
                  [&](int, tagStoSearchSampleItem_t& item, const char*) {
                      // The kept path names a file only once the copy landed.
                      if (dirOk && sampleOk && srcFile != nullptr && srcFile[0] != 0 &&
                          SysCopyFile(srcFile, sample) == 0) {
                          std::memcpy(item.path, sample, sizeof(item.path));
                      }
                  });
}

int CStoSearchSampleCache::HasSearchSampleRet()
{
    Use();
    return m_cache.HasRet();
}

// The pointer leads into the cache's own parameters, so copy the id if it must outlast the next
// stored search.
const _taguuid_t* CStoSearchSampleCache::GetSearchSampleVehicle()
{
    Use();
    return &m_cache.GetParam().vehicleId;
}

int CStoSearchSampleCache::GetSearchSampleBeginTime()
{
    Use();
    return m_cache.GetParam().beginTime;
}

int CStoSearchSampleCache::GetSearchSampleEndTime()
{
    Use();
    return m_cache.GetParam().endTime;
}

int CStoSearchSampleCache::GetSearchSampleTimeSpan()
{
    Use();
    return m_cache.GetParam().timeSpan;
}

const char* CStoSearchSampleCache::GetSearchSampleFile()
{
    Use();
    const tagStoSearchSampleItem_t* item = m_cache.At(0);
    // An item without a kept copy has an empty path, which is answered as null so that callers
    // need just one test.
    return item != nullptr && item->path[0] != 0 ? item->path : nullptr;
}

int CStoSearchSampleCache::GetSearchSampleTime()
{
    Use();
    return m_cache.GetSearchTime();
}

void CStoSearchSampleCache::Tick()
{
    m_cache.Tick();
}
