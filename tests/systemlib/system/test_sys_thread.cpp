#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "systemlib/system/systemapi.h"

namespace {

// Timed waits are the one place where real time is the behaviour under test;
// bounds are generous so a loaded machine does not fail them.
int64_t MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
}

TEST(SysEvent, TimeoutAndMinimumWait) {
  sysHandle e = SysCreateEvent();
  ASSERT_NE(e, nullptr);
  auto t0 = std::chrono::steady_clock::now();
  uint32_t tick0 = SysGetTickCount();  // the real tick follows the same wait
  EXPECT_EQ(SysWaitEvent(e, 50), -14);
  EXPECT_GE(MsSince(t0), 50);
  EXPECT_GE(SysTickDiff(SysGetTickCount(), tick0), 49u);
  EXPECT_LT(SysTickDiff(SysGetTickCount(), tick0), 5000u);
  t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(SysWaitEvent(e, 0), -14);
  EXPECT_GE(MsSince(t0), 20);  // every wait lasts at least 20 ms
  SysCloseEvent(e);
}

TEST(SysEvent, AutoResetAndSetsDoNotAccumulate) {
  sysHandle e = SysCreateEvent();
  SysSetEvent(e);
  SysSetEvent(e);
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(SysWaitEvent(e, 1000), 0);
  EXPECT_GE(MsSince(t0), 20);
  EXPECT_LT(MsSince(t0), 900);
  EXPECT_EQ(SysWaitEvent(e, 30), -14);  // cleared by the first wait
  SysCloseEvent(e);
}

TEST(SysEvent, ForeverWaitEndsWhenAnotherThreadSets) {
  sysHandle e = SysCreateEvent();
  std::thread t([e] { SysSetEvent(e); });
  EXPECT_EQ(SysWaitEvent(e, -1), 0);
  t.join();
  SysCloseEvent(e);
}

struct ThreadArg {
  sysHandle done;
  std::atomic<int> ran{0};
};

void ThreadMain(void* p) {
  ThreadArg* a = static_cast<ThreadArg*>(p);
  a->ran = 1;
  SysSetEvent(a->done);
}

TEST(SysThread, StartsAndRefusesBadPriority) {
  ThreadArg arg;
  arg.done = SysCreateEvent();
  EXPECT_EQ(SysCreateThread(ThreadMain, &arg, 5, "bad"), nullptr);
  EXPECT_EQ(SysCreateThread(ThreadMain, &arg, -1, "bad"), nullptr);
  EXPECT_EQ(SysWaitEvent(arg.done, 30), -14);  // nothing started
  EXPECT_EQ(arg.ran.load(), 0);
  sysHandle h = SysCreateThread(ThreadMain, &arg, 0, "Obd2CoreThread");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(SysWaitEvent(arg.done, 5000), 0);
  EXPECT_EQ(arg.ran.load(), 1);
  SysCloseThread(h);
  SysCloseEvent(arg.done);
}

TEST(SysMutex, RecursiveThenFreeForOthers) {
  sysHandle m = SysCreateMutex();
  SysLockMutex(m);
  EXPECT_EQ(SysWaitMutex(m, 0), 0);  // same thread again
  {
    CSysAutoLock lock(m);  // and a third time
  }
  SysUnlockMutex(m);
  EXPECT_EQ(SysReleaseMutex(m), 0);
  std::atomic<int> got{0};
  std::thread t([&] {
    CSysAutoLock lock(m);
    got = 1;
  });
  t.join();
  EXPECT_EQ(got.load(), 1);
  SysCloseMutex(m);
  CSysAutoLock nullLock(nullptr);  // a null handle is no lock
}

TEST(SysThreadId, DiffersBetweenThreads) {
  _tagSysThreadId_t a, b;
  SysGetThreadId(&a);
  std::thread t([&] { SysGetThreadId(&b); });
  t.join();
  EXPECT_EQ(a.zero, 0u);
  EXPECT_NE(a.id, b.id);
}

class SysClockTest : public testing::Test {
 protected:
  void TearDown() override { SysTestClockRemove(); }
};

TEST_F(SysClockTest, FakeTickAndWallClock) {
  SysTestClockInstall(1000, 1700000000);
  EXPECT_EQ(SysTestClockIsInstalled(), 1);
  EXPECT_EQ(SysGetTickCount(), 1000u);
  EXPECT_EQ(SysGetTime(), 1700000000);
  SysTestClockAdvance(30001);
  EXPECT_EQ(SysGetTickCount(), 31001u);
  EXPECT_EQ(SysGetTime(), 1700000030);
  _tagSysDateTime_t dt;
  SysGetLocalTime(&dt);
  EXPECT_EQ(dt.microsecond, 1000);
  SysTestClockSetTime(0);
  EXPECT_EQ(SysGetTime(), 0);
  EXPECT_EQ(SysGetTickCount(), 31001u);
}

TEST_F(SysClockTest, TickDifferencesSurviveTheWrap) {
  SysTestClockInstall(0xFFFFFF00u, 0);
  uint32_t start = SysGetTickCount();
  SysTestClockAdvance(0x200);  // wraps past zero
  EXPECT_EQ(SysGetTickCount(), 0x100u);
  EXPECT_EQ(SysTickDiff(SysGetTickCount(), start), 0x200u);
  EXPECT_EQ(SysTickElapsed(start), 0x200u);
}

