#pragma once
// The statistic-sample search shared by the drive-record and the fuel side:
// a vehicle's figures per day, month or year, from the cloud while the account
// is online, else computed by the core from the phone's tours. A cloud answer
// that fails, or whose file does not unpack, falls back to the phone's own
// figures (12) and is never cached; only a search whose download unpacked is
// handed to the account storage at End. While idle the getters read the cached
// result, unpacked once.
//
// TTraits gives: Item (the period record), Mgr (the vehicle's manager), Sto
// (the storage cache), Request (the cloud request), StagingFile(path),
// GetMgr(vehicle, &mgr), GetSto(host), kIdleEnd (End's answer when idle).
#include <cstring>

#include "core/foundation/DataPack.h"
#include "online/accounts/IOLDRHost.h"
#include "online/accounts/OLAccountTools.h"
#include "online/accounts/OLDRVehicleLookup.h"
#include "online/accounts/OLDRWorkerTools.h"
#include "online/core/IOLIFSearchSink.h"
#include "online/core/IOLWorker.h"

template <class TTraits>
class TOLWorkerSearchSample : public IOLWorker {
public:
    using Item = typename TTraits::Item;
    enum { kIdle = 0, kWanted = 1, kWaiting = 2, kDone = 3 };

    explicit TOLWorkerSearchSample(IOLDRHost* host)
        : m_hMutex(SysCreateMutex()), m_nState(kIdle), m_nRequestId(0), m_nResult(0), m_vehicle{}, m_nBegin(0),
          m_nEnd(0), m_nTimeSpan(0), m_pSink(nullptr), m_szFile{}, m_nCount(0), m_pSamples(nullptr), m_bLoaded(0),
          m_bDownloaded(0), m_pHost(host)
    {
    }
    ~TOLWorkerSearchSample() override
    {
        OLDRCancel(m_nRequestId);
        delete[] m_pSamples;
        SysCloseMutex(m_hMutex);
    }
    TOLWorkerSearchSample(const TOLWorkerSearchSample&) = delete;
    TOLWorkerSearchSample& operator=(const TOLWorkerSearchSample&) = delete;

    // -1 unless idle; else 0 and the search is wanted.
    int BeginSearch(const _taguuid_t* vehicle, int begin, int end, int timeSpan, IOLIFSearchSink* sink)
    {
        if (vehicle == nullptr) {
            return -4;
        }
        COLDRLock lock(m_hMutex);
        if (m_nState != kIdle) {
            return -1;
        }
        char file[SYS_MAX_PATH];
        if (TTraits::StagingFile(file) != 0) {
            return -1;
        }
        std::memcpy(m_szFile, file, sizeof(m_szFile));
        m_vehicle = *vehicle;
        m_nBegin = begin;
        m_nEnd = end;
        m_nTimeSpan = timeSpan;
        m_pSink = sink;
        m_nResult = 0;
        m_bDownloaded = 0;
        Drop();
        m_nState = kWanted;
        return 0;
    }

    // A search whose caller still waits for its answer (states 1 and 2).
    struct tagWaiting_t {
        _taguuid_t vehicle{};
        int begin = 0;
        int end = 0;
        int timeSpan = 0;
        IOLIFSearchSink* sink = nullptr;
    };
    // Takes out a search that is wanted or in flight, its request cancelled
    // and nothing cached, and leaves the worker idle: the caller starts it
    // again elsewhere with BeginSearch. False, and nothing changed, when no
    // caller waits.
    bool TakeWaiting(tagWaiting_t* out)
    {
        unsigned cancel = 0;
        {
            COLDRLock lock(m_hMutex);
            if ((m_nState != kWanted && m_nState != kWaiting) || m_pSink == nullptr) {
                return false;
            }
            out->vehicle = m_vehicle;
            out->begin = m_nBegin;
            out->end = m_nEnd;
            out->timeSpan = m_nTimeSpan;
            out->sink = m_pSink;
            cancel = m_nState == kWaiting ? m_nRequestId : 0;
            Forget();
        }
        OLDRCancel(cancel);
        return true;
    }

