#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/mainloop/MainLoop.h"

namespace ui {

// One worker thread that runs work off the main thread and hands each result
// back to the main loop, where it runs only while its owner lives.
class BackgroundQueue {
public:
    BackgroundQueue(MainLoop& loop, std::string threadName);
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    // `work` runs on the worker; `done` (may be empty) runs on the main loop after it.
    void async(std::function<void()> work, std::function<void()> done = {}, Owner owner = {});

    template <class R>
    void async(std::function<R()> work, std::function<void(R)> done, Owner owner = {}) {
        auto result = std::make_shared<R>();
        async([work = std::move(work), result] { *result = work(); },
              [done = std::move(done), result] { done(std::move(*result)); }, std::move(owner));
    }

    // Waits until every queued job has run on the worker (their results may
    // still be queued on the main loop).
    void waitIdle();

private:
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
        Owner owner;
    };
    void runWorker();

    MainLoop& m_loop;
    std::string m_name;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace ui
