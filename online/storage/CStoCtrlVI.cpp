#include "online/storage/CStoCtrlVI.h"

#include "online/storage/StoPaths.h"

CStoCtrlVI::CStoCtrlVI(const char* userPath)
    : m_hMutex(SysCreateMutex()), m_cache(userPath, BuildVISearchDirPath, BuildVISearchFilePath)
{
}

CStoCtrlVI::~CStoCtrlVI()
{
    SysCloseMutex(m_hMutex);
}

void CStoCtrlVI::SetSearchUnitRet(int sortKind, int searchTime, int count, const tagOLCBNUnitIdxWithPic_t* units, const char* const* picPaths, const char* const* unitPaths)
{
    CSysAutoLock lock(m_hMutex);
    m_cache.SetSearchUnitRet(sortKind, searchTime, count, units, picPaths, unitPaths);
}

int CStoCtrlVI::HasSearchUnitRet()
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.HasSearchUnitRet();
}

int CStoCtrlVI::GetSearchUnitSortKind()
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.GetSearchUnitSortKind();
}

int CStoCtrlVI::GetSearchUnitCnt()
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.GetSearchUnitCnt();
}

const tagStoSearchUnitItem_t* CStoCtrlVI::GetSearchUnitAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.GetSearchUnitAt(index);
}

const char* CStoCtrlVI::GetSearchUnitPicAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.GetSearchUnitPicAt(index);
}

const char* CStoCtrlVI::GetSearchUnitPicById(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.GetSearchUnitPicById(id);
}

const char* CStoCtrlVI::GetSearchUnitFileAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.GetSearchUnitFileAt(index);
}

const char* CStoCtrlVI::GetSearchUnitFileById(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.GetSearchUnitFileById(id);
}

int CStoCtrlVI::HasSearchUnitFileAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.HasSearchUnitFileAt(index);
}

int CStoCtrlVI::HasSearchUnitFileById(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.HasSearchUnitFileById(id);
}

int CStoCtrlVI::GetSearchUnitTime()
{
    CSysAutoLock lock(m_hMutex);
    return m_cache.GetSearchUnitTime();
}

void CStoCtrlVI::Tick()
{
    CSysAutoLock lock(m_hMutex);
    m_cache.Tick();
}

void CStoCtrlVI::Pause() {}

void CStoCtrlVI::Resume() {}
