#pragma once
// The shared part of the three request workers (maintenance, repair and
// rescue appointments): one request of its kind at a time, sent on the next
// step and reported once to the caller's sink. Exists while the group manager
// is open and online.
//
// States: 0 idle, 1 a request is to be sent, 2 waiting for the cloud.
// TAction is the request class (SetParam(provider, vehicle, record)),
// copyToCBN the kind's copy of the caller's record into the request's.
#include "online/accounts/OLAccountTools.h"
#include "online/core/IOLIFSink.h"
#include "online/core/IOLWorker.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLNewActionID.h"
#include "systemlib/system/CSysAutoLock.h"
#include "systemlib/system/systemapi.h"

template <class TRecord, class TAction, void (*copyToCBN)(const TRecord*, TRecord*)>
class TOLWorkerUserGroupCommit : public IOLWorker {
public:
    enum { kIdle = 0, kArmed = 1, kSent = 2 };

    TOLWorkerUserGroupCommit() : m_hMutex(SysCreateMutex()), m_vehicle{}, m_record{} {}
    // A pending request is cancelled: the sink then hears nothing.
    ~TOLWorkerUserGroupCommit() override
    {
        if (m_nRequestId != 0 && OLGetNetActionMgr() != nullptr) {
            OLGetNetActionMgr()->CancelAction(m_nRequestId);
        }
        SysCloseMutex(m_hMutex);
    }
    TOLWorkerUserGroupCommit(const TOLWorkerUserGroupCommit&) = delete;
    TOLWorkerUserGroupCommit& operator=(const TOLWorkerUserGroupCommit&) = delete;

    // -1 while a request of this kind is armed or pending; else keeps a copy
    // of the record and the sink: 0.
    int Commit(int providerId, const _taguuid_t* vehicle, const TRecord* record, IOLIFSink* sink)
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != kIdle || vehicle == nullptr || record == nullptr || sink == nullptr) {
            return -1;
        }
        m_nProviderId = providerId;
        m_vehicle = *vehicle;
        m_record = *record;
        m_pSink = sink;
        m_nState = kArmed;
        return 0;
    }

    int Run() override
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != kArmed) {
            return 10;
        }
        TRecord sent;
        copyToCBN(&m_record, &sent);
        auto* request = new TAction;
        request->SetParam(m_nProviderId, &m_vehicle, &sent);
        m_nState = kSent;
        m_nRequestId = OLSendAction(request, this, &OnDone);
        if (m_nRequestId == 0) {
            Finish(-1);  // no request manager: the caller still hears once
        }
        return 0;
    }

    int GetState()
    {
        CSysAutoLock lock(m_hMutex);
        return m_nState;
    }

private:
    static void OnDone(void* param, IOLCBNAction* request)
    {
        auto* self = static_cast<TOLWorkerUserGroupCommit*>(param);
        CSysAutoLock lock(self->m_hMutex);
        if (self->m_nState != kSent || self->m_nRequestId == 0 || request->GetID() != self->m_nRequestId) {
            return;
        }
        self->Finish(request->GetRet());
    }
    // Clears the request, then reports: the sink's final callback may start
    // the next request of this kind.
    void Finish(int result)
    {
        IOLIFSink* sink = m_pSink;
        m_nRequestId = 0;
        m_nProviderId = 0;
        m_vehicle = _taguuid_t{};
        m_record = TRecord{};
        m_pSink = nullptr;
        m_nState = kIdle;
        if (sink != nullptr) {
            sink->OnFinished(result);
        }
    }

    sysHandle m_hMutex;
    int m_nState = kIdle;
    int m_nProviderId = 0;
    _taguuid_t m_vehicle;
    TRecord m_record;
    IOLIFSink* m_pSink = nullptr;
    unsigned m_nRequestId = 0;
};
