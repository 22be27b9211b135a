#pragma once
// The shared part of the three searches of past sessions (maintenance, repair
// and rescue): pages of one vehicle's sessions between two times, kept while
// the search runs; End stores them as the kind's one result of the account
// (replacing whatever vehicle it was for), and the getters answer from the
// stored result while no search runs. Exists while the group manager is open.
//
// States: 0 idle, 1 a page is to be asked for, 2 waiting, 3 more pages exist,
// 4 complete. TKind gives the record, the request and the storage calls:
//
//   struct TKind {
//       using Record = ...; using Action = ...;   // Action::SetParam(sp, vehicle, begin, end, count, offset)
//       static void CopyOut(const Record*, Record*);
//       static void Store(IOLCBSMgrSinkUser*, int sp, const _taguuid_t*, int begin, int end, int time, int n, const Record*);
//       static int Count(IOLCBSMgrSinkUser*);  static const Record* At(IOLCBSMgrSinkUser*, int);
//       static int Time(IOLCBSMgrSinkUser*);   static const _taguuid_t* Vehicle(IOLCBSMgrSinkUser*);
//       static int Begin(IOLCBSMgrSinkUser*);  static int End(IOLCBSMgrSinkUser*);
//   };
#include <vector>

#include "online/accounts/OLAccountTools.h"
#include "online/core/IOLIFSearchSink.h"
#include "online/core/IOLWorker.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLNewActionID.h"
#include "systemlib/system/CSysAutoLock.h"
#include "systemlib/system/systemapi.h"

class IOLCBSMgrSinkUser;

template <class TKind>
class TOLWorkerUserGroupSessionSearch : public IOLWorker {
public:
    using Record = typename TKind::Record;
    enum { kIdle = 0, kAskPage = 1, kWaitPage = 2, kMore = 3, kComplete = 4 };

    explicit TOLWorkerUserGroupSessionSearch(IOLCBSMgrSinkUser* user) : m_hMutex(SysCreateMutex()), m_vehicle{}, m_pUser(user) {}
    // A pending page is cancelled; held sessions are dropped unstored.
    ~TOLWorkerUserGroupSessionSearch() override
    {
        if (m_nRequestId != 0 && OLGetNetActionMgr() != nullptr) {
            OLGetNetActionMgr()->CancelAction(m_nRequestId);
        }
        SysCloseMutex(m_hMutex);
    }
    TOLWorkerUserGroupSessionSearch(const TOLWorkerUserGroupSessionSearch&) = delete;
    TOLWorkerUserGroupSessionSearch& operator=(const TOLWorkerUserGroupSessionSearch&) = delete;

