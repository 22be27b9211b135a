// WaitKit.h - how a test waits for what another thread does: for the thing
// itself, never for a stretch of time. The bound only stops a hang (a loaded
// machine is slow, never minutes slow), and a wait that reaches it says what
// did not come.
//
//   ASSERT_TRUE(kvtest::PollUntil("the login", [&] { return g->isLogined(); },
//                                 [&] { host->pump(); }));
//   ASSERT_TRUE(kvtest::PollUntil("the worker's end", [&] { return !s.workerRunning(); }));
//
//   kvtest::Signal sig;                       // a thread's notice
//   ... other thread: sig.Notify([&] { ++count; });
//   ASSERT_TRUE(sig.WaitFor("the second reply", [&] { return count >= 2; }));
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace kvtest {

// Every wait gives up after this long: far past any slow machine, well inside
// the suite's own timeout, so the failure names the wait instead of the suite.
inline constexpr double kWaitSeconds = 120;

// The answer of a wait: true when the awaited thing came, else false with a
// message naming it. EXPECT_TRUE / ASSERT_TRUE print the message; it also
// reads as a plain bool where a helper answers one.
class Outcome : public ::testing::AssertionResult {
public:
    explicit Outcome(const ::testing::AssertionResult& r) : ::testing::AssertionResult(r) {}
    operator bool() const { return ::testing::AssertionResult::operator bool(); }  // NOLINT: reads as a bool
};

inline Outcome Came() { return Outcome(::testing::AssertionSuccess()); }

inline Outcome NotCome(const std::string& what, double seconds) {
    return Outcome(::testing::AssertionFailure() << "waited " << seconds << " s for " << what
                                                 << ", which did not come");
}

// Turns `turn` (a loop's pump, a manager's Run) and looks at `done` until it
// holds, yielding to the threads that make it hold between turns.
template <class Done, class Turn>
Outcome PollUntil(const std::string& what, Done&& done, Turn&& turn,
                                     double seconds = kWaitSeconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        turn();
        if (done()) return Came();
        if (std::chrono::steady_clock::now() > until) return NotCome(what, seconds);
        std::this_thread::yield();
    }
}

// The same with nothing to turn: other threads make `done` hold.
template <class Done>
Outcome PollUntil(const std::string& what, Done&& done, double seconds = kWaitSeconds) {
    return PollUntil(what, std::forward<Done>(done), [] {}, seconds);
}

// A notice from another thread: the notifier changes what the waiter looks at
// under the signal's lock, so no notice falls between a look and the wait.
class Signal {
public:
    template <class Change>
    void Notify(Change&& change) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            change();
        }
        m_cv.notify_all();
    }
    void Notify() {
        Notify([] {});
    }
    template <class Done>
    Outcome WaitFor(const std::string& what, Done&& done, double seconds = kWaitSeconds) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_cv.wait_for(lock, std::chrono::duration<double>(seconds), done)) return Came();
        return NotCome(what, seconds);
    }
    std::mutex& Mutex() { return m_mutex; }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
};

}  // namespace kvtest
