// DEZUVNetRecorder.h - a recording completion for calling entries of the
// network table directly in tests.
//
//   DEZUVNetRecorder<OLCBNNetLogoffDone_t> rec;
//   DEZUVNetLogoff(rec.Context(), rec.Done());
//   ASSERT_TRUE(rec.Wait());                 // the completion ran
//   EXPECT_EQ(rec.Code(), 0);
//
// Results are read inside the completion only: give OnDone a function that
// copies what the test checks (the entry frees its buffers afterwards).
//   rec.OnDone([&](int code, int total, int count, const tagOLCBNTourInfo_t* t) { ... });
#pragma once

#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "tests/WaitKit.h"

template <class TDone>
class DEZUVNetRecorder;

template <class... TResults>
class DEZUVNetRecorder<int (*)(void*, int, TResults...)> {
 public:
  using DoneFn = int (*)(void*, int, TResults...);

  void* Context() { return this; }
  DoneFn Done() const { return &Record; }
  void OnDone(std::function<void(int, TResults...)> fn) { m_onDone = std::move(fn); }

  // Waits until the completion ran at least once. Every entry completes (with
  // its answer, a failure or the client's own timeout), so one that has not
  // after the kit's generous bound was lost: the answer fails, naming it.
  kvtest::Outcome Wait(double seconds = kvtest::kWaitSeconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_cv.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return m_calls > 0; }))
      return kvtest::Came();
    return kvtest::NotCome("the entry's completion", seconds);
  }
  int Calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
  }
  int Code() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_code;
  }
  // Name of the thread the last completion ran on.
  std::string Thread() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread;
  }
  std::thread::id ThreadId() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_threadId;
  }

 private:
  static int Record(void* context, int code, TResults... results) {
    auto* self = static_cast<DEZUVNetRecorder*>(context);
    if (self->m_onDone) self->m_onDone(code, results...);
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof(name));
    // Notified under the lock: a waiter may destroy the recorder as soon as
    // it sees the call.
    std::lock_guard<std::mutex> lock(self->m_mutex);
    ++self->m_calls;
    self->m_code = code;
    self->m_thread = name;
    self->m_threadId = std::this_thread::get_id();
    self->m_cv.notify_all();
    return 0;
  }

  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  std::function<void(int, TResults...)> m_onDone;
  int m_calls = 0;
  int m_code = 0x7fffffff;
  std::string m_thread;
  std::thread::id m_threadId;
};
