// DEZUVNetCalls.h - the calls of the network table that the cloud client
// still holds, and the gate every completion passes.
//
// Each request entry opens a call here. Its completion runs only through
// Deliver, which lets it through once: a second completion of the same call,
// or any completion of a call that Stop has cancelled, is dropped. Stop closes
// the gate for every call open at that moment, cancels the transfers of the
// shared client and returns once no completion is running, so nothing can
// reach the online logic afterwards (it may release its requests right away).
// Between Stop and Start an entry completes at once with -1. The gate is open
// when the process starts, so tests may call entries without Start.
//
// Deliver may run on any thread: the client's queue "ARHttpClient", or the
// calling thread for answers known at once. Stop and Start may be called on
// any thread except inside a completion of this gate for Stop's transfer wait
// (it is skipped on the client's own queue).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

class DEZUVNetCalls {
 public:
  // One call: whether its completion ran or was cancelled. Only the gate
  // reads and writes it, under its mutex.
  struct Call {
    uint64_t id = 0;
    bool delivered = false;
    bool cancelled = false;
  };
  using CallPtr = std::shared_ptr<Call>;

  static DEZUVNetCalls& Shared();

  // A new call, or null while stopped.
  CallPtr Open();
  // Runs fn (which calls the completion) when the call was neither delivered
  // nor cancelled; answers whether it ran. Stop waits for a running fn.
  bool Deliver(const CallPtr& call, const std::function<void()>& fn);

  // Cancels every open call and the shared client's transfers; returns when
  // no completion runs or can still come. Later entries fail at once.
  void Stop();
  // Takes calls again.
  void Start();
  bool IsStopped() const;

  // Calls opened and neither delivered nor cancelled.
  int OpenCount() const;

  // What Stop runs to end the transfers in flight; by default it cancels the
  // shared client's operations and waits for their blocks (not on its own
  // queue). Tests may replace it; null restores the default.
  void SetCancelTransfers(std::function<void()> fn);

 private:
  DEZUVNetCalls() = default;

  mutable std::mutex m_mutex;
  std::condition_variable m_idle;
  bool m_stopped = false;
  int m_running = 0;
  uint64_t m_nextId = 1;
  std::unordered_map<uint64_t, CallPtr> m_open;
  std::function<void()> m_cancelTransfers;
};
