/*
 * Wraps a generic search cache with what unit results need: a picture and a unit file beside each
 * record, named by the unit's id. SetSearchUnitRet stores a result and copies both files into the
 * account's folder, while the Get and Has methods first run Use(), which hands the cache its file
 * path and a callback that renews an item's two paths. The two builders given at construction
 * choose the folder and the file, so one class serves several kinds of units.
 */
#include "online/storage/CStoSearchUnitCache.h"

#include <cstring>

#include "online/storage/StoPaths.h"

// Both builders are called later without a check, so they must not be null. A null userPath leaves
// an empty string, which builders based on Join in StoPaths.cpp refuse with -1.
CStoSearchUnitCache::CStoSearchUnitCache(const char* userPath, DirBuilder dir, DirBuilder file)
    : m_pDir(dir), m_pFile(file)
{
    std::memset(m_szUserPath, 0, sizeof(m_szUserPath));
    if (userPath != nullptr) {
        SysStrCpy(m_szUserPath, SYS_MAX_PATH, userPath);
    }
}

void CStoSearchUnitCache::Use()
{
    char file[SYS_MAX_PATH];
    char dir[SYS_MAX_PATH];
    const bool dirOk = m_pDir(m_szUserPath, dir) == 0;
    // If the file builder fails, the cache gets a null path. If the folder builder fails,
    // StoRebuildItemFile gets a null folder and clears a filled path field, so the stored text is
    // not handed out.
    m_cache.Use(m_pFile(m_szUserPath, file) == 0 ? file : nullptr, [&](tagStoSearchUnitItem_t& item) {
        StoRebuildItemFile(dirOk ? dir : nullptr, "%s.png", &item.unit.unitId, item.picPath);
        StoRebuildItemFile(dirOk ? dir : nullptr, "%s.unit", &item.unit.unitId, item.unitPath);
    });
}

void CStoSearchUnitCache::SetSearchUnitRet(int sortKind, int searchTime, int count,
                                           const tagOLCBNUnitIdxWithPic_t* units, const char* const* picPaths,
                                           const char* const* unitPaths)
{
    char dir[SYS_MAX_PATH];
    char file[SYS_MAX_PATH];
    bool dirOk = m_pDir(m_szUserPath, dir) == 0;
    bool fileOk = m_pFile(m_szUserPath, file) == 0;
    tagStoSearchUnitParam_t param{};
    param.sortKind = sortKind;
    // The callback below reads units[i], so a null array has to count as an empty result whatever
    // count says.
    if (units == nullptr || count < 0) {
        count = 0;
    }
    m_cache.Store(dirOk ? dir : nullptr, fileOk ? file : nullptr, param, searchTime, count,
                  [&](int i, tagStoSearchUnitItem_t& item, const char* d) {
                      std::memcpy(&item.unit, &units[i], sizeof(item.unit));
                      const _taguuid_t* id = &units[i].unitId;
                      // A null array or entry leaves the path field empty. The result of the copy
                      // is not passed on, so a failed copy shows only as an empty path in the
                      // item.
                      StoCopyItemFile(d, "%s.png", id, picPaths != nullptr ? picPaths[i] : nullptr, item.picPath);
                      StoCopyItemFile(d, "%s.unit", id, unitPaths != nullptr ? unitPaths[i] : nullptr,
                                      item.unitPath);
                  });
}

int CStoSearchUnitCache::HasSearchUnitRet()
{
    Use();
    return m_cache.HasRet();
}

int CStoSearchUnitCache::GetSearchUnitSortKind()
{
    Use();
    return m_cache.GetParam().sortKind;
}

int CStoSearchUnitCache::GetSearchUnitTime()
{
    Use();
    return m_cache.GetSearchTime();
}

int CStoSearchUnitCache::GetSearchUnitCnt()
{
    Use();
    return m_cache.Count();
}

const tagStoSearchUnitItem_t* CStoSearchUnitCache::GetSearchUnitAt(int index)
{
    Use();
    return m_cache.At(index);
}

const char* CStoSearchUnitCache::GetSearchUnitPicAt(int index)
{
    Use();
    // Null means that no item was found; an item without a picture gives an empty string instead,
    // so callers must test for both.
    const tagStoSearchUnitItem_t* item = m_cache.At(index);
    return item != nullptr ? item->picPath : nullptr;
}

const char* CStoSearchUnitCache::GetSearchUnitPicById(const _taguuid_t* id)
{
    Use();
    const tagStoSearchUnitItem_t* item = m_cache.ById(id);
    return item != nullptr ? item->picPath : nullptr;
}

const char* CStoSearchUnitCache::GetSearchUnitFileAt(int index)
{
    Use();
    const tagStoSearchUnitItem_t* item = m_cache.At(index);
    return item != nullptr ? item->unitPath : nullptr;
}

const char* CStoSearchUnitCache::GetSearchUnitFileById(const _taguuid_t* id)
{
    Use();
    const tagStoSearchUnitItem_t* item = m_cache.ById(id);
    return item != nullptr ? item->unitPath : nullptr;
}

int CStoSearchUnitCache::HasSearchUnitFileAt(int index)
{
    Use();
    const tagStoSearchUnitItem_t* item = m_cache.At(index);
    // StoCopyItemFile fills the path only after a successful copy, so its first byte tells whether
    // the item has a file.
    return item != nullptr && item->unitPath[0] != 0 ? 1 : 0;
}

int CStoSearchUnitCache::HasSearchUnitFileById(const _taguuid_t* id)
{
    Use();
    const tagStoSearchUnitItem_t* item = m_cache.ById(id);
    return item != nullptr && item->unitPath[0] != 0 ? 1 : 0;
}

void CStoSearchUnitCache::Tick()
{
    m_cache.Tick();
}
