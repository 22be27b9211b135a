/*
 * Admits locked facade calls one at a time and lets the controller shut them out. A call takes the
 * mutex, then asks the gate; a gate change takes the same mutex, so the answer cannot turn during
 * a call on another thread. CreateMutex must come first, or no call passes.
 */
#include "online/core/COLIFWrapper.h"

namespace {
std::atomic<sysHandle> g_mutex{nullptr};
std::atomic<int> g_callers{0};
std::atomic<int> g_gate{OL_GATE_OPEN};
} // namespace

COLIFWrapper::COLIFCaller::COLIFCaller() : m_hMutex(g_mutex.load())
{
    if (m_hMutex != nullptr) {
        SysLockMutex(m_hMutex);
        // Counted only once the lock is held, so waiting threads are left out; a nested call on
        // the same thread takes the count from 1 to 2.
        g_callers.fetch_add(1);
    }
}

COLIFWrapper::COLIFCaller::~COLIFCaller()
{
    if (m_hMutex != nullptr) {
        g_callers.fetch_sub(1);
        SysUnlockMutex(m_hMutex);
    }
}

// Without the mutex no call can be kept apart from a reload, so none passes.
bool COLIFWrapper::COLIFCaller::MayPass() const { return m_hMutex != nullptr && g_gate.load() == OL_GATE_OPEN; }

void COLIFWrapper::CreateMutex()
{
    if (g_mutex.load() == nullptr) {
        g_mutex.store(SysCreateMutex());
    }
}

void COLIFWrapper::DestroyMutex()
{
    sysHandle h = g_mutex.exchange(nullptr);
    if (h != nullptr) {
        SysCloseMutex(h);
    }
}

sysHandle COLIFWrapper::GetMutex() { return g_mutex.load(); }

void COLIFWrapper::SetGate(int gate)
{
    sysHandle h = g_mutex.load();
    if (h != nullptr) {
        SysLockMutex(h);
    }
    g_gate.store(gate);
    if (h != nullptr) {
        SysUnlockMutex(h);
    }
}

int COLIFWrapper::GetGate() { return g_gate.load(); }

int COLIFWrapper::GetCallerCount() { return g_callers.load(); }
