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
//
//   kvtest::HangWatch watch(10);              // a call that may never return
//   watch.Step("the removal from inside the call", [&] { Remove(); });
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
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

// A call that may hang (a lock or a wait that never ends) runs as a step
// of the watch, on the caller's own thread: a step that has not returned
// within the watch's bound fails the test with its name and ends the test
// program at once, since the hung thread can neither be joined nor have the
// objects it waits on destroyed under it. One step at a time.
class HangWatch {
public:
    explicit HangWatch(double seconds) : m_seconds(seconds), m_thread([this] { Watch(); }) {}
    ~HangWatch()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;

    double Seconds() const { return m_seconds; }
    template <class Call>
    void Step(const std::string& what, Call&& call)
    {
        Arm(what);
        call();
        Arm(std::string());
    }

private:
    void Arm(const std::string& what)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_what = what;
            m_until = std::chrono::steady_clock::now() +
                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(m_seconds));
            ++m_step;
        }
        m_cv.notify_all();
    }
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_stop) {
            if (m_what.empty()) {
                m_cv.wait(lock);
                continue;
            }
            const unsigned step = m_step;
            if (m_cv.wait_until(lock, m_until, [&] { return m_stop || m_step != step; })) continue;
            ADD_FAILURE() << m_what << " did not return within " << m_seconds
                          << " s: it hangs, and the test program ends here";
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(1);
        }
    }

    const double m_seconds;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::string m_what;  // empty: no step under way
    std::chrono::steady_clock::time_point m_until;
    unsigned m_step = 0;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace kvtest