    int EndSearch()
    {
        unsigned cancel = 0;
        {
            COLDRLock lock(m_hMutex);
            if (m_nState == kIdle) {
                return TTraits::kIdleEnd;
            }
            if (m_nState == kDone && m_nResult == 0 && m_bDownloaded != 0) {
                auto* sto = TTraits::GetSto(m_pHost);
                if (sto != nullptr) {
                    sto->SetSearchSampleRet(&m_vehicle, m_nBegin, m_nEnd, m_nTimeSpan, OLDRNow(), m_szFile);
                }
            }
            if (m_nState == kWaiting) {
                cancel = m_nRequestId;
            }
            Forget();
        }
        OLDRCancel(cancel);
        return 0;
    }

    int Run() override
    {
        COLDRLock lock(m_hMutex);
        if (m_nState != kWanted) {
            return 10;
        }
        if (m_pHost != nullptr && m_pHost->IsOnline() != 0) {
            auto* request = new typename TTraits::Request;
            request->SetParam(&m_vehicle, m_nBegin, m_nEnd, m_nTimeSpan, m_szFile);
            m_nState = kWaiting;
            m_nRequestId = OLSendAction(request, this, &OnDone);
            if (m_nRequestId != 0) {
                return 0;
            }
            // No request manager: as a failed cloud answer.
            Finish(FallBack(-1));
            return 0;
        }
        Finish(ComputeLocal());
        return 0;
    }

    int GetCount()
    {
        COLDRLock lock(m_hMutex);
        LoadCached();
        return m_nCount;
    }
    // 0 with the period at index; -4 outside the result.
    int GetSample(int index, Item* out)
    {
        COLDRLock lock(m_hMutex);
        LoadCached();
        if (index < 0 || index >= m_nCount || m_pSamples == nullptr) {
            return -4;
        }
        *out = m_pSamples[index];
        return 0;
    }
    // The running search's parameters, else the cached result's (zero without one).
    void GetParam(_taguuid_t* vehicle, int* begin, int* end, int* timeSpan)
    {
        COLDRLock lock(m_hMutex);
        if (m_nState != kIdle) {
            *vehicle = m_vehicle;
            *begin = m_nBegin;
            *end = m_nEnd;
            *timeSpan = m_nTimeSpan;
            return;
        }
        auto* sto = TTraits::GetSto(m_pHost);
        if (sto == nullptr || sto->HasSearchSampleRet() == 0) {
            *vehicle = _taguuid_t{};
            *begin = 0;
            *end = 0;
            *timeSpan = 0;
            return;
        }
        const _taguuid_t* v = sto->GetSearchSampleVehicle();
        *vehicle = v != nullptr ? *v : _taguuid_t{};
        *begin = sto->GetSearchSampleBeginTime();
        *end = sto->GetSearchSampleEndTime();
        *timeSpan = sto->GetSearchSampleTimeSpan();
    }
    int GetState()
    {
        COLDRLock lock(m_hMutex);
        return m_nState;
    }

private:
    static void OnDone(void* param, IOLCBNAction* request)
    {
        static_cast<TOLWorkerSearchSample*>(param)->Done(request);
    }

    void Done(IOLCBNAction* request)
    {
        COLDRLock lock(m_hMutex);
        if (m_nState != kWaiting || request->GetID() != m_nRequestId) {
            return;
        }
        const int cloud = request->GetRet();
        if (cloud != 0) {
            Finish(FallBack(cloud));
            return;
        }
        const int unpacked = Unpack(&m_vehicle, m_szFile);
        if (unpacked == 0) {
            m_bDownloaded = 1;
            Finish(0);
            return;
        }
        // A file that does not unpack is no result: the phone's own figures
        // stand in, else the unpacking's code is told.
        Finish(FallBack(unpacked));
    }

