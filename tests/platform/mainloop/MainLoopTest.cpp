#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/mainloop/MainLoop.h"
#include "platform/mainloop/MainLoopGate.h"
#include "platform/mainloop/ManualClock.h"

using namespace ui;

namespace {

struct LoopFixture : ::testing::Test {
    ManualClock clock;
    MainLoop loop{clock};
};

using MainLoopTimers = LoopFixture;
using MainLoopTasks = LoopFixture;
using MainLoopFades = LoopFixture;

}  // namespace

TEST_F(MainLoopTimers, RepeatingAndOneShotFireInDueOrderOverOneSecond) {
    std::vector<std::string> log;
    std::vector<double> times;
    auto rep = loop.scheduleTimer(0.05, true, [&] {
        log.push_back("r");
        times.push_back(clock.monotonicSeconds());
    });
    loop.postAfter(0.3, [&] { log.push_back("once@" + std::to_string(clock.monotonicSeconds()).substr(0, 4)); });
    loop.advance(clock, 1.0);

    ASSERT_EQ(times.size(), 20u);
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], 0.05 * double(i + 1), 1e-9) << i;
    // The one-shot comes after the sixth firing of the 0.05 s timer (both due at
    // 0.3 s; the earlier scheduled one first), and before the seventh.
    ASSERT_EQ(log.size(), 21u);
    EXPECT_EQ(log[6], "once@0.30");
    EXPECT_EQ(log[5], "r");
    EXPECT_EQ(log[7], "r");
    EXPECT_TRUE(rep->isValid());
    rep->invalidate();
    loop.advance(clock, 1.0);
    EXPECT_EQ(times.size(), 20u);
}

TEST_F(MainLoopTimers, LateRepeatingTimerSkipsMissedFiringsInOneTurn) {
    int fired = 0;
    auto t = loop.scheduleTimer(0.1, true, [&] { ++fired; });
    clock.advance(1.05);
    loop.turn();
    EXPECT_EQ(fired, 1);
    EXPECT_NEAR(t->fireTime(), 1.1, 1e-9);
}

TEST_F(MainLoopTimers, CallsWhoseOwnerIsGoneNeverRun) {
    int ran = 0;
    auto owner = std::make_shared<int>(1);
    loop.post([&] { ++ran; }, owner);
    auto timer = loop.scheduleTimer(0.1, true, [&] { ++ran; }, owner);
    loop.postAfter(0.2, [&] { ++ran; }, owner);
    loop.fade(0.5, [&](double) { ++ran; }, [&](bool) { ++ran; }, owner);
    owner.reset();
    loop.advance(clock, 1.0);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(timer->isValid());

    // An owner handed as a weak_ptr that is already gone counts as gone too.
    std::weak_ptr<int> gone;
    {
        auto tmp = std::make_shared<int>(2);
        gone = tmp;
    }
    loop.post([&] { ++ran; }, gone);
    loop.pump();
    EXPECT_EQ(ran, 0);

    // An owner that lives lets them run; no owner means always.
    auto alive = std::make_shared<int>(3);
    loop.post([&] { ++ran; }, alive);
    loop.post([&] { ++ran; });
    loop.pump();
    EXPECT_EQ(ran, 2);
}

TEST_F(MainLoopTimers, TimerInvalidatedByItsOwnCallbackStops) {
    int n = 0;
    std::shared_ptr<Timer> t;
    t = loop.scheduleTimer(0.05, true, [&] {
        if (++n == 3) t->invalidate();
    });
    loop.advance(clock, 1.0);
    EXPECT_EQ(n, 3);
}

