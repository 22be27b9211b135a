// The boards' "readable" listener: set on one thread while the logic's
// thread raises it, set again from inside itself, and never reached once it
// has been replaced or removed. Meant to run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "online/core/COLListenerCalls.h"
#include "online/dashboards/OLVIUnitsReadable.h"
#include "tests/WaitKit.h"
#include "tests/online/core/ListenerCallKit.h"

namespace {

using listenertest::kHangSeconds;

struct CListener {
    std::atomic<int> calls{0};
    // Set once the setter that took this listener away has returned.
    std::atomic<bool> removed{false};
    std::atomic<int> callsAfterRemoval{0};
    // Taken by the listener, as the facade's takes its own locks.
    std::mutex* lock = nullptr;
    // Set from inside the call, on the raiser's thread, when not null.
    const tagOLIFDataUpdateSink_t* next = nullptr;

    static void OnUpdated(void* context)
    {
        auto* self = static_cast<CListener*>(context);
        if (self->removed.load()) {
            ++self->callsAfterRemoval;
        }
        if (self->lock != nullptr) {
            std::lock_guard<std::mutex> hold(*self->lock);
            std::this_thread::yield();  // a wider window for a setter to meet the call
        }
        if (self->next != nullptr) {
            OLVIUnitSetReadableSink(self->next);
            self->next = nullptr;
        }
        if (self->removed.load()) {
            ++self->callsAfterRemoval;
        }
        ++self->calls;
    }
    tagOLIFDataUpdateSink_t Sink() { return tagOLIFDataUpdateSink_t{this, &CListener::OnUpdated}; }
};

class VIUnitsReadableTest : public ::testing::Test {
protected:
    void TearDown() override { OLVIUnitSetReadableSink(nullptr); }
};

TEST_F(VIUnitsReadableTest, NoListenerOrARecordWithoutAFunctionIsNoCall)
{
    OLVIUnitsReadableRaise();
    CListener a;
    const tagOLIFDataUpdateSink_t sink = a.Sink();
    ASSERT_EQ(OLVIUnitSetReadableSink(&sink), 0);
    OLVIUnitsReadableRaise();
    EXPECT_EQ(a.calls.load(), 1);
    const tagOLIFDataUpdateSink_t empty{&a, nullptr};
    ASSERT_EQ(OLVIUnitSetReadableSink(&empty), 0);
    OLVIUnitsReadableRaise();
    ASSERT_EQ(OLVIUnitSetReadableSink(&sink), 0);
    ASSERT_EQ(OLVIUnitSetReadableSink(nullptr), 0);
    OLVIUnitsReadableRaise();
    EXPECT_EQ(a.calls.load(), 1);
}

// The listener replaces itself, or removes itself, from inside its call: the
// setter returns (the call under way is its own), and the next raise reaches
// only what was set.
TEST_F(VIUnitsReadableTest, AListenerSetsAnotherOrNoneFromInsideItsCall)
{
    CListener a, b;
    const tagOLIFDataUpdateSink_t sinkA = a.Sink();
    const tagOLIFDataUpdateSink_t sinkB = b.Sink();
    a.next = &sinkB;
    ASSERT_EQ(OLVIUnitSetReadableSink(&sinkA), 0);
    // A setter inside a call must not wait for that very call.
    kvtest::HangWatch watch(kHangSeconds);
    watch.Step("a raise whose listener sets another", [] { OLVIUnitsReadableRaise(); });
    watch.Step("the raise after it", [] { OLVIUnitsReadableRaise(); });
    EXPECT_EQ(a.calls.load(), 1);
    EXPECT_EQ(b.calls.load(), 1);

    const tagOLIFDataUpdateSink_t none{nullptr, nullptr};
    b.next = &none;
    watch.Step("a raise whose listener sets none", [] { OLVIUnitsReadableRaise(); });
    watch.Step("the raise after it", [] { OLVIUnitsReadableRaise(); });
    EXPECT_EQ(b.calls.load(), 2);
    EXPECT_EQ(a.calls.load(), 1);
}

// The logic's thread raises without pause while another thread sets one
// listener after another and, now and then, none: each setter returns only
// when a call into the listener it took away has ended, so no listener is
// reached after its setter returned, whichever way the two threads meet.
TEST_F(VIUnitsReadableTest, SetAndRaisedFromTwoThreadsAListenerTakenAwayIsReachedNoMore)
{
    std::mutex listenersLock;  // each listener takes it, as the facade takes its own
    std::vector<std::unique_ptr<CListener>> listeners;  // outlive the raiser
    std::atomic<int> raises{0};
    // The logic's thread, stopped and joined however the test ends.
    struct CRaiser {
        std::atomic<int>& raises;
        std::atomic<bool> stop{false};
        std::thread thread;
        explicit CRaiser(std::atomic<int>& r) : raises(r), thread([this] {
            while (!stop.load()) {
                OLVIUnitsReadableRaise();
                ++raises;
                std::this_thread::yield();
            }
        }) {}
        ~CRaiser()
        {
            stop.store(true);
            thread.join();
        }
    };
    kvtest::HangWatch watch(kHangSeconds);
    auto logic = std::make_unique<CRaiser>(raises);

    constexpr int kRounds = 300;
    CListener* current = nullptr;
    for (int round = 0; round < kRounds; ++round) {
        listeners.push_back(std::make_unique<CListener>());
        CListener* next = listeners.back().get();
        next->lock = &listenersLock;
        const tagOLIFDataUpdateSink_t sink = next->Sink();
        int set = -1;
        watch.Step("the setter of round " + std::to_string(round), [&] { set = OLVIUnitSetReadableSink(&sink); });
        ASSERT_EQ(set, 0);
        if (current != nullptr) {
            current->removed.store(true);
        }
        current = next;
        ASSERT_TRUE(kvtest::PollUntil("a call into the listener of round " + std::to_string(round),
                                      [&] { return current->calls.load() > 0; }, kHangSeconds));
        if (round % 5 == 4) {
            // None for a while: raises reach nobody.
            watch.Step("the removal of round " + std::to_string(round), [&] { set = OLVIUnitSetReadableSink(nullptr); });
            ASSERT_EQ(set, 0);
            current->removed.store(true);
            current = nullptr;
            const int seen = raises.load();
            ASSERT_TRUE(kvtest::PollUntil("raises with no listener", [&] { return raises.load() > seen + 2; },
                                          kHangSeconds));
        }
    }
    int set = -1;
    watch.Step("the last removal", [&] { set = OLVIUnitSetReadableSink(nullptr); });
    ASSERT_EQ(set, 0);
    if (current != nullptr) {
        current->removed.store(true);
    }
    const int seen = raises.load();
    ASSERT_TRUE(kvtest::PollUntil("raises after the last removal", [&] { return raises.load() > seen + 2; },
                                  kHangSeconds));
    watch.Step("the raiser's end", [&] { logic.reset(); });

    for (size_t i = 0; i < listeners.size(); ++i) {
        EXPECT_GT(listeners[i]->calls.load(), 0) << "listener " << i;
        EXPECT_EQ(listeners[i]->callsAfterRemoval.load(), 0) << "listener " << i << " was reached after it was taken away";
    }
}

// A listener replaced by another, or by none, while its call is under way on
// the raising thread: the call is held until the setter is seen waiting for
// it, so a setter that does not wait (a call the registry did not count) is
// caught every time, however the two threads run; released, the call ends
// before the setter returns.
TEST_F(VIUnitsReadableTest, ASetterWaitsForTheCallUnderWayOnAnotherThread)
{
    struct CHeld {
        listenertest::CHeldCall call;
        static void OnUpdated(void* context) { static_cast<CHeld*>(context)->call.Enter(); }
    };
    CListener other;
    const tagOLIFDataUpdateSink_t otherSink = other.Sink();
    struct Case {
        const char* what;
        const tagOLIFDataUpdateSink_t* next;
    };
    for (const Case& c : {Case{"replaced", &otherSink}, Case{"removed", nullptr}}) {
        SCOPED_TRACE(c.what);
        CHeld held;
        const tagOLIFDataUpdateSink_t heldSink{&held, &CHeld::OnUpdated};
        ASSERT_EQ(OLVIUnitSetReadableSink(&heldSink), 0);
        kvtest::HangWatch watch(kHangSeconds);
        std::atomic<bool> returned{false};
        std::atomic<bool> endedAtReturn{false};
        std::thread raiser([] { OLVIUnitsReadableRaise(); });
        std::thread setter;
        // However the case ends: the call let go, both threads joined, no listener.
        struct CEnd {
            std::function<void()> end;
            ~CEnd() { end(); }
        } end{[&] {
            held.call.Release();
            watch.Step("the raise's end", [&] { raiser.join(); });
            if (setter.joinable()) watch.Step("the setter's end", [&] { setter.join(); });
            OLVIUnitSetReadableSink(nullptr);
        }};

        ASSERT_TRUE(held.call.WaitEntered());
        setter = std::thread([&] {
            OLVIUnitSetReadableSink(c.next);
            endedAtReturn.store(held.call.Ended());
            returned.store(true);
        });
        ASSERT_TRUE(kvtest::PollUntil("the setter waiting for the call, or returning",
                                      [&] { return returned.load() || COLListenerCalls::WaitingRemovers() > 0; },
                                      kHangSeconds));
        EXPECT_FALSE(returned.load()) << "the setter returned while a call into the listener it took away was under way";
        held.call.Release();
        watch.Step("the setter once the call ended", [&] { setter.join(); });
        EXPECT_TRUE(endedAtReturn.load()) << "the setter returned before the call into the old listener ended";
    }
}

}  // namespace
