// Mutexes, events, threads, sleep, the tick count, local time and the test
// clock that replaces the tick and the wall clock in tests.
#include <assert.h>
#include <errno.h>
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "systemlib/system/systemapi.h"

// ---------------------------------------------------------------------------
// Test clock

namespace {

std::atomic<int32_t> g_fakeOn{0};
std::atomic<int32_t> g_fakeInstant{0};
std::atomic<int32_t> g_fakePace{1};
std::atomic<uint32_t> g_fakeTick{0};
std::atomic<int64_t> g_fakeWallMs{0};

std::atomic<SysTestClockSettleProc> g_settle{nullptr};

bool InstantSleep() { return g_fakeOn.load() != 0 && g_fakeInstant.load() != 0; }

// A wait of ms on the test clock, in real ms; a wait that was not zero stays
// at least 1 ms so a polling thread still yields.
int64_t PacedMs(int64_t ms) {
  const int32_t pace = g_fakeOn.load() != 0 ? g_fakePace.load() : 1;
  if (pace <= 1 || ms <= 0) return ms;
  const int64_t paced = ms / pace;
  return paced > 0 ? paced : 1;
}

void Settle() {
  SysTestClockSettleProc hook = g_settle.load();
  if (hook != nullptr) hook();
}

}  // namespace

void SysTestClockInstall(uint32_t tick, int64_t wallSeconds) {
  g_fakeTick.store(tick);
  g_fakeWallMs.store(wallSeconds * 1000);
  g_fakeInstant.store(0);
  g_fakeOn.store(1);
}

void SysTestClockRemove() {
  g_fakeOn.store(0);
  g_fakeInstant.store(0);
  g_fakePace.store(1);
  g_settle.store(nullptr);
}

int32_t SysTestClockIsInstalled() { return g_fakeOn.load(); }

void SysTestClockAdvance(uint32_t ms) {
  g_fakeTick.fetch_add(ms);
  g_fakeWallMs.fetch_add(ms);
}

void SysTestClockSetTick(uint32_t tick) { g_fakeTick.store(tick); }
void SysTestClockSetTime(int64_t wallSeconds) { g_fakeWallMs.store(wallSeconds * 1000); }
// 2 is instant sleep for a test whose one thread is all that reads the clock:
// there is nobody to yield to, and on a loaded machine each yield costs a
// whole time slice, which made a loop of many thousand sleeps take minutes.
void SysTestClockSetInstantSleep(int32_t on) { g_fakeInstant.store(on == 2 ? 2 : (on != 0 ? 1 : 0)); }
void SysTestClockSetPace(int32_t multiple) { g_fakePace.store(multiple > 1 ? multiple : 1); }
void SysTestClockSetSettleHook(SysTestClockSettleProc hook) { g_settle.store(hook); }

// ---------------------------------------------------------------------------
// Mutexes

sysHandle SysCreateMutex() {
  pthread_mutex_t* m = static_cast<pthread_mutex_t*>(SysMalloc(sizeof(pthread_mutex_t)));
  if (m == nullptr) return nullptr;
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(m, &attr);
  pthread_mutexattr_destroy(&attr);
  return m;
}

void SysCloseMutex(sysHandle h) {
  if (h == nullptr) return;
  pthread_mutex_destroy(static_cast<pthread_mutex_t*>(h));
  SysFree(h);
}

void SysLockMutex(sysHandle h) {
  if (h != nullptr) pthread_mutex_lock(static_cast<pthread_mutex_t*>(h));
}

void SysUnlockMutex(sysHandle h) {
  if (h != nullptr) pthread_mutex_unlock(static_cast<pthread_mutex_t*>(h));
}

int32_t SysWaitMutex(sysHandle mhandle, int32_t /*timeout*/) {
  assert(mhandle != (sysHandle)NULL);
  if (mhandle == nullptr) return -4;
  pthread_mutex_lock(static_cast<pthread_mutex_t*>(mhandle));
  return 0;
}

int32_t SysReleaseMutex(sysHandle mhandle) {
  assert(mhandle != (sysHandle)NULL);
  if (mhandle == nullptr) return -4;
  pthread_mutex_unlock(static_cast<pthread_mutex_t*>(mhandle));
  return 0;
}

// ---------------------------------------------------------------------------
// Events

namespace {

struct SysEvent {
  pthread_mutex_t mutex;
  pthread_cond_t cond;
  unsigned char flag;
};

timespec MonotonicNow() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts;
}

timespec AddMs(timespec ts, int64_t ms) {
  ts.tv_sec += static_cast<time_t>(ms / 1000);
  ts.tv_nsec += static_cast<long>((ms % 1000) * 1000000);
  if (ts.tv_nsec >= 1000000000L) {
    ts.tv_sec += 1;
    ts.tv_nsec -= 1000000000L;
  }
  return ts;
}

