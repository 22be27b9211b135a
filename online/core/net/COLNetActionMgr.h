#pragma once
// Keeps the cloud requests in flight by id and runs each completion on
// "Obd2LogicMainThread", whatever thread the back end finished it on. The
// controller owns one; it also issues the request ids (OLNewActionID).
//
// Ownership: a request belongs to the manager from AddAction until it is
// released, exactly once: after its completion (DispatchFinished), at once when
// it finishes while no longer pending (FinishAction), when it was cancelled
// after its finish was queued (DispatchFinished), when it is added while the
// manager is stopped (AddAction), or when the manager stops (Stop).
//
// Threads: AddAction, CancelAction, DispatchFinished, Start and Stop run on the
// logic thread; FinishAction on any thread. The pending list, the finished
// queue and the id counter each have their own mutex and no operation holds
// two of them at once; completions run outside every mutex and may add
// requests.
#include <atomic>

#include "core/foundation/TStructContainer.h"
#include "online/core/net/COLNetActionCompare.h"
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/IOLCBNMgrSink.h"
#include "systemlib/system/systemapi.h"

class COLNetActionMgr {
public:
    // The net sink may be null (nothing is started or stopped then) or given later.
    explicit COLNetActionMgr(IOLCBNMgrSink* netSink = nullptr);
    ~COLNetActionMgr();
    COLNetActionMgr(const COLNetActionMgr&) = delete;
    COLNetActionMgr& operator=(const COLNetActionMgr&) = delete;

    void SetNetSink(IOLCBNMgrSink* netSink) { m_pNetSink = netSink; }
    IOLCBNMgrSink* GetNetSink() const { return m_pNetSink; }

    // Starts the net sink; 0, or 10 when already started.
    int Start();
    // Stops the net sink, then releases every pending request and every
    // cancelled one still queued; empties the queue. 0, or 10 when not started.
    int Stop();
    int IsStarted() const { return m_bStarted.load() ? 1 : 0; }

    // Registers the request as pending, then lets it send itself. A request
    // added while the manager is stopped is released at once, never sent.
    void AddAction(IOLCBNAction* action);
    // From the request's Finish, on any thread: a pending request's finish is
    // queued for the next drain; a request no longer pending is released at
    // once. Nothing while stopped (the back end finishes nothing after Stop).
    void FinishAction(IOLCBNAction* action);
    // Runs the completion of every queued request, oldest first, releasing each
    // after its completion; requests cancelled since their finish was queued
    // are released without it. Drains until the queue is empty, so finishes
    // that arrive meanwhile are handled in the same turn.
    void DispatchFinished();
    // Takes the pending request with this id off the list, without releasing
    // it (the back end still holds it); 1 when one was removed, else 0.
    int CancelAction(unsigned id);

    // The next id, never 0.
    unsigned NewActionID();

    int GetPendingCount();
    int GetFinishedCount();

private:
    // A finished request. The queue keeps the request itself, not only its id,
    // so that one cancelled after its finish was queued can still be released.
    struct tagFinished_t {
        IOLCBNAction* action;
    };

    // Removes the pending request with this id; null when none.
    IOLCBNAction* TakePending(unsigned id);
    // The pending list's index of this very request, -1 when it is not pending.
    // Called with the pending mutex held.
    int FindAction(IOLCBNAction* action);
    // Removes this very request from the pending list; false when it was not there.
    bool TakeAction(IOLCBNAction* action);
    bool IsPending(IOLCBNAction* action);
    bool PopFinished(tagFinished_t* out);
    // Releases every queued request that is no longer pending, then every
    // pending one, and empties both lists.
    void ReleaseAll();

    IOLCBNMgrSink* m_pNetSink;
    sysHandle m_hPendingMutex;
    Obd2Core::TStructContainer<IOLCBNAction*, unsigned, COLNetActionCompare> m_pending;
    sysHandle m_hFinishedMutex;
    Obd2Core::TStructNoKeyContainer<tagFinished_t> m_finished;
    sysHandle m_hIdMutex;
    unsigned m_nNextId;
    std::atomic<bool> m_bStarted;
};
