// The boards' "readable" listener: set on one thread while the logic's
// thread raises it, set again from inside itself, and never reached once it
// has been replaced or removed. Meant to run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "online/dashboards/OLVIUnitsReadable.h"
#include "tests/WaitKit.h"

namespace {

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
    OLVIUnitsReadableRaise();
    OLVIUnitsReadableRaise();
    EXPECT_EQ(a.calls.load(), 1);
    EXPECT_EQ(b.calls.load(), 1);

    const tagOLIFDataUpdateSink_t none{nullptr, nullptr};
    b.next = &none;
    OLVIUnitsReadableRaise();
    OLVIUnitsReadableRaise();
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
    auto logic = std::make_unique<CRaiser>(raises);

    constexpr int kRounds = 300;
    CListener* current = nullptr;
    for (int round = 0; round < kRounds; ++round) {
        listeners.push_back(std::make_unique<CListener>());
        CListener* next = listeners.back().get();
        next->lock = &listenersLock;
        const tagOLIFDataUpdateSink_t sink = next->Sink();
        ASSERT_EQ(OLVIUnitSetReadableSink(&sink), 0);
        if (current != nullptr) {
            current->removed.store(true);
        }
        current = next;
        ASSERT_TRUE(kvtest::PollUntil("a call into the listener of round " + std::to_string(round),
                                      [&] { return current->calls.load() > 0; }));
        if (round % 5 == 4) {
            // None for a while: raises reach nobody.
            ASSERT_EQ(OLVIUnitSetReadableSink(nullptr), 0);
            current->removed.store(true);
            current = nullptr;
            const int seen = raises.load();
            ASSERT_TRUE(kvtest::PollUntil("raises with no listener", [&] { return raises.load() > seen + 2; }));
        }
    }
    ASSERT_EQ(OLVIUnitSetReadableSink(nullptr), 0);
    if (current != nullptr) {
        current->removed.store(true);
    }
    const int seen = raises.load();
    ASSERT_TRUE(kvtest::PollUntil("raises after the last removal", [&] { return raises.load() > seen + 2; }));
    logic.reset();

    for (size_t i = 0; i < listeners.size(); ++i) {
        EXPECT_GT(listeners[i]->calls.load(), 0) << "listener " << i;
        EXPECT_EQ(listeners[i]->callsAfterRemoval.load(), 0) << "listener " << i << " was reached after it was taken away";
    }
}

}  // namespace
