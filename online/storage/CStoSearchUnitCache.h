#pragma once
// The unit search cache shared in shape by meter boards, skins and diagnosis
// units: a sort kind, and per result the cloud record with a picture and a
// unit file, copied into the cache folder as "<id>.png" and "<id>.unit".
// The owning controller holds its mutex around every call and gives the
// account folder and the builders of its folder and cache file.
#include "online/storage/StoSearchRecords.h"
#include "online/storage/TStoSearchCache.h"

class CStoSearchUnitCache {
public:
    typedef int (*DirBuilder)(const char* userPath, char* out);

    CStoSearchUnitCache(const char* userPath, DirBuilder dir, DirBuilder file);

    void SetSearchUnitRet(int sortKind, int searchTime, int count, const tagOLCBNUnitIdxWithPic_t* units,
                          const char* const* picPaths, const char* const* unitPaths);
    int HasSearchUnitRet();
    int GetSearchUnitSortKind();
    int GetSearchUnitTime();
    int GetSearchUnitCnt();
    const tagStoSearchUnitItem_t* GetSearchUnitAt(int index);
    const char* GetSearchUnitPicAt(int index);
    const char* GetSearchUnitPicById(const _taguuid_t* id);
    const char* GetSearchUnitFileAt(int index);
    const char* GetSearchUnitFileById(const _taguuid_t* id);
    int HasSearchUnitFileAt(int index);
    int HasSearchUnitFileById(const _taguuid_t* id);
    void Tick();
    int IsLoaded() const { return m_cache.IsLoaded(); }

private:
    void Use();

    char m_szUserPath[SYS_MAX_PATH];
    DirBuilder m_pDir;
    DirBuilder m_pFile;
    TStoSearchCache<tagStoSearchUnitParam_t, tagStoSearchUnitItem_t> m_cache;
};
