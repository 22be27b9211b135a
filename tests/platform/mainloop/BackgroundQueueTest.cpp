/*
 * Checks that queued work runs on the worker thread while its completion waits for the main loop.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <string>

#include "platform/mainloop/BackgroundQueue.h"
#include "platform/mainloop/ManualClock.h"

using namespace ui;

TEST(BackgroundQueue, WorkRunsOnItsNamedThreadAndResultsComeBackOnTheLoop) {
    ManualClock clock;
    MainLoop loop(clock);
    std::string workerName;
    std::thread::id doneThread;
    int result = 0;
    {
        BackgroundQueue queue(loop, "ui-background");
        queue.async<int>(
            [&] {
                char name[32] = {};
                pthread_getname_np(pthread_self(), name, sizeof(name));
                workerName = name;
                return 42;
            },
            [&](int r) {
                result = r;
                doneThread = std::this_thread::get_id();
            });
        // waitIdle() returns once the work has run, so a result of 0 shows that the completion is
        // held for the loop, not that the worker is late.
        queue.waitIdle();
        EXPECT_EQ(result, 0);  // not before the loop turns
        loop.pump();
    }
    EXPECT_EQ(workerName, "ui-background");
    EXPECT_EQ(result, 42);
    EXPECT_EQ(doneThread, std::this_thread::get_id());
}

TEST(BackgroundQueue, ResultForAGoneOwnerIsDropped) {
    ManualClock clock;
    MainLoop loop(clock);
    BackgroundQueue queue(loop, "ui-background");
    auto owner = std::make_shared<int>(0);
    bool done = false;
    queue.async([] {}, [&] { done = true; }, owner);
    queue.waitIdle();
    // The owner goes after the work has finished and before the loop turns, so the drop must be
    // decided on delivery.
    owner.reset();
    loop.pump();
    EXPECT_FALSE(done);
}
