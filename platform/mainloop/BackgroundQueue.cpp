/*
 * Runs jobs one at a time, in the order queued, on a worker thread started by the constructor. A
 * job's work runs outside the lock, then its done callback is posted to the main loop under the
 * same owner. The mutex guards the deque and the busy and stop flags; one condition wakes the
 * worker, the other whoever waits for idleness.
 */
#include "platform/mainloop/BackgroundQueue.h"

#include <pthread.h>

#include <utility>

namespace ui {

BackgroundQueue::BackgroundQueue(MainLoop& loop, std::string threadName)
    : m_loop(loop), m_name(std::move(threadName)) {
    m_thread = std::thread([this] { runWorker(); });
}

BackgroundQueue::~BackgroundQueue() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
    // The worker leaves only once the deque is empty, so this blocks until the jobs already queued
    // have been taken in turn.
    if (m_thread.joinable()) m_thread.join();
}

void BackgroundQueue::async(std::function<void()> work, std::function<void()> done, Owner owner) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(Job{std::move(work), std::move(done), std::move(owner)});
    }
    m_cv.notify_one();
}

void BackgroundQueue::waitIdle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void BackgroundQueue::runWorker() {
    // Linux thread names are at most 15 characters.
    pthread_setname_np(pthread_self(), m_name.substr(0, 15).c_str());
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cv.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_jobs.empty()) return;  // stopping with nothing left
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // Set under the same lock as the pop, so waitIdle cannot see an empty deque while a
            // job is still in hand.
            m_busy = true;
        }
        if (job.owner.alive() && job.work) job.work();
        // Posted before m_busy clears, so when waitIdle returns the results are already queued on
        // the loop.
        if (job.done) m_loop.postFromAnyThread(std::move(job.done), job.owner);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_busy = false;
        }
        m_idle.notify_all();
    }
}

}  // namespace ui
