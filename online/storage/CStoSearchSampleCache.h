#pragma once
// The downloaded statistics cache shared in shape by drive records and fuel:
// the request's vehicle, begin, end and time span, and one item holding the
// path of the kept copy "sample.db" beside the cache file "sample.mgr". The
// owning controller holds its mutex around every call.
#include "online/storage/StoSearchRecords.h"
#include "online/storage/TStoSearchCache.h"

class CStoSearchSampleCache {
public:
    typedef int (*Builder)(const char* userPath, char* out);

    CStoSearchSampleCache(const char* userPath, Builder dir, Builder sample, Builder mgr);

    void SetSearchSampleRet(const _taguuid_t* vehicle, int beginTime, int endTime, int timeSpan, int searchTime,
                            const char* srcFile);
    int HasSearchSampleRet();
    const _taguuid_t* GetSearchSampleVehicle();
    int GetSearchSampleBeginTime();
    int GetSearchSampleEndTime();
    int GetSearchSampleTimeSpan();
    const char* GetSearchSampleFile();
    int GetSearchSampleTime();
    void Tick();
    int IsLoaded() const { return m_cache.IsLoaded(); }

private:
    void Use();

    char m_szUserPath[SYS_MAX_PATH];
    Builder m_pDir;
    Builder m_pSample;
    Builder m_pMgr;
    TStoSearchCache<tagStoSearchSampleParam_t, tagStoSearchSampleItem_t> m_cache;
};
