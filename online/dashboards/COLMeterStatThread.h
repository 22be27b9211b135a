#pragma once
// Runs one meter statistic at a time on a thread of its own, so that a
// computation over a long history never holds up "Obd2LogicMainThread": a
// statistic over 30 days of a meter's values takes several logic turns. The
// statistic workers start the computation from their logic step and pick the
// result up, and deliver it, in a later step once IsIdle answers true.
//
// Start, IsIdle and Wait are called by the owning worker only (under its
// mutex); what the work writes is read by the owner after IsIdle answered
// true, which joins the thread.
#include <atomic>
#include <functional>
#include <thread>

class COLMeterStatThread final {
public:
    COLMeterStatThread() = default;
    // Waits for a running computation: the work borrows its owner's fields.
    ~COLMeterStatThread();
    COLMeterStatThread(const COLMeterStatThread&) = delete;
    COLMeterStatThread& operator=(const COLMeterStatThread&) = delete;

    // Starts the work on "Obd2LogicStat". False while earlier work still
    // runs, or when no thread could be started (nothing runs then).
    bool Start(std::function<void()> work);
    // True when no work runs: none was started, or it has returned (its
    // thread is joined, so all it wrote is visible to the caller).
    bool IsIdle();
    // Blocks until the work has returned.
    void Wait();

private:
    std::thread m_thread;
    std::atomic<bool> m_bDone{true};
};
