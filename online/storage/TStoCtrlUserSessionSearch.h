/*
 * SetSearchRet packs the query and a session array into one cache, under a file path built once in
 * the constructor. The getters take the mutex, call Use with that same path and only then read, so
 * a result that Tick has dropped can be asked for again without the caller reloading it. Session
 * and BuildFile are template parameters, so each instantiation has its own record type and file.
 */
#pragma once
// The last finished search of one kind of service session (maintenance,
// repair or rescue) for one vehicle and time span: a search cache in the
// account's "user/" folder without files of its own. Loaded on use, dropped
// after more than 120,000 ms unused (Tick). Each operation holds the object's
// own mutex.
#include <cstdint>
#include <cstring>

#include "online/core/net/OLCBNRecords.h"
#include "online/storage/IStoCtrl.h"
#include "online/storage/TStoSearchCache.h"
#include "systemlib/system/CSysAutoLock.h"
#include "systemlib/system/systemapi.h"

struct tagStoSessionSearchParam_t {
    int32_t spId;
    _taguuid_t vehicle;
    int32_t beginTime;
    int32_t endTime;
};
// 4 + 16 + 4 + 4 bytes, so no padding lies between the fields.
static_assert(sizeof(tagStoSessionSearchParam_t) == 28);

template <class Session>
struct tagStoSessionSearchItem_t {
    Session session;
    // Sessions are read by index only.
    static bool IsMatch(const tagStoSessionSearchItem_t&, const _taguuid_t&) { return false; }
};

template <class Session, int (*BuildFile)(const char*, char*)>
class TStoCtrlUserSessionSearch : public IStoCtrl {
public:
    using tagSearchParam_t = tagStoSessionSearchParam_t;
    using tagSearchItem_t = tagStoSessionSearchItem_t<Session>;
    using Cache = TStoSearchCache<tagSearchParam_t, tagSearchItem_t>;
    // The wrapper may add nothing to Session; a further field in the item breaks the build here.
    static_assert(sizeof(tagSearchItem_t) == sizeof(Session));

    explicit TStoCtrlUserSessionSearch(const char* userPath) : m_hMutex(SysCreateMutex())
    {
        std::memset(m_szFile, 0, sizeof(m_szFile));
        // The result is not checked: a failed build leaves the buffer empty, which File() reports
        // as null.
        BuildFile(userPath, m_szFile);
    }
    ~TStoCtrlUserSessionSearch() { SysCloseMutex(m_hMutex); }
    TStoCtrlUserSessionSearch(const TStoCtrlUserSessionSearch&) = delete;
    TStoCtrlUserSessionSearch& operator=(const TStoCtrlUserSessionSearch&) = delete;

    void Tick() override
    {
        CSysAutoLock lock(m_hMutex);
        m_cache.Tick();
    }
    void Pause() override {}
    void Resume() override {}

    void SetSearchRet(int32_t spId, const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime,
                      int32_t searchTime, int32_t count, const Session* sessions)
    {
        CSysAutoLock lock(m_hMutex);
        tagSearchParam_t param;
        // With a null vehicle the id stays all zero.
        std::memset(&param, 0, sizeof(param));
        param.spId = spId;
        if (vehicle != nullptr) {
            param.vehicle = *vehicle;
        }
        param.beginTime = beginTime;
        param.endTime = endTime;
        // A null array or a count such as -1 gives n = 0, an empty result; the parameters and
        // search time are still passed on.
        int n = sessions != nullptr && count > 0 ? count : 0;
        // The folder is null and the lambda ignores its path argument because sessions have no
        // files to copy.
        m_cache.Store(nullptr, File(), param, searchTime, n,
                      [&](int i, tagSearchItem_t& item, const char*) { item.session = sessions[i]; });
    }

    int HasSearchRet() { return Read([&] { return m_cache.HasRet(); }); }
    int GetSearchSPID() { return Read([&] { return m_cache.GetParam().spId; }); }
    const _taguuid_t* GetSearchVehicle()
    {
        CSysAutoLock lock(m_hMutex);
        m_cache.Use(File());
        return &m_cache.GetParam().vehicle;
    }
    int GetSearchBeginTime() { return Read([&] { return m_cache.GetParam().beginTime; }); }
    int GetSearchEndTime() { return Read([&] { return m_cache.GetParam().endTime; }); }
    int GetSearchTime() { return Read([&] { return static_cast<int>(m_cache.GetSearchTime()); }); }
    int GetSearchCnt() { return Read([&] { return m_cache.Count(); }); }
    // Null when the cache has no item at the index; otherwise the session stays owned by the
    // cache.
    const Session* GetSearchAt(int index)
    {
        CSysAutoLock lock(m_hMutex);
        m_cache.Use(File());
        const tagSearchItem_t* item = m_cache.At(index);
        return item != nullptr ? &item->session : nullptr;
    }

    // Skips Use, so asking does not itself request a load.
    int IsLoaded()
    {
        CSysAutoLock lock(m_hMutex);
        return m_cache.IsLoaded();
    }

private:
    const char* File() const { return m_szFile[0] != 0 ? m_szFile : nullptr; }
    // Returns int by value, so the result is copied out before the lock is released; the getters
    // that return pointers repeat these steps themselves.
    template <class F>
    int Read(F f)
    {
        CSysAutoLock lock(m_hMutex);
        m_cache.Use(File());
        return f();
    }

    sysHandle m_hMutex;
    Cache m_cache;
    char m_szFile[512];
};