TEST_F(SysClockTest, InstantSleepAdvancesTheFakeClock) {
  SysTestClockInstall(0, 100);
  SysTestClockSetInstantSleep(1);
  auto t0 = std::chrono::steady_clock::now();
  SysSleep(60000);
  EXPECT_EQ(SysGetTickCount(), 60000u);
  sysHandle e = SysCreateEvent();
  EXPECT_EQ(SysWaitEvent(e, 120000), -14);
  EXPECT_EQ(SysGetTickCount(), 180000u);
  SysSetEvent(e);
  EXPECT_EQ(SysWaitEvent(e, 100), 0);
  EXPECT_EQ(SysWaitEvent(e, 5), -14);
  EXPECT_EQ(SysGetTickCount(), 180000u + 20u + 20u);  // a set event costs 20 ms; every wait at least 20
  EXPECT_LT(MsSince(t0), 5000);
  SysCloseEvent(e);
}

TEST_F(SysClockTest, PaceShortensRealWaitsUntilTheClockIsRemoved) {
  SysTestClockInstall(0, 100);
  SysTestClockSetPace(100);
  auto t0 = std::chrono::steady_clock::now();
  SysSleep(20000);  // 200 ms at this pace
  sysHandle e = SysCreateEvent();
  EXPECT_EQ(SysWaitEvent(e, 20000), -14);
  EXPECT_GE(MsSince(t0), 400);
  EXPECT_LT(MsSince(t0), 10000);
  EXPECT_EQ(SysGetTickCount(), 0u);  // the pace moves no clock; its driver does
  // A set event still ends a paced wait at once.
  SysSetEvent(e);
  EXPECT_EQ(SysWaitEvent(e, 20000), 0);
  // Without the test clock, waits are real again.
  SysTestClockRemove();
  t0 = std::chrono::steady_clock::now();
  SysSleep(300);
  EXPECT_GE(MsSince(t0), 300);
  SysCloseEvent(e);
}

sysHandle g_settleEvent = nullptr;
int g_settleCalls = 0;
void SettleSetsTheEvent() {
  // Stands for a worker that finishes its pending work: the first settle
  // delivers the event the sleeper waits for.
  if (g_settleCalls++ == 0) SysSetEvent(g_settleEvent);
}

TEST_F(SysClockTest, SettleHookRunsBeforeTheClockMoves) {
  SysTestClockInstall(0, 0);
  SysTestClockSetInstantSleep(1);
  g_settleEvent = SysCreateEvent();
  g_settleCalls = 0;
  SysTestClockSetSettleHook(SettleSetsTheEvent);
  // The hook sets the event before the timeout is spent: the wait reports it.
  EXPECT_EQ(SysWaitEvent(g_settleEvent, 4000), 0);
  EXPECT_EQ(SysGetTickCount(), 20u);
  EXPECT_EQ(g_settleCalls, 1);
  // Nothing more arrives: the full timeout passes, settled before and after.
  EXPECT_EQ(SysWaitEvent(g_settleEvent, 4000), -14);
  EXPECT_EQ(SysGetTickCount(), 4020u);
  EXPECT_EQ(g_settleCalls, 3);
  SysSleep(1000);
  EXPECT_EQ(g_settleCalls, 5);
  EXPECT_EQ(SysGetTickCount(), 5020u);
  SysTestClockRemove();  // also removes the hook
  SysTestClockInstall(0, 0);
  SysTestClockSetInstantSleep(1);
  SysSleep(10);
  EXPECT_EQ(g_settleCalls, 5);
  SysCloseEvent(g_settleEvent);
}

class SysTimeZoneTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* tz = getenv("TZ");
    hadTz_ = tz != nullptr;
    if (hadTz_) oldTz_ = tz;
  }
  void TearDown() override {
    if (hadTz_) setenv("TZ", oldTz_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  void Use(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  bool hadTz_ = false;
  std::string oldTz_;
};

TEST_F(SysTimeZoneTest, EpochInUtcAndElsewhere) {
  Use("UTC0");
  _tagSysDateTime_t dt;
  SysTimeToDateTime(0, &dt);
  EXPECT_EQ(dt.year, 1970);
  EXPECT_EQ(dt.month, 1);
  EXPECT_EQ(dt.day, 1);
  EXPECT_EQ(dt.hour, 0);
  EXPECT_EQ(dt.minute, 0);
  EXPECT_EQ(dt.second, 0);
  EXPECT_EQ(dt.weekday, 4);
  EXPECT_EQ(dt.microsecond, 0);
  Use("CST-8");  // China, no daylight saving
  SysTimeToDateTime(0, &dt);
  EXPECT_EQ(dt.hour, 8);
}

TEST_F(SysTimeZoneTest, RoundTripIncludingDaylightSaving) {
  const int32_t times[] = {0, 1402000000 /* June */, 1388000000 /* December */, 1700000000};
  for (const char* tz : {"UTC0", "CST-8", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
    Use(tz);
    for (int32_t t : times) {
      _tagSysDateTime_t dt;
      SysTimeToDateTime(t, &dt);
      EXPECT_EQ(SysDateTimeToTime(&dt), t) << tz << " " << t;
    }
  }
}

TEST_F(SysTimeZoneTest, LocalTimeOfTheFakeClock) {
  Use("UTC0");
  SysTestClockInstall(0, 1402000000);  // 2014-06-05 20:26:40 UTC, a Thursday
  _tagSysDateTime_t dt;
  SysGetLocalTime(&dt);
  SysTestClockRemove();
  EXPECT_EQ(dt.year, 2014);
  EXPECT_EQ(dt.month, 6);
  EXPECT_EQ(dt.day, 5);
  EXPECT_EQ(dt.weekday, 4);
  EXPECT_EQ(dt.hour, 20);
  EXPECT_EQ(dt.minute, 26);
  EXPECT_EQ(dt.second, 40);
  SysGetLocalTime(nullptr);  // ignored
}

}  // namespace
