/*
 * Keeps the last fuel sample search by passing the sample calls and Tick to m_sample under
 * m_hMutex. The controller holds no state besides the mutex and that cache, so a change to how
 * samples are loaded, stored or dropped belongs in the cache class.
 */
#include "online/storage/CStoCtrlFuel.h"

#include "online/storage/StoPaths.h"

// No copy of userPath is kept, as m_sample is the only member that needs the path and receives it
// here.
CStoCtrlFuel::CStoCtrlFuel(const char* userPath)
    : m_hMutex(SysCreateMutex()),
      m_sample(userPath, BuildFuelDownloadDirPath, BuildFuelDownloadSampleFilePath, BuildFuelDownloadMgrFilePath)
{
}

CStoCtrlFuel::~CStoCtrlFuel()
{
    SysCloseMutex(m_hMutex);
}

int CStoCtrlFuel::SetSearchSampleRet(const _taguuid_t* vehicle, int beginTime, int endTime, int timeSpan, int searchTime,
                                 const char* srcFile)
{
    CSysAutoLock lock(m_hMutex);
    m_sample.SetSearchSampleRet(vehicle, beginTime, endTime, timeSpan, searchTime, srcFile);
    // The interface wants an int from this call; it is 0 on every return.
    return 0;
}

int CStoCtrlFuel::HasSearchSampleRet()
{
    CSysAutoLock lock(m_hMutex);
    return m_sample.HasSearchSampleRet();
}

const _taguuid_t* CStoCtrlFuel::GetSearchSampleVehicle()
{
    CSysAutoLock lock(m_hMutex);
    return m_sample.GetSearchSampleVehicle();
}

int CStoCtrlFuel::GetSearchSampleBeginTime()
{
    CSysAutoLock lock(m_hMutex);
    return m_sample.GetSearchSampleBeginTime();
}

int CStoCtrlFuel::GetSearchSampleEndTime()
{
    CSysAutoLock lock(m_hMutex);
    return m_sample.GetSearchSampleEndTime();
}

int CStoCtrlFuel::GetSearchSampleTimeSpan()
{
    CSysAutoLock lock(m_hMutex);
    return m_sample.GetSearchSampleTimeSpan();
}

const char* CStoCtrlFuel::GetSearchSampleFile()
{
    CSysAutoLock lock(m_hMutex);
    return m_sample.GetSearchSampleFile();
}

int CStoCtrlFuel::GetSearchSampleTime()
{
    CSysAutoLock lock(m_hMutex);
    return m_sample.GetSearchSampleTime();
}

void CStoCtrlFuel::Tick()
{
    CSysAutoLock lock(m_hMutex);
    m_sample.Tick();
}

void CStoCtrlFuel::Pause() {}

void CStoCtrlFuel::Resume() {}
