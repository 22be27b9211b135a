#include "online/storage/CStoCtrlVISkin.h"

#include "online/storage/StoPaths.h"

CStoCtrlVISkin::CStoCtrlVISkin(const char* userPath)
    : m_hMutex(SysCreateMutex()), m_cache(userPath, BuildVISkinSearchDirPath, BuildVISkinSearchFilePath)
{
}

CStoCtrlVISkin::~CStoCtrlVISkin()
{
    SysCloseMutex(m_hMutex);
}

void CStoCtrlVISkin::SetSearchUnitRet(int sortKind, int searchTime, int count, const tagOLCBNUnitIdxWithPic_t* units, const char* const* picPaths, const char* const* unitPaths)
{
    CSysAutoLock lock(m_hMutex);
    m_cache.SetSearchUnitRet(sortKind, searchTime, count, units, picPaths, unitPaths);
}

int CStoCtrlVISkin::HasSearchUnitRet()
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.HasSearchUnitRet();
}

int CStoCtrlVISkin::GetSearchUnitSortKind()
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.GetSearchUnitSortKind();
}

int CStoCtrlVISkin::GetSearchUnitTime()
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.GetSearchUnitTime();
}

int CStoCtrlVISkin::GetSearchUnitCnt()
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.GetSearchUnitCnt();
}

const tagStoSearchUnitItem_t* CStoCtrlVISkin::GetSearchUnitAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.GetSearchUnitAt(index);
}

const char* CStoCtrlVISkin::GetSearchUnitPicAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.GetSearchUnitPicAt(index);
}

const char* CStoCtrlVISkin::GetSearchUnitPicById(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.GetSearchUnitPicById(id);
}

const char* CStoCtrlVISkin::GetSearchUnitFileAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.GetSearchUnitFileAt(index);
}

const char* CStoCtrlVISkin::GetSearchUnitFileById(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.GetSearchUnitFileById(id);
}

int CStoCtrlVISkin::HasSearchUnitFileAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.HasSearchUnitFileAt(index);
}

int CStoCtrlVISkin::HasSearchUnitFileById(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.HasSearchUnitFileById(id);
}

void CStoCtrlVISkin::Tick()
{
    CSysAutoLock lock(m_hMutex);
    m_cache.Tick();
}

void CStoCtrlVISkin::Pause() {}

void CStoCtrlVISkin::Resume() {}