void RealSleepMs(uint32_t ms) {
  timespec ts;
  ts.tv_sec = static_cast<time_t>(ms / 1000);
  ts.tv_nsec = static_cast<long>((ms % 1000) * 1000000L);
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace

sysHandle SysCreateEvent() {
  SysEvent* e = static_cast<SysEvent*>(SysMalloc(sizeof(SysEvent)));
  if (e == nullptr) return nullptr;
  pthread_mutex_init(&e->mutex, nullptr);
  // Deadlines are measured on the monotonic clock, so setting the system
  // clock never stretches or cuts a wait.
  pthread_condattr_t ca;
  pthread_condattr_init(&ca);
  pthread_condattr_setclock(&ca, CLOCK_MONOTONIC);
  pthread_cond_init(&e->cond, &ca);
  pthread_condattr_destroy(&ca);
  e->flag = 0;
  return e;
}

int32_t SysCloseEvent(sysHandle ehandle) {
  assert(ehandle != (sysHandle)NULL);
  if (ehandle == nullptr) return -4;
  SysEvent* e = static_cast<SysEvent*>(ehandle);
  pthread_cond_destroy(&e->cond);
  pthread_mutex_destroy(&e->mutex);
  SysFree(e);
  return 0;
}

int32_t SysSetEvent(sysHandle ehandle) {
  assert(ehandle != (sysHandle)NULL);
  if (ehandle == nullptr) return -4;
  SysEvent* e = static_cast<SysEvent*>(ehandle);
  pthread_mutex_lock(&e->mutex);
  unsigned char old = e->flag;
  e->flag = 1;
  // Signalled under the lock: the waiter cannot miss it, and the event
  // cannot be closed by a woken waiter while this call still touches it.
  if (old == 0) pthread_cond_signal(&e->cond);
  pthread_mutex_unlock(&e->mutex);
  return 0;
}

int32_t SysWaitEvent(sysHandle ehandle, int32_t ms) {
  assert(ehandle != (sysHandle)NULL);
  if (ehandle == nullptr) return -4;
  SysEvent* e = static_cast<SysEvent*>(ehandle);
  if (InstantSleep() && ms >= 0) {
    auto takeFlag = [e] {
      pthread_mutex_lock(&e->mutex);
      bool set = e->flag != 0;
      e->flag = 0;
      pthread_mutex_unlock(&e->mutex);
      return set;
    };
    bool set = takeFlag();
    if (!set) {
      Settle();  // no lock held: the hook may wait for other threads
      set = takeFlag();
    }
    if (set) {
      SysTestClockAdvance(20);
      return 0;
    }
    SysTestClockAdvance(static_cast<uint32_t>(ms < 20 ? 20 : ms));
    Settle();
    return -14;
  }
  timespec deadline = AddMs(MonotonicNow(), PacedMs(ms < 0 ? 0 : ms));
  pthread_mutex_lock(&e->mutex);
  // Every wait lasts at least 20 ms; a set from another thread waits for the
  // sleep to end. The worker threads rely on this as their minimum pace.
  RealSleepMs(static_cast<uint32_t>(PacedMs(20)));
  int32_t result = 0;
  for (;;) {
    if (e->flag != 0) {
      result = 0;
      break;
    }
    if (ms < 0) {
      if (pthread_cond_wait(&e->cond, &e->mutex) != 0) {
        result = -1;
        break;
      }
      continue;
    }
    int r = pthread_cond_timedwait(&e->cond, &e->mutex, &deadline);
    if (r == ETIMEDOUT) {
      // A set that raced with the deadline is reported rather than lost.
      result = e->flag != 0 ? 0 : -14;
      break;
    }
    if (r != 0) {
      result = -1;
      break;
    }
  }
  e->flag = 0;
  pthread_mutex_unlock(&e->mutex);
  return result;
}

void SysSleep(uint32_t ms) {
  if (InstantSleep()) {
    Settle();
    SysTestClockAdvance(ms);
    Settle();
    if (g_fakeInstant.load() == 1) sched_yield();
    return;
  }
  RealSleepMs(static_cast<uint32_t>(PacedMs(ms)));
}

// ---------------------------------------------------------------------------
// Threads

namespace {

// Thread handles are tokens; they stay reachable in this list until
// SysCloseThread, so a caller that drops one leaks nothing for good.
struct ThreadToken {
  pthread_t thread;
  ThreadToken* prev;
  ThreadToken* next;
};

pthread_mutex_t g_tokenLock = PTHREAD_MUTEX_INITIALIZER;
ThreadToken* g_tokens = nullptr;

struct StartRecord {
  SysThreadProc proc;
  void* arg;
  char name[16];
};

void* ThreadEntry(void* p) {
  StartRecord* rec = static_cast<StartRecord*>(p);
  if (rec->name[0] != '\0') pthread_setname_np(pthread_self(), rec->name);
  rec->proc(rec->arg);
  SysFree(rec);
  return nullptr;
}

void LinkToken(ThreadToken* t) {
  pthread_mutex_lock(&g_tokenLock);
  t->next = g_tokens;
  if (g_tokens != nullptr) g_tokens->prev = t;
  g_tokens = t;
  pthread_mutex_unlock(&g_tokenLock);
}

bool UnlinkToken(ThreadToken* t) {
  bool found = false;
  pthread_mutex_lock(&g_tokenLock);
  for (ThreadToken* p = g_tokens; p != nullptr; p = p->next) {
    if (p == t) {
      found = true;
      break;
    }
  }
  if (found) {
    if (t->prev != nullptr) t->prev->next = t->next;
    else g_tokens = t->next;
    if (t->next != nullptr) t->next->prev = t->prev;
  }
  pthread_mutex_unlock(&g_tokenLock);
  return found;
}

}  // namespace

sysHandle SysCreateThread(SysThreadProc proc, void* arg, int32_t priority, const char* name) {
  if (proc == nullptr || priority < 0 || priority > 4) return nullptr;
  ThreadToken* token = static_cast<ThreadToken*>(SysMalloc(sizeof(ThreadToken)));
  StartRecord* rec = static_cast<StartRecord*>(SysMalloc(sizeof(StartRecord)));
  if (token == nullptr || rec == nullptr) {
    SysFree(token);
    SysFree(rec);
    return nullptr;
  }
  rec->proc = proc;
  rec->arg = arg;
  if (name != nullptr) strncpy(rec->name, name, sizeof(rec->name) - 1);

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_attr_setstacksize(&attr, 1048576);
  // The thread is linked before it may run; a thread that could not be
  // started gets no handle, so nobody waits for its exit.
  int r = pthread_create(&token->thread, &attr, ThreadEntry, rec);
  pthread_attr_destroy(&attr);
  if (r != 0) {
    SysFree(rec);
    SysFree(token);
    return nullptr;
  }
  LinkToken(token);
  return token;
}

void SysCloseThread(sysHandle h) {
  if (h == nullptr) return;
  ThreadToken* t = static_cast<ThreadToken*>(h);
  if (UnlinkToken(t)) SysFree(t);
}

void SysGetThreadId(_tagSysThreadId_t* out) {
  if (out == nullptr) return;
  uint64_t id = static_cast<uint64_t>(pthread_self());
  out->id = static_cast<uint32_t>(id & 0xFFFFFFFFu);
  out->zero = 0;
}

// ---------------------------------------------------------------------------
// Time

uint32_t SysGetTickCount() {
  if (g_fakeOn.load() != 0) return g_fakeTick.load();
  // The monotonic clock: the tick never jumps when the date is set.
  static const timespec origin = MonotonicNow();
  timespec now = MonotonicNow();
  int64_t ms = static_cast<int64_t>(now.tv_sec - origin.tv_sec) * 1000 +
               (now.tv_nsec - origin.tv_nsec) / 1000000;
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

namespace {

void NowWall(time_t* sec, int32_t* usec) {
  if (g_fakeOn.load() != 0) {
    int64_t ms = g_fakeWallMs.load();
    int64_t s = ms / 1000;
    int64_t rem = ms % 1000;
    if (rem < 0) {
      rem += 1000;
      s -= 1;
    }
    *sec = static_cast<time_t>(s);
    *usec = static_cast<int32_t>(rem * 1000);
    return;
  }
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  *sec = ts.tv_sec;
  *usec = static_cast<int32_t>(ts.tv_nsec / 1000);
}

void FillDateTime(time_t t, int32_t usec, _tagSysDateTime_t* out) {
  struct tm tmv;
  memset(&tmv, 0, sizeof(tmv));
  localtime_r(&t, &tmv);
  out->year = tmv.tm_year + 1900;
  out->month = tmv.tm_mon + 1;
  out->weekday = tmv.tm_wday;
  out->day = tmv.tm_mday;
  out->hour = tmv.tm_hour;
  out->minute = tmv.tm_min;
  out->second = tmv.tm_sec;
  out->microsecond = usec;
}

}  // namespace

void SysGetLocalTime(_tagSysDateTime_t* out) {
  if (out == nullptr) return;
  time_t sec;
  int32_t usec;
  NowWall(&sec, &usec);
  FillDateTime(sec, usec, out);
}

int32_t SysGetTime() {
  // Seconds since 1970 of "now". Taken directly rather than by breaking the
  // local time down and rebuilding it, which would be an hour off during
  // daylight saving time.
  time_t sec;
  int32_t usec;
  NowWall(&sec, &usec);
  return static_cast<int32_t>(sec);
}

int32_t SysDateTimeToTime(const _tagSysDateTime_t* dt) {
  if (dt == nullptr) return 0;
  struct tm tmv;
  memset(&tmv, 0, sizeof(tmv));
  tmv.tm_year = dt->year - 1900;
  tmv.tm_mon = dt->month - 1;
  tmv.tm_mday = dt->day;
  tmv.tm_hour = dt->hour;
  tmv.tm_min = dt->minute;
  tmv.tm_sec = dt->second;
  tmv.tm_isdst = -1;  // the platform decides, so the round trip holds in DST zones
  return static_cast<int32_t>(mktime(&tmv));
}

void SysTimeToDateTime(int32_t t, _tagSysDateTime_t* out) {
  if (out == nullptr) return;
  FillDateTime(static_cast<time_t>(t), 0, out);
}
