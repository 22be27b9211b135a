#pragma once
// A storage controller that holds only the open account's cache of the last
// unit search, with the results' pictures and unit files, in the folder its
// path builders name below the account folder. Every operation, Tick included,
// runs under the controller's own recursive mutex. TIface gives the slot
// order the callers see (meter boards and skins order the getters
// differently); the operations are the same.
#include "online/storage/CStoSearchUnitCache.h"
#include "online/storage/IStoCtrl.h"

template <class TIface>
class TStoCtrlSearchUnit : public TIface, public IStoCtrl {
public:
    using tagSearchUnitParam_t = tagStoSearchUnitParam_t;
    using tagSearchUnitItem_t = tagStoSearchUnitItem_t;

    TStoCtrlSearchUnit(const TStoCtrlSearchUnit&) = delete;
    TStoCtrlSearchUnit& operator=(const TStoCtrlSearchUnit&) = delete;

    void SetSearchUnitRet(int sortKind, int searchTime, int count, const tagOLCBNUnitIdxWithPic_t* units, const char* const* picPaths, const char* const* unitPaths) override
    {
        CSysAutoLock lock(m_hMutex);
        m_cache.SetSearchUnitRet(sortKind, searchTime, count, units, picPaths, unitPaths);
    }
    int HasSearchUnitRet() override
    {
        CSysAutoLock lock(m_hMutex);
        return m_cache.HasSearchUnitRet();
    }
    int GetSearchUnitSortKind() override
    {
        CSysAutoLock lock(m_hMutex);
        return m_cache.GetSearchUnitSortKind();
    }
    int GetSearchUnitCnt() override
    {
        CSysAutoLock lock(m_hMutex);
        return m_cache.GetSearchUnitCnt();
    }
    const tagStoSearchUnitItem_t* GetSearchUnitAt(int index) override
    {
        CSysAutoLock lock(m_hMutex);
        return m_cache.GetSearchUnitAt(index);
    }
    const char* GetSearchUnitPicAt(int index) override
    {
        CSysAutoLock lock(m_hMutex);
        return m_cache.GetSearchUnitPicAt(index);
    }
    const char* GetSearchUnitPicById(const _taguuid_t* id) override
    {
        CSysAutoLock lock(m_hMutex);
        return m_cache.GetSearchUnitPicById(id);
    }
    const char* GetSearchUnitFileAt(int index) override
    {
        CSysAutoLock lock(m_hMutex);
        return m_cache.GetSearchUnitFileAt(index);
    }
    const char* GetSearchUnitFileById(const _taguuid_t* id) override
    {
        CSysAutoLock lock(m_hMutex);
        return m_cache.GetSearchUnitFileById(id);
    }
    int HasSearchUnitFileAt(int index) override
    {
        CSysAutoLock lock(m_hMutex);
        return m_cache.HasSearchUnitFileAt(index);
    }
    int HasSearchUnitFileById(const _taguuid_t* id) override
    {
        CSysAutoLock lock(m_hMutex);
        return m_cache.HasSearchUnitFileById(id);
    }
    int GetSearchUnitTime() override
    {
        CSysAutoLock lock(m_hMutex);
        return m_cache.GetSearchUnitTime();
    }

    void Tick() override
    {
        CSysAutoLock lock(m_hMutex);
        m_cache.Tick();
    }
    void Pause() override {}
    void Resume() override {}

protected:
    // userPath: the account folder (COLMgrSto::GetUserPath).
    TStoCtrlSearchUnit(const char* userPath, CStoSearchUnitCache::DirBuilder dir, CStoSearchUnitCache::DirBuilder file)
        : m_hMutex(SysCreateMutex()), m_cache(userPath, dir, file)
    {
    }
    ~TStoCtrlSearchUnit() { SysCloseMutex(m_hMutex); }

private:
    sysHandle m_hMutex;
    CStoSearchUnitCache m_cache;
};
