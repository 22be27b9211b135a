#include "platform/bluetooth/CBTDispatchQueue.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>

#include "systemlib/system/systemapi.h"

namespace {
// The shortest sleep of a queue that polls, and the longest of one that waits
// for nothing it knows of (a task or Wake ends it early).
constexpr int64_t kPollMs = 2;
constexpr int64_t kIdleMs = 50;

std::mutex& RegistryMutex() {
  static std::mutex m;
  return m;
}
std::set<CBTDispatchQueue*>& Registry() {
  static std::set<CBTDispatchQueue*> s;
  return s;
}
}  // namespace

CBTDispatchQueue::CBTDispatchQueue(const char* name) {
  memset(m_name, 0, sizeof(m_name));
  if (name != nullptr) strncpy(m_name, name, sizeof(m_name) - 1);
  m_thread = std::thread([this] { Run(); });
  std::lock_guard<std::mutex> lock(RegistryMutex());
  Registry().insert(this);
}

CBTDispatchQueue::~CBTDispatchQueue() {
  {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    Registry().erase(this);
  }
  Stop();
}

void CBTDispatchQueue::Async(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_stop) return;
  m_ready.push_back(std::move(fn));
  m_wake.notify_one();
}

void CBTDispatchQueue::AsyncAfter(uint32_t delayMs, std::function<void()> fn) {
  if (delayMs == 0) {
    Async(std::move(fn));
    return;
  }
  const uint32_t due = SysGetTickCount() + delayMs;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_stop) return;
  m_delayed.push_back(Delayed{due, m_seq++, std::move(fn)});
  m_wake.notify_one();
}

void CBTDispatchQueue::SetIdleHook(std::function<bool()> hook, std::function<int32_t()> nextMs) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_hook = std::move(hook);
  m_hookNext = m_hook ? std::move(nextMs) : nullptr;
}

void CBTDispatchQueue::Wake() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_woken = true;
  m_wake.notify_one();
}

bool CBTDispatchQueue::IsCurrent() const { return std::this_thread::get_id() == m_thread.get_id(); }

void CBTDispatchQueue::Run() {
  pthread_setname_np(pthread_self(), m_name);
  std::unique_lock<std::mutex> lock(m_mutex);
  while (!m_stop) {
    // Move the delayed tasks that came due, earliest first, behind the ready ones.
    if (!m_delayed.empty()) {
      const uint32_t now = SysGetTickCount();
      std::vector<Delayed> due;
      for (auto it = m_delayed.begin(); it != m_delayed.end();) {
        if (static_cast<int32_t>(SysTickDiff(now, it->due)) >= 0) {
          due.push_back(std::move(*it));
          it = m_delayed.erase(it);
        } else {
          ++it;
        }
      }
      std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
        const int32_t d = static_cast<int32_t>(SysTickDiff(a.due, b.due));
        return d != 0 ? d < 0 : a.seq < b.seq;
      });
      for (auto& d : due) m_ready.push_back(std::move(d.fn));
    }
    if (!m_ready.empty()) {
      std::function<void()> fn = std::move(m_ready.front());
      m_ready.pop_front();
      lock.unlock();
      fn();
      fn = nullptr;  // destroy captures outside the lock
      lock.lock();
      ++m_tasksRun;
      continue;
    }
    // On the test clock a test moves time under the queue: delayed tasks and
    // the hook are polled every few ms. On the real clock the queue sleeps
    // until the earliest thing it knows of, so an idle link costs no CPU.
    const bool testClock = SysTestClockIsInstalled() != 0;
    int64_t sleepMs = kIdleMs;
    // A Wake from here on, while the hook runs unlocked, means another poll:
    // its notify may come before the queue waits and so be missed.
    m_woken = false;
    if (m_hook) {
      std::function<bool()> hook = m_hook;
      std::function<int32_t()> next = m_hookNext;
      lock.unlock();
      const bool posted = hook();
      // 0 (poll again after kPollMs) on the test clock or without nextMs.
      const int32_t hookMs = (!posted && next && !testClock) ? next() : 0;
      lock.lock();
      if (posted || !m_ready.empty() || m_woken) continue;
      if (hookMs >= 0) sleepMs = std::min<int64_t>(sleepMs, std::max<int32_t>(hookMs, kPollMs));
    }
    if (!m_delayed.empty()) {
      int64_t untilDue = kPollMs;
      if (!testClock) {
        const uint32_t now = SysGetTickCount();
        untilDue = kIdleMs;
        for (const Delayed& d : m_delayed) {
          untilDue = std::min<int64_t>(untilDue, static_cast<int32_t>(SysTickDiff(d.due, now)));
        }
      }
      sleepMs = std::min(sleepMs, std::max<int64_t>(untilDue, kPollMs));
    }
    ++m_idlePasses;
    m_idle.notify_all();
    m_wake.wait_for(lock, std::chrono::milliseconds(sleepMs));
  }
  m_ready.clear();
  m_delayed.clear();
  m_idle.notify_all();
}

void CBTDispatchQueue::WaitIdle() {
  if (IsCurrent()) return;
  std::unique_lock<std::mutex> lock(m_mutex);
  // Two passes: the first may have begun before this call.
  const uint64_t target = m_idlePasses + 2;
  while (!m_stop && m_idlePasses < target) {
    m_wake.notify_one();
    m_idle.wait_for(lock, std::chrono::milliseconds(1));
  }
}

void CBTDispatchQueue::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
    m_wake.notify_all();
  }
  if (!m_thread.joinable()) return;
  // Stopped from one of its own tasks: the thread ends after that task.
  if (IsCurrent()) {
    m_thread.detach();
  } else {
    m_thread.join();
  }
}

void CBTDispatchQueue::WaitAllIdle() {
  for (int round = 0; round < 100; ++round) {
    std::vector<CBTDispatchQueue*> queues;
    std::lock_guard<std::mutex> reg(RegistryMutex());
    queues.assign(Registry().begin(), Registry().end());
    bool quiet = true;
    for (CBTDispatchQueue* q : queues) {
      uint64_t before;
      {
        std::lock_guard<std::mutex> lock(q->m_mutex);
        before = q->m_tasksRun;
      }
      q->WaitIdle();
      std::lock_guard<std::mutex> lock(q->m_mutex);
      if (q->m_tasksRun != before) quiet = false;
    }
    if (quiet) return;
  }
}