TEST_F(MainLoopTasks, PostedDuringATurnRunsOnTheNextTurnInOrder) {
    std::vector<int> order;
    loop.post([&] {
        order.push_back(1);
        loop.post([&] { order.push_back(3); });
    });
    loop.post([&] { order.push_back(2); });
    loop.turn();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    loop.turn();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainLoopTasks, FourThreadsDeliverEveryTaskOnceInOrderPerThread) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) loop.postFromAnyThread([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    // The main thread keeps turning while the others post.
    bool done = false;
    while (!done) {
        loop.turn();
        done = true;
        for (auto& v : seen) done = done && v.size() == kPerThread;
        if (!done) std::this_thread::yield();
    }
    for (auto& th : threads) th.join();
    loop.pump();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t(kPerThread));
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST_F(MainLoopTasks, RunReturnsAfterQuitPostedFromAnotherThread) {
    int ran = 0;
    std::thread other([&] {
        loop.postFromAnyThread([&] { ++ran; });
        loop.postFromAnyThread([&] { loop.quit(); });
    });
    loop.run();
    other.join();
    EXPECT_EQ(ran, 1);
}

TEST_F(MainLoopFades, StepsRiseToOneThenCompletion) {
    std::vector<double> steps;
    bool finished = false;
    loop.fade(0.25, [&](double t) { steps.push_back(t); }, [&](bool ok) { finished = ok; });
    loop.advance(clock, 0.5);
    ASSERT_GE(steps.size(), 10u);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i], steps[i - 1]);
    EXPECT_DOUBLE_EQ(steps.back(), 1.0);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(loop.hasFades());

    int result = -1;
    const uint64_t id = loop.fade(1.0, nullptr, [&](bool ok) { result = ok ? 1 : 0; });
    loop.cancelFade(id);
    EXPECT_EQ(result, 0);
}

TEST_F(MainLoopTasks, TurnObserversRunAfterEveryTurnWhileTheirOwnerLives) {
    auto owner = std::make_shared<int>(0);
    int turns = 0;
    loop.addTurnObserver([&] { ++turns; }, owner);
    loop.turn();
    loop.turn();
    owner.reset();
    loop.turn();
    EXPECT_EQ(turns, 2);
}

// The gate a thread that may outlive the loop posts through: open while the
// loop lives, closed (posts dropped) once it has gone, and still there for the
// thread that kept it.
TEST(MainLoopGate, PostsWhileTheLoopLivesAndDropsThemAfter) {
    ManualClock clock;
    std::shared_ptr<MainLoopGate> gate;
    int ran = 0;
    {
        MainLoop loop{clock};
        gate = MainLoopGate::of(loop);
        ASSERT_TRUE(gate);
        EXPECT_EQ(MainLoopGate::of(loop), gate);
        EXPECT_TRUE(gate->open());
        std::thread worker([&] { EXPECT_TRUE(gate->post([&] { ++ran; })); });
        worker.join();
        EXPECT_FALSE(gate->post(nullptr));
        loop.pump();
        EXPECT_EQ(ran, 1);
        // Queued but never run: it goes with the loop.
        EXPECT_TRUE(gate->post([&] { ++ran; }));
    }
    EXPECT_FALSE(gate->open());
    bool dropped = false;
    std::thread late([&] { dropped = !gate->post([&] { ++ran; }); });
    late.join();
    EXPECT_TRUE(dropped);
    EXPECT_EQ(ran, 1);
}

// A loop that goes while another thread posts through its gate: every post
// either reaches the living loop or is dropped (run under the sanitizers).
TEST(MainLoopGate, ALoopGoingWhileAThreadPostsIsNotReachedAfter) {
    ManualClock clock;
    auto loop = std::make_unique<MainLoop>(clock);
    std::shared_ptr<MainLoopGate> gate = MainLoopGate::of(*loop);
    std::atomic<int> posted{0};
    std::thread worker([&] {
        while (gate->post([] {})) posted.fetch_add(1);
    });
    while (posted.load() < 100) std::this_thread::yield();
    loop.reset();
    worker.join();
    EXPECT_FALSE(gate->open());
}

// A worker posting to whichever loop is current while the screens' loop
// goes (a test host torn down before the logic stops, the app closing):
// each post lands in a living loop or is dropped, never in one going.
TEST(MainLoopCurrent, PostsFromAnotherThreadMeetOnlyALivingLoop) {
    ManualClock clock;
    std::atomic<bool> stop{false};
    std::atomic<int> landed{0};
    std::thread worker([&] {
        while (!stop.load())
            if (MainLoop::postToCurrent([] {})) landed.fetch_add(1);
    });
    for (int round = 0; round < 200; ++round) {
        auto loop = std::make_unique<MainLoop>(clock);
        MainLoop::setCurrent(loop.get());
        // Let the worker reach this loop before it goes, a bounded while.
        for (int spin = 0; spin < 100000 && landed.load() <= round; ++spin) std::this_thread::yield();
        loop.reset();
        EXPECT_EQ(MainLoop::current(), nullptr) << "a gone loop is still current";
    }
    stop.store(true);
    worker.join();
    EXPECT_FALSE(MainLoop::postToCurrent([] {})) << "a post with no loop was taken";
}
