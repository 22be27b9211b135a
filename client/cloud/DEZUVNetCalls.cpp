/*
 * Lets an opened call complete at most once and lets Stop shut everything down. Open registers a
 * call in m_open, Deliver claims it under m_mutex and runs the completion outside the lock, and
 * Stop cancels what is still open, ends the transfers and waits for running completions. m_running
 * counts these over all threads, t_delivering those of the current thread.
 */
#include "client/cloud/DEZUVNetCalls.h"

#include "client/cloud/OBDAPIClient.h"

namespace {
// Completions this thread is running now: Stop called from inside one must
// not wait for itself.
thread_local int t_delivering = 0;

void CancelSharedTransfers() {
  OBDAPIClient& client = OBDAPIClient::SharedClient();
  client.CancelAllOperations();
  if (!client.MyQueue()->IsCurrent()) client.WaitUntilAllOperationsAreFinished();
}
}  // namespace

DEZUVNetCalls& DEZUVNetCalls::Shared() {
  // Never destroyed: a transfer thread may still finish while the process ends.
  static DEZUVNetCalls* calls = new DEZUVNetCalls;
  return *calls;
}

DEZUVNetCalls::CallPtr DEZUVNetCalls::Open() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_stopped) return nullptr;
  auto call = std::make_shared<Call>();
  call->id = m_nextId++;
  m_open.emplace(call->id, call);
  return call;
}

bool DEZUVNetCalls::Deliver(const CallPtr& call, const std::function<void()>& fn) {
  if (!call) return false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (call->delivered || call->cancelled) return false;
    call->delivered = true;
    m_open.erase(call->id);
    // Raised under the same lock as the checks, so Stop either cancels the call or sees it
    // running, with no gap between.
    ++m_running;
  }
  ++t_delivering;
  try {
    fn();
  } catch (...) {
    // The completion is the online logic's; nothing of it may escape here.
  }
  --t_delivering;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_running;
  }
  m_idle.notify_all();
  return true;
}

void DEZUVNetCalls::Stop() {
  std::function<void()> cancel;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped = true;
    for (auto& entry : m_open) entry.second->cancelled = true;
    m_open.clear();
    // Copied out to run without m_mutex, since a transfer being cancelled may call Deliver, which
    // takes it.
    cancel = m_cancelTransfers;
  }
  if (cancel) {
    cancel();
  } else {
    CancelSharedTransfers();
  }
  std::unique_lock<std::mutex> lock(m_mutex);
  const int own = t_delivering;
  // When Stop is called inside one completion, own is 1: m_running at 1 lets it return, 2 makes it
  // wait for the other thread.
  m_idle.wait(lock, [&] { return m_running <= own; });
}

void DEZUVNetCalls::Start() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_stopped = false;
}

bool DEZUVNetCalls::IsStopped() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_stopped;
}

int DEZUVNetCalls::OpenCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return static_cast<int>(m_open.size());
}

void DEZUVNetCalls::SetCancelTransfers(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_cancelTransfers = std::move(fn);
}
