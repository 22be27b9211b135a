#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/mainloop/Clock.h"
#include "platform/mainloop/Owner.h"
#include "platform/mainloop/Timer.h"

namespace ui {

class ManualClock;

// The main thread's loop. One turn: drain the queue (what was posted before the
// turn began), fire the due timers in the order of their due times, step the
// fades, then run the turn observers (the UI layer lays out and redraws there).
// Only postFromAnyThread may be called from another thread.
class MainLoop {
public:
    explicit MainLoop(Clock& clock);
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    // The process's loop, as its host set it (nullptr before).
    static MainLoop* current();
    static void setCurrent(MainLoop* loop);
    // Queues fn on the current loop from any thread; false, and fn dropped,
    // when there is none. The current loop cannot go while this posts.
    static bool postToCurrent(std::function<void()> fn, Owner owner = {});

    Clock& clock() const { return m_clock; }
    double now() const { return m_clock.monotonicSeconds(); }

    void post(std::function<void()> fn, Owner owner = {});
    void postFromAnyThread(std::function<void()> fn, Owner owner = {});
    std::shared_ptr<Timer> postAfter(double delay, std::function<void()> fn, Owner owner = {});
    std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, std::function<void()> fn, Owner owner = {});

    // Calls step(t) each turn with t rising from 0 to 1 over `duration`, then
    // completion(true). cancelFade calls completion(false). A fade whose owner
    // is gone stops silently.
    uint64_t fade(double duration, std::function<void(double)> step, std::function<void(bool)> completion,
                  Owner owner = {});
    void cancelFade(uint64_t id);
    bool hasFades() const { return !m_fades.empty(); }

    // Runs after every turn, while its owner lives.
    void addTurnObserver(std::function<void()> fn, Owner owner = {});

    void turn();
    // Turns until nothing is queued and no timer is due (bounded).
    void pump();
    // Moves a manual clock forward by `seconds`, stopping at each due time on
    // the way so that timers fire at their own times and in their order.
    void advance(ManualClock& clock, double seconds);

    // Runs turns until quit(); waits in real time between them.
    void run();
    void quit();
    bool quitting() const;

    // Seconds until the next timer is due (0 when due, a negative value when none).
    double nextDueIn() const;
    size_t pendingTasks() const;
    bool isMainThread() const { return std::this_thread::get_id() == m_mainThread; }

private:
    struct Task {
        std::function<void()> fn;
        Owner owner;
    };
    struct Fade {
        uint64_t id;
        double start;
        double duration;
        std::function<void(double)> step;
        std::function<void(bool)> completion;
        Owner owner;
    };
    struct Observer {
        std::function<void()> fn;
        Owner owner;
    };
    std::shared_ptr<Timer> nextDueTimer(double limit) const;
    void fireDueTimers();
    void stepFades();
    void dropDeadTimers();

    Clock& m_clock;
    std::thread::id m_mainThread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_queue;
    bool m_quit = false;
    std::vector<std::shared_ptr<Timer>> m_timers;
    uint64_t m_timerSeq = 0;
    std::vector<Fade> m_fades;
    uint64_t m_fadeSeq = 0;
    std::vector<Observer> m_observers;
};

}  // namespace ui
