#include "platform/mainloop/MainLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/mainloop/MainLoopGate.h"
#include "platform/mainloop/ManualClock.h"

namespace ui {

namespace {
// Due times are sums of doubles; a timer due within this much of now is due.
constexpr double kDueSlack = 1e-9;
std::atomic<MainLoop*> g_current{nullptr};
// Held by a post to the current loop from another thread and by the loop as
// it stops being current, so that no post reaches a loop that is going.
std::mutex g_currentPost;
}  // namespace

MainLoop::MainLoop(Clock& clock) : m_clock(clock), m_mainThread(std::this_thread::get_id()) {}

MainLoop::~MainLoop() {
    // First of all: a thread posting through the loop's gate finishes before
    // the loop goes, and later posts are dropped.
    MainLoopGate::loopGone(this);
    std::lock_guard<std::mutex> lock(g_currentPost);
    MainLoop* self = this;
    g_current.compare_exchange_strong(self, nullptr);
    // The queue goes after this; taking its lock orders it after any post
    // that reached it.
    std::lock_guard<std::mutex> queue(m_mutex);
}

MainLoop* MainLoop::current() { return g_current.load(); }
void MainLoop::setCurrent(MainLoop* loop) {
    std::lock_guard<std::mutex> lock(g_currentPost);
    g_current.store(loop);
}

bool MainLoop::postToCurrent(std::function<void()> fn, Owner owner) {
    std::lock_guard<std::mutex> lock(g_currentPost);
    MainLoop* loop = g_current.load();
    if (loop == nullptr || !fn) return false;
    loop->postFromAnyThread(std::move(fn), std::move(owner));
    return true;
}

void MainLoop::post(std::function<void()> fn, Owner owner) { postFromAnyThread(std::move(fn), std::move(owner)); }

void MainLoop::postFromAnyThread(std::function<void()> fn, Owner owner) {
    if (!fn) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(Task{std::move(fn), std::move(owner)});
    }
    m_wake.notify_one();
}

std::shared_ptr<Timer> MainLoop::postAfter(double delay, std::function<void()> fn, Owner owner) {
    return scheduleTimer(delay, false, std::move(fn), std::move(owner));
}

std::shared_ptr<Timer> MainLoop::scheduleTimer(double interval, bool repeats, std::function<void()> fn, Owner owner) {
    auto timer = std::make_shared<Timer>(interval, repeats, std::move(owner), std::move(fn));
    timer->m_start = now();
    timer->m_due = timer->m_start + timer->m_interval;
    timer->m_seq = ++m_timerSeq;
    m_timers.push_back(timer);
    return timer;
}

uint64_t MainLoop::fade(double duration, std::function<void(double)> step, std::function<void(bool)> completion,
                        Owner owner) {
    const uint64_t id = ++m_fadeSeq;
    m_fades.push_back(Fade{id, now(), duration, std::move(step), std::move(completion), std::move(owner)});
    return id;
}

void MainLoop::cancelFade(uint64_t id) {
    auto it = std::find_if(m_fades.begin(), m_fades.end(), [id](const Fade& f) { return f.id == id; });
    if (it == m_fades.end()) return;
    Fade f = std::move(*it);
    m_fades.erase(it);
    if (f.completion && f.owner.alive()) f.completion(false);
}

void MainLoop::addTurnObserver(std::function<void()> fn, Owner owner) {
    if (fn) m_observers.push_back(Observer{std::move(fn), std::move(owner)});
}

std::shared_ptr<Timer> MainLoop::nextDueTimer(double limit) const {
    std::shared_ptr<Timer> best;
    for (const auto& t : m_timers) {
        if (!t->m_valid || t->m_due > limit + kDueSlack) continue;
        // Due times within the slack count as equal; then the earlier scheduled fires first.
        if (!best || t->m_due < best->m_due - kDueSlack ||
            (std::abs(t->m_due - best->m_due) <= kDueSlack && t->m_seq < best->m_seq))
            best = t;
    }
    return best;
}

