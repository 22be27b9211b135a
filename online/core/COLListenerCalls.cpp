/*
 * Keeps one entry of key and thread id for each listener call under way, and lets a remover sleep
 * until no other thread has an entry for its key. Each End wakes the sleepers, which then test
 * again.
 */
#include "online/core/COLListenerCalls.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<int> g_waitingRemovers{0};

}  // namespace

void COLListenerCalls::Begin(const void* key) { m_calls.emplace_back(key, std::this_thread::get_id()); }

void COLListenerCalls::End(const void* key)
{
    const auto mine = std::find(m_calls.begin(), m_calls.end(), std::make_pair(key, std::this_thread::get_id()));
    if (mine != m_calls.end()) {
        // Takes out one entry only: a listener entered twice on one thread has two, and the outer
        // call stays recorded.
        m_calls.erase(mine);
    }
    m_ended.notify_all();
}

bool COLListenerCalls::Busy(const void* key) const
{
    const std::thread::id self = std::this_thread::get_id();
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const auto& call) {
        return call.second != self && (key == nullptr || call.first == key);
    });
}

void COLListenerCalls::WaitEnded(std::unique_lock<std::mutex>& lock, const void* key)
{
    if (!Busy(key)) {
        return;
    }
    g_waitingRemovers.fetch_add(1);
    m_ended.wait(lock, [&] { return !Busy(key); });
    g_waitingRemovers.fetch_sub(1);
}

int COLListenerCalls::WaitingRemovers() { return g_waitingRemovers.load(); }
