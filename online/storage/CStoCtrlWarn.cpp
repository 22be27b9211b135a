/*
 * Answers for the last search out of m_cache, under one mutex. Each getter first calls Use, which
 * hands the cache its file and the step that rebuilds item paths, and then reads. SetSearchUnitRet
 * stores a new result and copies its unit files. Items and paths are returned as pointers into the
 * cache, so they last no longer than its content.
 */
#include "online/storage/CStoCtrlWarn.h"

#include <cstring>

#include "online/storage/StoPaths.h"

CStoCtrlWarn::CStoCtrlWarn(const char* userPath) : m_hMutex(SysCreateMutex())
{
    std::memset(m_szUserPath, 0, sizeof(m_szUserPath));
    if (userPath != nullptr) {
        SysStrCpy(m_szUserPath, SYS_MAX_PATH, userPath);
    }
}

CStoCtrlWarn::~CStoCtrlWarn()
{
    SysCloseMutex(m_hMutex);
}

// The caller must hold the mutex. A path that cannot be built is passed on as null.
void CStoCtrlWarn::Use()
{
    char file[SYS_MAX_PATH];
    char dir[SYS_MAX_PATH];
    const bool dirOk = BuildWarnSearchDirPath(m_szUserPath, dir) == 0;
    m_cache.Use(BuildWarnSearchFilePath(m_szUserPath, file) == 0 ? file : nullptr,
                [&](tagStoSearchWarnUnitItem_t& item) {
                    // The path is made again from the unit id and the present account folder, so
                    // the result does not depend on where the folder was when the file was
                    // written.
                    StoRebuildItemFile(dirOk ? dir : nullptr, "%s.unit", &item.unit.unitId, item.unitPath);
                });
}

void CStoCtrlWarn::SetSearchUnitRet(int sortKind, int searchTime, int count, const tagOLCBNUnitIdx_t* units,
                                    const char* const* unitPaths)
{
    CSysAutoLock lock(m_hMutex);
    char dir[SYS_MAX_PATH];
    char file[SYS_MAX_PATH];
    bool dirOk = BuildWarnSearchDirPath(m_szUserPath, dir) == 0;
    bool fileOk = BuildWarnSearchFilePath(m_szUserPath, file) == 0;
    tagStoSearchUnitParam_t param{};
    param.sortKind = sortKind;
    // A missing array or negative count is stored as a search with no results, so units is not
    // read at all.
    if (units == nullptr || count < 0) {
        count = 0;
    }
    m_cache.Store(dirOk ? dir : nullptr, fileOk ? file : nullptr, param, searchTime, count,
                  [&](int i, tagStoSearchWarnUnitItem_t& item, const char* d) {
                      std::memcpy(&item.unit, &units[i], sizeof(item.unit));
                      // A null path array means the search came without files.
                      StoCopyItemFile(d, "%s.unit", &units[i].unitId, unitPaths != nullptr ? unitPaths[i] : nullptr,
                                      item.unitPath);
                  });
}

int CStoCtrlWarn::HasSearchUnitRet()
{
    CSysAutoLock lock(m_hMutex);
    Use();
    return m_cache.HasRet();
}

int CStoCtrlWarn::GetSearchUnitSortKind()
{
    CSysAutoLock lock(m_hMutex);
    Use();
    return m_cache.GetParam().sortKind;
}

int CStoCtrlWarn::GetSearchUnitCnt()
{
    CSysAutoLock lock(m_hMutex);
    Use();
    return m_cache.Count();
}

const tagStoSearchWarnUnitItem_t* CStoCtrlWarn::GetSearchUnitAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    Use();
    return m_cache.At(index);
}

// Null means there is no such item. An item whose file was not kept gives an empty string instead,
// which is why HasSearchUnitFileAt also tests the first character.
const char* CStoCtrlWarn::GetSearchUnitFileAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    Use();
    const tagStoSearchWarnUnitItem_t* item = m_cache.At(index);
    return item != nullptr ? item->unitPath : nullptr;
}

const char* CStoCtrlWarn::GetSearchUnitFileById(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    Use();
    const tagStoSearchWarnUnitItem_t* item = m_cache.ById(id);
    return item != nullptr ? item->unitPath : nullptr;
}

int CStoCtrlWarn::HasSearchUnitFileAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    Use();
    const tagStoSearchWarnUnitItem_t* item = m_cache.At(index);
    return item != nullptr && item->unitPath[0] != 0 ? 1 : 0;
}

int CStoCtrlWarn::HasSearchUnitFileById(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    Use();
    const tagStoSearchWarnUnitItem_t* item = m_cache.ById(id);
    return item != nullptr && item->unitPath[0] != 0 ? 1 : 0;
}

int CStoCtrlWarn::GetSearchUnitTime()
{
    CSysAutoLock lock(m_hMutex);
    Use();
    return m_cache.GetSearchTime();
}

void CStoCtrlWarn::Tick()
{
    CSysAutoLock lock(m_hMutex);
    m_cache.Tick();
}

void CStoCtrlWarn::Pause() {}

void CStoCtrlWarn::Resume() {}
