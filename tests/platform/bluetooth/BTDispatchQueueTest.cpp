#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <thread>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/bluetooth/CBTDispatchQueue.h"
#include "systemlib/system/systemapi.h"
#include "tests/WaitKit.h"

class BTDispatchQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { SysTestClockInstall(5000, 1700000000); }
  void TearDown() override { SysTestClockRemove(); }
};

TEST_F(BTDispatchQueueTest, RunsTasksInOrderOnItsNamedThread) {
  CBTDispatchQueue q("bt40");
  std::mutex m;
  std::vector<int> order;
  char name[32] = {0};
  for (int i = 0; i < 50; ++i) {
    q.Async([&, i] {
      std::lock_guard<std::mutex> lock(m);
      order.push_back(i);
      if (i == 0) pthread_getname_np(pthread_self(), name, sizeof(name));
    });
  }
  q.WaitIdle();
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
  EXPECT_STREQ(name, "bt40");
}

TEST_F(BTDispatchQueueTest, DelayedTasksWaitForTheClockAndKeepDueOrder) {
  CBTDispatchQueue q("bt40");
  std::mutex m;
  std::vector<int> order;
  auto push = [&](int v) {
    return [&, v] {
      std::lock_guard<std::mutex> lock(m);
      order.push_back(v);
    };
  };
  q.AsyncAfter(300, push(3));
  q.AsyncAfter(100, push(1));
  q.AsyncAfter(100, push(2));  // same due time: queued order
  q.WaitIdle();
  EXPECT_TRUE(order.empty());
  SysTestClockAdvance(99);
  q.WaitIdle();
  EXPECT_TRUE(order.empty());
  SysTestClockAdvance(1);
  q.WaitIdle();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  SysTestClockAdvance(200);
  q.WaitIdle();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(BTDispatchQueueTest, DelayAcrossTickWrapFiresOnTime) {
  SysTestClockSetTick(0xFFFFFF00u);
  CBTDispatchQueue q("bt40");
  std::atomic<int> ran{0};
  q.AsyncAfter(0x200, [&] { ran = 1; });
  SysTestClockAdvance(0x1FF);
  q.WaitIdle();
  EXPECT_EQ(ran.load(), 0);
  SysTestClockAdvance(1);
  q.WaitIdle();
  EXPECT_EQ(ran.load(), 1);
}

TEST_F(BTDispatchQueueTest, IdleHookWorkIsDoneBeforeWaitIdleReturns) {
  CBTDispatchQueue q("bt40");
  std::atomic<int> pending{5};
  std::atomic<int> done{0};
  q.SetIdleHook([&] {
    if (pending.load() == 0) return false;
    pending.fetch_sub(1);
    q.Async([&] { done.fetch_add(1); });
    return true;
  });
  CBTDispatchQueue::WaitAllIdle();
  EXPECT_EQ(done.load(), 5);
  q.SetIdleHook(nullptr);
}

TEST_F(BTDispatchQueueTest, StopDropsPendingTasksAndRefusesNewOnes) {
  std::atomic<int> ran{0};
  {
    CBTDispatchQueue q("bt40");
    q.AsyncAfter(1000, [&] { ran = 1; });
    q.Stop();
    q.Async([&] { ran = 2; });
    q.WaitIdle();  // returns at once on a stopped queue
  }
  EXPECT_EQ(ran.load(), 0);
}

// On the real clock a queue whose hook knows there is nothing to poll sleeps
// until it is woken or something is due: an idle link must not spin.
TEST(BTDispatchQueueRealClockTest, IdleHookSleepsUntilWokenAndDelayedTasksStillRun) {
  CBTDispatchQueue q("bt40");
  std::mutex m;
  std::condition_variable cv;
  int polls = 0;
  bool news = false;
  bool seen = false;
  bool ranDelayed = false;
  q.SetIdleHook(
      [&] {
        std::lock_guard<std::mutex> lock(m);
        ++polls;
        if (news) seen = true;
        cv.notify_all();
        return false;
      },
      [] { return -1; });
  const auto waitFor = [&](const char* what, const std::function<bool()>& pred) {
    std::unique_lock<std::mutex> lock(m);
    if (cv.wait_for(lock, std::chrono::duration<double>(kvtest::kWaitSeconds), pred)) return kvtest::Came();
    return kvtest::NotCome(what, kvtest::kWaitSeconds);
  };
  ASSERT_TRUE(waitFor("the first poll", [&] { return polls > 0; }));
  int before;
  {
    std::lock_guard<std::mutex> lock(m);
    before = polls;
  }
  // Four more polls of the idle queue, each after its longest sleep: a load
  // can only stretch them. A polling queue would run them in about 8 ms.
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(waitFor("four polls of the idle queue", [&] { return polls >= before + 4; }));
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100));
  {
    std::lock_guard<std::mutex> lock(m);
    news = true;
  }
  q.Wake();
  EXPECT_TRUE(waitFor("the poll after the wake", [&] { return seen; }));

  q.AsyncAfter(30, [&] {
    std::lock_guard<std::mutex> lock(m);
    ranDelayed = true;
    cv.notify_all();
  });
  EXPECT_TRUE(waitFor("the delayed task", [&] { return ranDelayed; }));
  q.SetIdleHook(nullptr);
}

// A Wake that lands after the hook found nothing but before the queue sleeps
// (here: while nextMs is asked) still runs the hook again at once; a lost one
// would leave the news waiting for the longest sleep.
TEST(BTDispatchQueueRealClockTest, AWakeBetweenThePollAndTheSleepIsNotLost) {
  using Clock = std::chrono::steady_clock;
  CBTDispatchQueue q("bt40");
  std::mutex m;
  std::condition_variable cv;
  bool armed = false;
  bool news = false;
  bool seen = false;
  Clock::time_point wokeAt;
  Clock::time_point seenAt;
  q.SetIdleHook(
      [&] {
        std::lock_guard<std::mutex> lock(m);
        if (news && !seen) {
          seen = true;
          seenAt = Clock::now();
          cv.notify_all();
        }
        return false;
      },
      [&] {
        {
          std::lock_guard<std::mutex> lock(m);
          if (!armed || news) return -1;
          news = true;
          wokeAt = Clock::now();
        }
        q.Wake();
        return -1;
      });
  {
    std::lock_guard<std::mutex> lock(m);
    armed = true;
  }
  q.Wake();
  std::unique_lock<std::mutex> lock(m);
  ASSERT_TRUE(cv.wait_for(lock, std::chrono::duration<double>(kvtest::kWaitSeconds), [&] { return seen; }));
  // The longest sleep is 50 ms; a kept wake costs one more pass.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(seenAt - wokeAt).count(), 25);
  lock.unlock();
  q.SetIdleHook(nullptr);
}
