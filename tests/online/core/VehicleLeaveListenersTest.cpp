// The listeners told that a vehicle leaves: called with the registry
// unlocked, so that a listener may unregister itself or another one from
// inside its call, and never reached once its removal has returned, also
// while another thread announces. Meant to run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "online/core/COLListenerCalls.h"
#include "online/core/IOLVehicleLeaveListen.h"
#include "tests/WaitKit.h"
#include "tests/online/core/ListenerCallKit.h"

namespace {

using listenertest::kHangSeconds;

class CLeaveListener final : public IOLVehicleLeaveListen {
public:
    ~CLeaveListener() { OLRemoveVehicleLeaveListen(this); }
    void OnVehicleLeaving(const _taguuid_t* vehicle) override
    {
        if (removed.load()) {
            ++callsAfterRemoval;
        }
        {
            // Its own lock, as the watchers take theirs.
            std::lock_guard<std::mutex> lock(m_lock);
            last = *vehicle;
            std::this_thread::yield();
        }
        for (IOLVehicleLeaveListen* other : removeInCall) {
            OLRemoveVehicleLeaveListen(other);
        }
        removeInCall.clear();
        if (removed.load()) {
            ++callsAfterRemoval;
        }
        ++calls;
    }

    std::atomic<int> calls{0};
    std::atomic<bool> removed{false};
    std::atomic<int> callsAfterRemoval{0};
    _taguuid_t last{};
    std::vector<IOLVehicleLeaveListen*> removeInCall;

private:
    std::mutex m_lock;
};

_taguuid_t Vehicle(unsigned char n)
{
    _taguuid_t id{};
    std::memset(&id, n, sizeof(id));
    return id;
}

TEST(VehicleLeaveListenersTest, AListenerRemovesItselfAndALaterOneFromInsideItsCall)
{
    CLeaveListener first, second, third;
    OLAddVehicleLeaveListen(&first);
    OLAddVehicleLeaveListen(&second);
    OLAddVehicleLeaveListen(&second);  // kept once
    OLAddVehicleLeaveListen(&third);
    first.removeInCall = {&first, &second};
    const _taguuid_t car = Vehicle(7);
    // A removal from inside a call must not wait for that very call.
    kvtest::HangWatch watch(kHangSeconds);
    watch.Step("an announcement whose listener removes itself", [&] { OLNotifyVehicleLeaving(&car); });
    EXPECT_EQ(first.calls.load(), 1);
    EXPECT_EQ(second.calls.load(), 0) << "removed by an earlier listener, passed by";
    EXPECT_EQ(third.calls.load(), 1);
    EXPECT_EQ(std::memcmp(&third.last, &car, sizeof(car)), 0);

    watch.Step("the next announcement", [&] { OLNotifyVehicleLeaving(&car); });
    EXPECT_EQ(first.calls.load(), 1);
    EXPECT_EQ(second.calls.load(), 0);
    EXPECT_EQ(third.calls.load(), 2);
    OLRemoveVehicleLeaveListen(&third);
    OLRemoveVehicleLeaveListen(&third);  // absent: nothing
    OLNotifyVehicleLeaving(nullptr);
    OLNotifyVehicleLeaving(&car);
    EXPECT_EQ(third.calls.load(), 2);
}

// One thread announces without pause while another adds and removes
// listeners: a removal returns only once a call into that listener has
// ended, so none is reached after its removal returned.
TEST(VehicleLeaveListenersTest, AddedAndRemovedWhileAnotherThreadAnnouncesARemovedOneIsReachedNoMore)
{
    std::vector<std::unique_ptr<CLeaveListener>> listeners;  // outlive the announcer
    CLeaveListener keeper;                                   // always there
    OLAddVehicleLeaveListen(&keeper);
    struct CAnnouncer {
        std::atomic<bool> stop{false};
        std::thread thread;
        CAnnouncer() : thread([this] {
            const _taguuid_t car = Vehicle(3);
            while (!stop.load()) {
                OLNotifyVehicleLeaving(&car);
                std::this_thread::yield();
            }
        }) {}
        ~CAnnouncer()
        {
            stop.store(true);
            thread.join();
        }
    };
    kvtest::HangWatch watch(kHangSeconds);
    auto announcer = std::make_unique<CAnnouncer>();

    constexpr int kRounds = 300;
    for (int round = 0; round < kRounds; ++round) {
        listeners.push_back(std::make_unique<CLeaveListener>());
        CLeaveListener* l = listeners.back().get();
        OLAddVehicleLeaveListen(l);
        ASSERT_TRUE(kvtest::PollUntil("an announcement to the listener of round " + std::to_string(round),
                                      [&] { return l->calls.load() > 0; }, kHangSeconds));
        watch.Step("the removal of round " + std::to_string(round), [&] { OLRemoveVehicleLeaveListen(l); });
        l->removed.store(true);
    }
    const int seen = keeper.calls.load();
    ASSERT_TRUE(kvtest::PollUntil("announcements after the last removal", [&] { return keeper.calls.load() > seen + 2; },
                                  kHangSeconds));
    watch.Step("the announcer's end", [&] { announcer.reset(); });
    OLRemoveVehicleLeaveListen(&keeper);

    for (size_t i = 0; i < listeners.size(); ++i) {
        EXPECT_EQ(listeners[i]->callsAfterRemoval.load(), 0) << "listener " << i << " was reached after its removal";
    }
}

// The removal of a listener whose call is under way on another thread: the
// call is held until the removal is seen waiting for it, so a removal that
// does not wait (a call the registry did not count) is caught every time,
// however the two threads run; released, the call ends before the removal
// returns.
TEST(VehicleLeaveListenersTest, ARemovalWaitsForTheCallUnderWayOnAnotherThread)
{
    struct CHeld final : IOLVehicleLeaveListen {
        listenertest::CHeldCall call;
        void OnVehicleLeaving(const _taguuid_t*) override { call.Enter(); }
    } held;
    kvtest::HangWatch watch(kHangSeconds);
    OLAddVehicleLeaveListen(&held);
    std::atomic<bool> returned{false};
    std::atomic<bool> endedAtReturn{false};
    std::thread announcer([] {
        const _taguuid_t car = Vehicle(9);
        OLNotifyVehicleLeaving(&car);
    });
    std::thread remover;
    // However the test ends: the call let go, both threads joined.
    struct CEnd {
        std::function<void()> end;
        ~CEnd() { end(); }
    } end{[&] {
        held.call.Release();
        watch.Step("the announcement's end", [&] { announcer.join(); });
        if (remover.joinable()) watch.Step("the removal's end", [&] { remover.join(); });
        OLRemoveVehicleLeaveListen(&held);
    }};

    ASSERT_TRUE(held.call.WaitEntered());
    remover = std::thread([&] {
        OLRemoveVehicleLeaveListen(&held);
        endedAtReturn.store(held.call.Ended());
        returned.store(true);
    });
    ASSERT_TRUE(kvtest::PollUntil("the removal waiting for the call, or returning",
                                  [&] { return returned.load() || COLListenerCalls::WaitingRemovers() > 0; },
                                  kHangSeconds));
    EXPECT_FALSE(returned.load()) << "the removal returned while a call into the listener was under way";
    held.call.Release();
    watch.Step("the removal once the call ended", [&] { remover.join(); });
    EXPECT_TRUE(endedAtReturn.load()) << "the removal returned before the call into the listener ended";
}

}  // namespace
