#pragma once
// The calls into listeners under way, for a registry that calls its
// listeners with no lock held and still promises that a listener, once
// removed, is reached no more. A lock held through such a call would order
// the registry's lock before every lock the listener takes, and a thread
// that holds one of those while it registers would hang against the raise.
//
// The registry guards its list and this record with one std::mutex:
//   raise:   { lock; copy the listener; Begin(key); }  call the copy;  { lock; End(key); }
//   remove:  { lock; take the listener out; WaitEnded(lock, key); }
// A raise that copies after the removal no longer finds the listener, and
// WaitEnded returns once the calls begun before it have ended. A call under
// way on the remover's own thread is not waited for: the remover is inside
// it (a listener that removes itself or another), and it ends when the
// remover returns into it. So a remover must hold no lock that a listener
// may take, as it waits for the listener.
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class COLListenerCalls {
public:
    // A call into `key` begins on this thread (under the registry's lock).
    void Begin(const void* key);
    // That call has ended (under the registry's lock); wakes the removers.
    void End(const void* key);
    // Waits, releasing `lock` meanwhile, until no call into `key` (every key
    // when null) is under way on another thread.
    void WaitEnded(std::unique_lock<std::mutex>& lock, const void* key);
    // Calls under way, on any thread (under the registry's lock).
    size_t Count() const { return m_calls.size(); }
    // Removers of every registry now waiting in WaitEnded for a call to
    // end: whoever holds a listener inside its call sees a removal wait for
    // it, rather than guess from how long the removal took.
    static int WaitingRemovers();

private:
    bool Busy(const void* key) const;

    std::condition_variable m_ended;
    std::vector<std::pair<const void*, std::thread::id>> m_calls;
};
