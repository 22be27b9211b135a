// CBTDispatchQueue.h - a serial queue with its own named thread: the stand-in
// of the platform's serial dispatch queue on which a central delivers its
// events ("bt40"). Tasks run one at a time in the order they were queued;
// delayed tasks run once the platform tick (SysGetTickCount, so a test clock
// drives them) has reached their due time.
//
// Tests that run on a test clock call WaitAllIdle() before they move the
// clock, so that whatever the queues had to do at the current time is done.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class CBTDispatchQueue {
 public:
  explicit CBTDispatchQueue(const char* name);
  ~CBTDispatchQueue();  // Stop()
  CBTDispatchQueue(const CBTDispatchQueue&) = delete;
  CBTDispatchQueue& operator=(const CBTDispatchQueue&) = delete;

  const char* Name() const { return m_name; }
  // Queues a task; ignored once the queue is stopped.
  void Async(std::function<void()> fn);
  // Queues a task that runs when delayMs milliseconds of platform ticks passed.
  void AsyncAfter(uint32_t delayMs, std::function<void()> fn);
  // A poll run on the queue whenever it has nothing else to do; it answers
  // true when it queued work. Null removes it. Without nextMs it runs every
  // few ms. nextMs (asked after a poll that found nothing) says when the poll
  // must run again on the real clock: -1 once woken (a task, Wake), else
  // after that many ms; the queue never sleeps longer than its idle sleep
  // (50 ms) either way. On the test clock the hook keeps running every few
  // ms, as a test moves time under it.
  void SetIdleHook(std::function<bool()> hook, std::function<int32_t()> nextMs = nullptr);
  // Runs the idle hook soon: something it polls changed off the queue.
  void Wake();
  // True on the queue's own thread.
  bool IsCurrent() const;
  // Blocks until the queue has run every task that is due and its idle hook
  // found nothing more. Returns at once on the queue's own thread.
  void WaitIdle();
  // Ends the thread; tasks not yet run are dropped. Not on the queue itself.
  void Stop();

  // WaitIdle on every live queue of the process, repeated until a round
  // finds all of them idle without any having run a task.
  static void WaitAllIdle();

 private:
  struct Delayed {
    uint32_t due;
    uint64_t seq;
    std::function<void()> fn;
  };
  void Run();

  char m_name[32];
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::deque<std::function<void()>> m_ready;
  std::vector<Delayed> m_delayed;
  std::function<bool()> m_hook;
  std::function<int32_t()> m_hookNext;
  uint64_t m_seq = 0;
  uint64_t m_idlePasses = 0;
  uint64_t m_tasksRun = 0;
  bool m_woken = false;  // Wake was called since the idle pass began
  bool m_stop = false;
  std::thread m_thread;
};