    void Finish(int result)
    {
        m_nResult = result;
        m_nRequestId = 0;
        m_nState = kDone;
        if (m_pSink != nullptr) {
            m_pSink->OnFinished(result);
        }
    }

    // 12 when the phone's figures work, else the given code.
    int FallBack(int code) { return ComputeLocal() == 0 ? 12 : code; }

    typename TTraits::Mgr* MgrOf(const _taguuid_t* vehicle)
    {
        Obd2Core::IKestrovane* v = nullptr;
        typename TTraits::Mgr* mgr = nullptr;
        if (OLDRFindVehicle(OLDRVehicleCtrlOf(m_pHost != nullptr ? m_pHost->GetCoreCtrl() : nullptr), vehicle, &v) !=
                0 ||
            TTraits::GetMgr(v, &mgr) != 0) {
            return nullptr;
        }
        return mgr;
    }

    int ComputeLocal()
    {
        typename TTraits::Mgr* mgr = MgrOf(&m_vehicle);
        if (mgr == nullptr) {
            return -17;
        }
        int count = 0;
        Item* items = nullptr;
        const int ret = mgr->SearchSamples(m_nBegin, m_nEnd, m_nTimeSpan, &count, &items);
        if (ret != 0) {
            delete[] items;
            return ret;
        }
        Take(count, items);
        return 0;
    }

    int Unpack(const _taguuid_t* vehicle, const char* file)
    {
        typename TTraits::Mgr* mgr = MgrOf(vehicle);
        if (mgr == nullptr) {
            return -17;
        }
        if (file == nullptr || file[0] == 0 || std::strlen(file) >= SYS_MAX_PATH) {
            return -1;
        }
        Obd2Core::tagDataPack_t pack;
        std::memset(&pack, 0, sizeof(pack));
        pack.isFile = 1;
        std::memcpy(pack.path, file, std::strlen(file));
        int count = 0;
        void* items = nullptr;
        const int ret = mgr->UnpackSearchSamples(&pack, &count, &items);
        if (ret != 0) {
            delete[] static_cast<Item*>(items);
            return ret;
        }
        Take(count, static_cast<Item*>(items));
        return 0;
    }

    void Take(int count, Item* items)
    {
        Drop();
        m_nCount = items != nullptr && count > 0 ? count : 0;
        m_pSamples = items;
    }

    // The search is forgotten and the worker idle.
    void Forget()
    {
        m_nState = kIdle;
        m_nRequestId = 0;
        m_nResult = 0;
        m_vehicle = _taguuid_t{};
        m_nBegin = 0;
        m_nEnd = 0;
        m_nTimeSpan = 0;
        m_pSink = nullptr;
        m_bDownloaded = 0;
        Drop();
    }

    void Drop()
    {
        delete[] m_pSamples;
        m_pSamples = nullptr;
        m_nCount = 0;
        m_bLoaded = 0;
    }

    void LoadCached()
    {
        if (m_nState != kIdle || m_bLoaded != 0) {
            return;
        }
        m_bLoaded = 1;
        auto* sto = TTraits::GetSto(m_pHost);
        if (sto == nullptr || sto->HasSearchSampleRet() == 0) {
            return;
        }
        const _taguuid_t* v = sto->GetSearchSampleVehicle();
        if (v == nullptr) {
            return;
        }
        const _taguuid_t vehicle = *v;
        if (Unpack(&vehicle, sto->GetSearchSampleFile()) != 0) {
            Drop();
        }
        m_bLoaded = 1;
    }

    sysHandle m_hMutex;
    int m_nState;
    unsigned m_nRequestId;
    int m_nResult;
    _taguuid_t m_vehicle;
    int m_nBegin;
    int m_nEnd;
    int m_nTimeSpan;
    IOLIFSearchSink* m_pSink;
    char m_szFile[SYS_MAX_PATH];
    int m_nCount;
    Item* m_pSamples;
    int m_bLoaded;
    // 1 once this search's cloud file unpacked: only such a result is cached.
    int m_bDownloaded;
    IOLDRHost* m_pHost;
};
