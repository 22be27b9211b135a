#pragma once
// Stands in for "Obd2LogicMainThread" in the request tests: runs the jobs it is
// given, one at a time, on its own thread labelled "Obd2LogicMainThread" in the
// fake table's call records. Run waits for the job to finish.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "tests/online/core/net/CFakeNetTable.h"

class CTestLogicThread {
public:
    CTestLogicThread()
        : m_thread([this] { Loop(); })
    {
    }
    ~CTestLogicThread()
    {
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void Run(const std::function<void()>& job)
    {
        std::mutex doneLock;
        std::condition_variable doneWake;
        bool done = false;
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_jobs.push_back([&] {
                job();
                std::lock_guard<std::mutex> d(doneLock);
                done = true;
                doneWake.notify_all();
            });
        }
        m_wake.notify_all();
        std::unique_lock<std::mutex> d(doneLock);
        doneWake.wait(d, [&] { return done; });
    }

    std::thread::id GetId() const { return m_thread.get_id(); }

private:
    void Loop()
    {
        CFakeNetTable::SetThreadLabel("Obd2LogicMainThread");
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> g(m_lock);
                m_wake.wait(g, [this] { return m_quit || !m_jobs.empty(); });
                if (m_jobs.empty()) {
                    return;
                }
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_quit = false;
    std::thread m_thread;
};