void MainLoop::fireDueTimers() {
    const double t = now();
    // Each timer fires at most once per turn unless it is still behind; a
    // repeating timer that fell behind by more than an interval skips the
    // missed firings instead of firing them in a burst.
    for (;;) {
        std::shared_ptr<Timer> timer = nextDueTimer(t);
        if (!timer) break;
        if (!timer->m_owner.alive()) {
            timer->m_valid = false;
            continue;
        }
        ++timer->m_count;
        if (timer->m_repeats) {
            timer->m_due = timer->m_start + timer->m_interval * static_cast<double>(timer->m_count + 1);
            if (timer->m_due <= t + kDueSlack) {
                const double behind = std::floor((t - timer->m_start) / timer->m_interval);
                timer->m_count = static_cast<uint64_t>(behind);
                timer->m_due = timer->m_start + timer->m_interval * (behind + 1);
            }
        } else {
            timer->m_valid = false;
        }
        auto fn = timer->m_fn;  // the callback may invalidate or drop its timer
        fn();
    }
    dropDeadTimers();
}

void MainLoop::dropDeadTimers() {
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [](const auto& t) { return !t->m_valid; }),
                   m_timers.end());
}

void MainLoop::stepFades() {
    if (m_fades.empty()) return;
    const double t = now();
    std::vector<Fade> fades;
    fades.swap(m_fades);
    std::vector<Fade> keep;
    for (auto& f : fades) {
        if (!f.owner.alive()) continue;
        const double p = f.duration > 0 ? std::clamp((t - f.start) / f.duration, 0.0, 1.0) : 1.0;
        if (f.step) f.step(p);
        if (p >= 1.0) {
            if (f.completion && f.owner.alive()) f.completion(true);
        } else {
            keep.push_back(std::move(f));
        }
    }
    // Fades begun by the callbacks above were added to m_fades meanwhile.
    for (auto& f : m_fades) keep.push_back(std::move(f));
    m_fades.swap(keep);
}

void MainLoop::turn() {
    std::deque<Task> tasks;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        tasks.swap(m_queue);
    }
    for (auto& task : tasks) {
        if (task.owner.alive()) task.fn();
    }
    fireDueTimers();
    stepFades();
    for (size_t i = 0; i < m_observers.size(); ++i) {
        if (!m_observers[i].owner.alive()) continue;
        auto fn = m_observers[i].fn;
        fn();
    }
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [](const Observer& o) { return !o.owner.alive(); }),
                      m_observers.end());
}

void MainLoop::pump() {
    for (int i = 0; i < 1000; ++i) {
        turn();
        if (pendingTasks() == 0 && nextDueIn() != 0.0) break;
    }
}

void MainLoop::advance(ManualClock& clock, double seconds) {
    const double end = clock.monotonicSeconds() + std::max(0.0, seconds);
    for (int guard = 0; guard < 1000000; ++guard) {
        std::shared_ptr<Timer> next = nextDueTimer(end);
        const bool fading = !m_fades.empty();
        if (!next && !fading) break;
        double step = end;
        if (next) step = std::min(step, std::max(next->m_due, clock.monotonicSeconds()));
        // Fades step at a window's frame rate.
        if (fading) step = std::min(step, clock.monotonicSeconds() + 1.0 / 60.0);
        clock.advanceTo(step);
        turn();
        if (step >= end - kDueSlack) break;
    }
    clock.advanceTo(end);
    turn();
}

void MainLoop::run() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = false;
    }
    for (;;) {
        turn();
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_quit) break;
        if (!m_queue.empty()) continue;
        double wait = nextDueIn();
        if (!m_fades.empty()) wait = (wait < 0) ? 1.0 / 60.0 : std::min(wait, 1.0 / 60.0);
        if (wait < 0) wait = 0.5;
        m_wake.wait_for(lock, std::chrono::duration<double>(wait), [this] { return m_quit || !m_queue.empty(); });
        if (m_quit) break;
    }
}

void MainLoop::quit() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
}

bool MainLoop::quitting() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_quit;
}

double MainLoop::nextDueIn() const {
    double best = -1;
    const double t = now();
    for (const auto& timer : m_timers) {
        if (!timer->m_valid) continue;
        const double in = std::max(0.0, timer->m_due - t);
        if (best < 0 || in < best) best = in;
    }
    return best;
}

size_t MainLoop::pendingTasks() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
}

}  // namespace ui
