/*
 * Keeps one std::thread at a time and an atomic flag that its work sets last, so the owner can
 * poll without blocking.
 */
#include "online/dashboards/COLMeterStatThread.h"

#include <pthread.h>

#include <system_error>

COLMeterStatThread::~COLMeterStatThread() { Wait(); }

bool COLMeterStatThread::Start(std::function<void()> work)
{
    if (!IsIdle()) {
        return false;
    }
    // Cleared before the thread exists; cleared afterwards, it could overwrite the true of work
    // that had already finished.
    m_bDone.store(false, std::memory_order_release);
    try {
        m_thread = std::thread([this, work = std::move(work)] {
            pthread_setname_np(pthread_self(), "Obd2LogicStat");
            work();
            m_bDone.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        m_bDone.store(true, std::memory_order_release);
        return false;
    }
    return true;
}

bool COLMeterStatThread::IsIdle()
{
    if (!m_bDone.load(std::memory_order_acquire)) {
        return false;
    }
    // The flag is already set, so this join only waits for the thread's exit.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    return true;
}

void COLMeterStatThread::Wait()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
    m_bDone.store(true, std::memory_order_release);
}