    int Begin(const _taguuid_t* vehicle, int providerId, int beginTime, int endTime, int pageSize, IOLIFSearchSink* sink)
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != kIdle || vehicle == nullptr) {
            return -1;
        }
        m_vehicle = *vehicle;
        m_nProviderId = providerId;
        m_nBeginTime = beginTime;
        m_nEndTime = endTime;
        m_nPageSize = pageSize;
        m_pSink = sink;
        m_nUpdateTime = SysGetTime();
        m_nState = kAskPage;
        return 0;
    }
    // A search whose caller still waits for a page (states 1 and 2).
    struct tagWaiting_t {
        _taguuid_t vehicle{};
        int beginTime = 0;
        int endTime = 0;
        int pageSize = 0;
        IOLIFSearchSink* sink = nullptr;
    };
    // Takes out a search whose page is wanted or in flight, its request
    // cancelled and nothing stored, and leaves the worker idle: the caller
    // starts it again elsewhere with Begin. False, and nothing changed, when
    // no caller waits.
    bool TakeWaiting(tagWaiting_t* out)
    {
        unsigned pending = 0;
        {
            CSysAutoLock lock(m_hMutex);
            if ((m_nState != kAskPage && m_nState != kWaitPage) || m_pSink == nullptr) {
                return false;
            }
            out->vehicle = m_vehicle;
            out->beginTime = m_nBeginTime;
            out->endTime = m_nEndTime;
            out->pageSize = m_nPageSize;
            out->sink = m_pSink;
            pending = m_nState == kWaitPage ? m_nRequestId : 0;
            Clear();
        }
        if (pending != 0 && OLGetNetActionMgr() != nullptr) {
            OLGetNetActionMgr()->CancelAction(pending);
        }
        return true;
    }
    // A taken search that cannot start again here: it is complete, empty,
    // with the refusal its Begin would have had, told to its sink as a failed
    // page is. End frees the kind as after any search. -1 unless idle.
    int Fail(const tagWaiting_t& waiting, int code)
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != kIdle) {
            return -1;
        }
        m_vehicle = waiting.vehicle;
        m_nBeginTime = waiting.beginTime;
        m_nEndTime = waiting.endTime;
        m_nPageSize = waiting.pageSize;
        m_nResult = code;
        m_nUpdateTime = SysGetTime();
        m_nState = kComplete;
        if (waiting.sink != nullptr) {
            waiting.sink->OnFinished(code);
        }
        return 0;
    }
    int Next()
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState == kMore) {
            m_nState = kAskPage;
            return 0;
        }
        return m_nState == kComplete ? 5 : -1;
    }
    int End()
    {
        unsigned pending = 0;
        {
            CSysAutoLock lock(m_hMutex);
            if (m_nState == kIdle) {
                return -1;
            }
            if (!m_sessions.empty() && m_pUser != nullptr) {
                TKind::Store(m_pUser, m_nProviderId, &m_vehicle, m_nBeginTime, m_nEndTime, m_nUpdateTime,
                             static_cast<int>(m_sessions.size()), m_sessions.data());
            }
            pending = m_nState == kWaitPage ? m_nRequestId : 0;
            Clear();
        }
        if (pending != 0 && OLGetNetActionMgr() != nullptr) {
            OLGetNetActionMgr()->CancelAction(pending);
        }
        return 0;
    }
    int GetCount()
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != kIdle) {
            return static_cast<int>(m_sessions.size());
        }
        return m_pUser != nullptr ? TKind::Count(m_pUser) : 0;
    }
    // 0 and the record; -4 for an index outside the result (nothing is read).
    int GetRecord(int index, Record* out)
    {
        CSysAutoLock lock(m_hMutex);
        if (out == nullptr) {
            return -4;
        }
        if (m_nState != kIdle) {
            if (index < 0 || index >= static_cast<int>(m_sessions.size())) {
                return -4;
            }
            TKind::CopyOut(&m_sessions[static_cast<size_t>(index)], out);
            return 0;
        }
        if (m_pUser == nullptr || index < 0 || index >= TKind::Count(m_pUser)) {
            return -4;
        }
        const Record* stored = TKind::At(m_pUser, index);
        if (stored == nullptr) {
            return -4;
        }
        TKind::CopyOut(stored, out);
        return 0;
    }
    int GetUpdateTime()
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != kIdle) {
            return m_nUpdateTime;
        }
        return m_pUser != nullptr ? TKind::Time(m_pUser) : 0;
    }
    void GetSearchParam(_taguuid_t* vehicle, int* beginTime, int* endTime)
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != kIdle) {
            *vehicle = m_vehicle;
            *beginTime = m_nBeginTime;
            *endTime = m_nEndTime;
            return;
        }
        *vehicle = _taguuid_t{};
        *beginTime = 0;
        *endTime = 0;
        if (m_pUser != nullptr) {
            const _taguuid_t* stored = TKind::Vehicle(m_pUser);
            if (stored != nullptr) {
                *vehicle = *stored;
            }
            *beginTime = TKind::Begin(m_pUser);
            *endTime = TKind::End(m_pUser);
        }
    }
    int Run() override
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != kAskPage) {
            return 10;
        }
        auto* request = new typename TKind::Action;
        request->SetParam(m_nProviderId, &m_vehicle, m_nBeginTime, m_nEndTime, m_nPageSize,
                          static_cast<int>(m_sessions.size()));
        m_nState = kWaitPage;
        m_nRequestId = OLSendAction(request, this, &OnDone);
        if (m_nRequestId == 0) {
            m_nState = kAskPage;
        }
        return 0;
    }
    int GetState()
    {
        CSysAutoLock lock(m_hMutex);
        return m_nState;
    }

private:
    static void OnDone(void* param, IOLCBNAction* request) { static_cast<TOLWorkerUserGroupSessionSearch*>(param)->Done(request); }
    void Done(IOLCBNAction* request)
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != kWaitPage || m_nRequestId == 0 || request->GetID() != m_nRequestId) {
            return;
        }
        m_nRequestId = 0;
        auto* page = static_cast<typename TKind::Action*>(request);
        m_nResult = request->GetRet();
        int received = 0;
        if (m_nResult == 0) {
            if (page->GetTotal() > m_nTotal) {
                m_nTotal = page->GetTotal();
            }
            received = page->GetResultCount();
            // No more than the page asked for is taken, however many came.
            int take = m_nPageSize > 0 && received > m_nPageSize ? m_nPageSize : received;
            for (int i = 0; i < take; ++i) {
                if (const Record* r = page->GetResultByIdx(i)) {
                    m_sessions.push_back(*r);
                }
            }
        }
        int held = static_cast<int>(m_sessions.size());
        // A total at or below what is held, or a page that brought nothing,
        // leaves no page to follow.
        m_nState = m_nTotal <= held || (m_nResult == 0 && received <= 0) ? kComplete : kMore;
        m_nUpdateTime = SysGetTime();
        IOLIFSearchSink* sink = m_pSink;
        if (m_nState == kComplete) {
            m_pSink = nullptr;
        }
        if (sink != nullptr) {
            sink->OnFinished(m_nResult);
        }
    }
    void Clear()
    {
        m_sessions.clear();
        m_nRequestId = 0;
        m_nProviderId = 0;
        m_vehicle = _taguuid_t{};
        m_nBeginTime = 0;
        m_nEndTime = 0;
        m_nPageSize = 0;
        m_nTotal = 0;
        m_nResult = 0;
        m_nUpdateTime = 0;
        m_pSink = nullptr;
        m_nState = kIdle;
    }

    sysHandle m_hMutex;
    int m_nState = kIdle;
    int m_nUpdateTime = 0;
    unsigned m_nRequestId = 0;
    int m_nTotal = 0;
    int m_nResult = 0;
    std::vector<Record> m_sessions;
    int m_nProviderId = 0;
    _taguuid_t m_vehicle;
    int m_nBeginTime = 0;
    int m_nEndTime = 0;
    int m_nPageSize = 0;
    IOLIFSearchSink* m_pSink = nullptr;
    IOLCBSMgrSinkUser* m_pUser;
};
