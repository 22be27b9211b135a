/*
 * Requests and a back end whose effects can be checked from outside. A request takes its id from
 * the manager at construction, counts Request and Release under that id, and by default has its
 * completion append the id to the ledger. Finish only passes the request back to the manager,
 * which decides when it is completed and released. The ledger must outlive the requests, because
 * they delete themselves and tests then ask about them by id.
 */
#pragma once
// A stand-in request for the request manager's tests: it counts its releases in
// a shared ledger (a second release would show there, and under ASan as a
// double free) and records its completions.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/IOLCBNMgrSink.h"

// Slots are picked by id modulo kMax, so id 4097 would share slot 1 with id 1; keep a test below
// kMax ids per ledger. The counters are atomic because a release can happen on the thread that
// calls Finish.
struct CFakeActionLedger {
    static constexpr int kMax = 4096;
    std::atomic<int> releases[kMax] = {};
    std::atomic<int> requests[kMax] = {};
    std::mutex lock;
    std::vector<unsigned> completed;  // ids in completion order

    int Releases(unsigned id) const { return releases[id % kMax].load(); }
    int Requests(unsigned id) const { return requests[id % kMax].load(); }
    // Copies under the lock, so the caller can walk the result while further completions are
    // appended.
    std::vector<unsigned> Completed()
    {
        std::lock_guard<std::mutex> g(lock);
        return completed;
    }
};

class CFakeNetAction final : public IOLCBNAction {
public:
    // onRequest runs inside Request (on the thread that adds the request).
    CFakeNetAction(COLNetActionMgr* mgr, CFakeActionLedger* ledger, std::function<void(CFakeNetAction*)> onRequest = {})
        : m_mgr(mgr), m_ledger(ledger), m_id(mgr->NewActionID()), m_onRequest(std::move(onRequest))
    {
        SetCallback(ledger, &CFakeNetAction::Completed);
    }

    int Finish() override
    {
        m_mgr->FinishAction(this);
        return 0;
    }
    int Release() override
    {
        // The count comes first, since m_ledger and m_id are gone after the delete.
        m_ledger->releases[m_id % CFakeActionLedger::kMax].fetch_add(1);
        delete this;
        return 0;
    }
    int GetType() override { return 0x10001; }
    int Request() override
    {
        m_ledger->requests[m_id % CFakeActionLedger::kMax].fetch_add(1);
        if (m_onRequest) {
            m_onRequest(this);
        }
        return 0;
    }
    int GetRet() override { return m_ret; }
    unsigned GetID() override { return m_id; }
    int SetCallback(void* param, OLCBNActionCallback callback) override
    {
        m_param = param;
        m_callback = callback;
        return 0;
    }
    OLCBNActionCallback GetCallback() override { return m_callback; }
    void* GetCallbackParam() override { return m_param; }

    // Call before Finish, after which the manager may complete and release the request on another
    // thread.
    void SetResult(int ret) { m_ret = ret; }

    static void Completed(void* param, IOLCBNAction* request)
    {
        auto* ledger = static_cast<CFakeActionLedger*>(param);
        std::lock_guard<std::mutex> g(ledger->lock);
        ledger->completed.push_back(request->GetID());
    }

private:
    // Private, so outside code cannot put a request on the stack or delete it, and has to go
    // through Release.
    ~CFakeNetAction() = default;

    COLNetActionMgr* m_mgr;
    CFakeActionLedger* m_ledger;
    unsigned m_id;
    std::function<void(CFakeNetAction*)> m_onRequest;
    int m_ret = 0;
    void* m_param = nullptr;
    OLCBNActionCallback m_callback = nullptr;
};

// A back end that only counts its start and stop.
class CFakeNetSink final : public IOLCBNMgrSink {
public:
    int Start() override { return ++starts; }
    int Stop() override { return ++stops; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    IOLCBNMgrSinkUser* GetUserSink() override { return nullptr; }
    IOLCBNMgrSinkSample* GetSampleSink() override { return nullptr; }
    IOLCBNMgrSinkMB* GetMBSink() override { return nullptr; }
    IOLCBNMgrSinkDiag* GetDiagSink() override { return nullptr; }
    IOLCBNMgrSinkWarn* GetWarnSink() override { return nullptr; }
    IOLCBNMgrSinkStat* GetStatSink() override { return nullptr; }
    IOLCBNMgrSinkGroup* GetGroupSink() override { return nullptr; }
    IOLCBNMgrSinkNotify* GetNotifySink() override { return nullptr; }
    int SearchDeviceVersion(IOLCBNAction*) override { return 0; }
    int DownloadDeviceSoftware(IOLCBNAction*) override { return 0; }

    int starts = 0;
    int stops = 0;
};
