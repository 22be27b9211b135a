/*
 * Checks how the request manager owns a request from AddAction until its single release. The test
 * thread plays the logic thread, while Finish is called either directly or from a second thread
 * that plays the back end. A finished request waits in the manager until DispatchFinished runs its
 * callback and releases it; cancelling, stopping or destroying the manager releases it without a
 * callback. Requests delete themselves, so the tests save the ids first and afterwards look only
 * at the ledger and the manager's counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLNewActionID.h"
#include "online/core/net/FakeNetAction.h"

namespace {

// Members are destroyed in reverse order, the ledger before mgr, so a test has to drain or stop
// until mgr holds no request. The sink comes first because mgr keeps using it.
class NetActionMgrTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(mgr.Start(), 0); }

    // A request that the test finishes by hand (the back end holds it).
    CFakeNetAction* Send()
    {
        auto* action = new CFakeNetAction(&mgr, &ledger);
        mgr.AddAction(action);
        // The pointer is good only until a drain, a stop, or a finish after a cancel releases the
        // request.
        return action;
    }

    CFakeNetSink sink;
    COLNetActionMgr mgr{&sink};
    CFakeActionLedger ledger;
};

TEST_F(NetActionMgrTest, IdsStartAtOneAndOLNewActionIDAsksTheRegisteredManager)
{
    // Ids are handed out without Start, and each manager counts for itself.
    COLNetActionMgr fresh;
    EXPECT_EQ(fresh.NewActionID(), 1u);
    EXPECT_EQ(fresh.NewActionID(), 2u);

    EXPECT_EQ(OLGetNetActionMgr(), nullptr);
    EXPECT_EQ(OLNewActionID(), 0u);  // no manager: never a valid id
    OLSetNetActionMgr(&fresh);
    // The two direct calls above used up 1 and 2, and both routes share one counter.
    EXPECT_EQ(OLNewActionID(), 3u);
    // Unregister before fresh goes out of scope, or the global pointer would outlive it.
    OLSetNetActionMgr(nullptr);
}

TEST_F(NetActionMgrTest, StartAndStopReachTheNetSinkOnce)
{
    EXPECT_EQ(sink.starts, 1);
    // A Start while started, like a Stop while stopped, answers 10 and does not reach the sink
    // again.
    EXPECT_EQ(mgr.Start(), 10);
    EXPECT_EQ(sink.starts, 1);
    EXPECT_EQ(mgr.Stop(), 0);
    EXPECT_EQ(sink.stops, 1);
    EXPECT_EQ(mgr.Stop(), 10);
    EXPECT_EQ(sink.stops, 1);
}

TEST_F(NetActionMgrTest, FinishesFromAnotherThreadCompleteAtTheNextDrainInFinishOrder)
{
    CFakeNetAction* a = Send();
    CFakeNetAction* b = Send();
    CFakeNetAction* c = Send();
    unsigned ia = a->GetID(), ib = b->GetID(), ic = c->GetID();
    EXPECT_EQ(ledger.Requests(ia), 1);
    EXPECT_EQ(mgr.GetPendingCount(), 3);

    // The order c, a, b differs from the order of adding, so the check below can tell finish order
    // from id order.
    std::thread backEnd([&] {
        c->Finish();
        a->Finish();
        b->Finish();
    });
    backEnd.join();
    EXPECT_TRUE(ledger.Completed().empty());  // nothing runs off the logic thread
    EXPECT_EQ(mgr.GetFinishedCount(), 3);

    mgr.DispatchFinished();
    EXPECT_EQ(ledger.Completed(), (std::vector<unsigned>{ic, ia, ib}));
    for (unsigned id : {ia, ib, ic}) {
        EXPECT_EQ(ledger.Releases(id), 1) << id;
    }
    EXPECT_EQ(mgr.GetPendingCount(), 0);
    EXPECT_EQ(mgr.GetFinishedCount(), 0);
}

TEST_F(NetActionMgrTest, CancelledBeforeItsFinishIsReleasedByTheFinishWithoutCompletion)
{
    CFakeNetAction* a = Send();
    unsigned id = a->GetID();
    // 1 means the cancel took effect; the repeat answers 0 because the request is already
    // cancelled.
    EXPECT_EQ(mgr.CancelAction(id), 1);
    EXPECT_EQ(mgr.CancelAction(id), 0);
    EXPECT_EQ(ledger.Releases(id), 0);  // the back end still holds it

    // This call releases the request itself, so the pointer must not be used after it.
    a->Finish();
    EXPECT_EQ(ledger.Releases(id), 1);
    EXPECT_EQ(mgr.GetFinishedCount(), 0);
    mgr.DispatchFinished();
    EXPECT_TRUE(ledger.Completed().empty());
    EXPECT_EQ(ledger.Releases(id), 1);
}

TEST_F(NetActionMgrTest, CancelledAfterItsFinishWasQueuedIsReleasedWithoutCompletion)
{
    CFakeNetAction* a = Send();
    CFakeNetAction* b = Send();
    unsigned ia = a->GetID(), ib = b->GetID();
    a->Finish();
    b->Finish();
    EXPECT_EQ(mgr.CancelAction(ia), 1);
    // Already queued, a cancelled request stays in the queue until the drain, which releases it
    // and skips its callback.
    EXPECT_EQ(ledger.Releases(ia), 0);

    mgr.DispatchFinished();
    EXPECT_EQ(ledger.Completed(), (std::vector<unsigned>{ib}));
    EXPECT_EQ(ledger.Releases(ia), 1);
    EXPECT_EQ(ledger.Releases(ib), 1);
}

TEST_F(NetActionMgrTest, RequestAddedWhileStoppedIsReleasedAndNeverSent)
{
    ASSERT_EQ(mgr.Stop(), 0);
    auto* a = new CFakeNetAction(&mgr, &ledger);
    unsigned id = a->GetID();
    mgr.AddAction(a);
    EXPECT_EQ(ledger.Requests(id), 0);
    EXPECT_EQ(ledger.Releases(id), 1);
    EXPECT_EQ(mgr.GetPendingCount(), 0);
    mgr.AddAction(nullptr);  // nothing to do
}

TEST_F(NetActionMgrTest, StopReleasesPendingAndCancelledQueuedRequestsWithoutCompletions)
{
    // One request for each state that Stop has to clear: still with the back end, queued, and
    // cancelled while queued.
    CFakeNetAction* pending = Send();
    CFakeNetAction* finished = Send();
    CFakeNetAction* cancelled = Send();
    unsigned ip = pending->GetID(), iff = finished->GetID(), ic = cancelled->GetID();
    finished->Finish();
    cancelled->Finish();
    ASSERT_EQ(mgr.CancelAction(ic), 1);

    ASSERT_EQ(mgr.Stop(), 0);
    for (unsigned id : {ip, iff, ic}) {
        EXPECT_EQ(ledger.Releases(id), 1) << id;
    }
    mgr.DispatchFinished();
    EXPECT_TRUE(ledger.Completed().empty());
    EXPECT_EQ(mgr.CancelAction(ip), 0);
}

TEST_F(NetActionMgrTest, ManagerDeletedWhileStartedReleasesWhatItHolds)
{
    // Declared outside the block so that it is still there when the manager's destructor releases
    // the requests at the closing brace. No Stop is called, and one request is pending while the
    // other is queued.
    CFakeActionLedger own;
    unsigned ia = 0, ib = 0;
    {
        COLNetActionMgr local;
        local.Start();
        auto* a = new CFakeNetAction(&local, &own);
        auto* b = new CFakeNetAction(&local, &own);
        ia = a->GetID();
        ib = b->GetID();
        local.AddAction(a);
        local.AddAction(b);
        b->Finish();
    }
    EXPECT_EQ(own.Releases(ia), 1);
    EXPECT_EQ(own.Releases(ib), 1);
    EXPECT_TRUE(own.Completed().empty());
}

// The completion of the first request adds a second one whose back end answers
// at once, inside Request: both complete in the same drain.
struct CChain {
    COLNetActionMgr* mgr;
    CFakeActionLedger* ledger;
    // Stays 0, which is never a valid id, if the callback did not run.
    unsigned secondId = 0;
};

// Runs inside DispatchFinished and re-enters the manager: AddAction calls Request, whose hook
// calls Finish at once. The second request keeps its default callback, so the chain ends there.
void AddSecond(void* param, IOLCBNAction* request)
{
    auto* chain = static_cast<CChain*>(param);
    CFakeNetAction::Completed(chain->ledger, request);
    auto* second = new CFakeNetAction(chain->mgr, chain->ledger, [](CFakeNetAction* self) {
        self->SetResult(-21);
        self->Finish();
    });
    // Read before AddAction, because the request is finished inside that call.
    chain->secondId = second->GetID();
    chain->mgr->AddAction(second);
}

TEST_F(NetActionMgrTest, CompletionMayAddARequestThatCompletesInTheSameTurn)
{
    CChain chain{&mgr, &ledger};
    auto* first = new CFakeNetAction(&mgr, &ledger);
    // Replaces both the callback and its parameter, so the ledger is now reached through the
    // chain.
    first->SetCallback(&chain, &AddSecond);
    unsigned firstId = first->GetID();
    mgr.AddAction(first);
    first->Finish();

    mgr.DispatchFinished();
    ASSERT_NE(chain.secondId, 0u);
    // A drain that handled only what was queued when it began would leave the second id out.
    EXPECT_EQ(ledger.Completed(), (std::vector<unsigned>{firstId, chain.secondId}));
    EXPECT_EQ(ledger.Releases(firstId), 1);
    EXPECT_EQ(ledger.Releases(chain.secondId), 1);
    EXPECT_EQ(mgr.GetPendingCount(), 0);
}

// A back end on its own thread finishes requests while the logic thread adds,
// cancels and drains. Every request is released exactly once; a request is
// either completed or cancelled, never both.
TEST_F(NetActionMgrTest, ConcurrentFinishesCancelsAndDrainsReleaseEachRequestOnce)
{
    std::mutex qLock;
    std::condition_variable qWake;
    std::deque<CFakeNetAction*> inbox;
    bool closing = false;

    std::thread backEnd([&] {
        for (;;) {
            CFakeNetAction* action = nullptr;
            {
                std::unique_lock<std::mutex> g(qLock);
                qWake.wait(g, [&] { return closing || !inbox.empty(); });
                // Closing alone does not end the loop; requests still in the inbox are finished
                // first.
                if (inbox.empty()) {
                    return;
                }
                action = inbox.front();
                inbox.pop_front();
            }
            action->SetResult(0);
            action->Finish();
        }
    });

    // Below the ledger's kMax, so ids 1 to 2000 each have a slot of their own.
    constexpr int kCount = 2000;
    std::vector<unsigned> ids;
    std::vector<unsigned> cancelled;
    for (int i = 0; i < kCount; ++i) {
        auto* action = new CFakeNetAction(&mgr, &ledger, [&](CFakeNetAction* self) {
            std::lock_guard<std::mutex> g(qLock);
            inbox.push_back(self);
            qWake.notify_one();
        });
        unsigned id = action->GetID();
        ids.push_back(id);
        mgr.AddAction(action);
        // Aims at an older request, which may be pending, queued or already completed: i = 3 tries
        // ids[1], i = 10 tries ids[5]. No index is tried twice, and only an answer of 1 counts as
        // cancelled.
        if (i % 7 == 3 && mgr.CancelAction(ids[static_cast<size_t>(i) / 2]) == 1) {
            cancelled.push_back(ids[static_cast<size_t>(i) / 2]);
        }
        if (i % 5 == 0) {
            mgr.DispatchFinished();
        }
    }
    {
        std::lock_guard<std::mutex> g(qLock);
        closing = true;
        qWake.notify_one();
    }
    // After the join no further Finish can arrive, so one last drain empties the queue.
    backEnd.join();
    mgr.DispatchFinished();

    std::vector<unsigned> completed = ledger.Completed();
    // If, say, 100 cancels succeeded, exactly 1900 requests must have completed.
    EXPECT_EQ(completed.size() + cancelled.size(), static_cast<size_t>(kCount));
    for (unsigned id : cancelled) {
        EXPECT_EQ(std::count(completed.begin(), completed.end(), id), 0) << id;
    }
    for (unsigned id : ids) {
        ASSERT_EQ(ledger.Releases(id), 1) << id;
    }
    EXPECT_EQ(mgr.GetPendingCount(), 0);
    EXPECT_EQ(mgr.GetFinishedCount(), 0);
}

} // namespace
