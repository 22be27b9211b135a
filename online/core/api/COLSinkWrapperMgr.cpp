/*
 * Keeps callback wrappers in a mutex-guarded container and publishes the process's registry
 * through an atomic pointer, by which a finishing wrapper gets itself deleted.
 */
#include "online/core/api/COLSinkWrapperMgr.h"

#include <atomic>

COLSinkWrapperMgr::COLSinkWrapperMgr() : m_hMutex(SysCreateMutex()) {}

COLSinkWrapperMgr::~COLSinkWrapperMgr()
{
    // The mutex is gone before the wrappers are deleted, so a wrapper's destructor must not call
    // back into the registry.
    SysCloseMutex(m_hMutex);
    m_hMutex = nullptr;
    m_sinks.Clear(0);
}

void COLSinkWrapperMgr::AddSink(COLSinkWrapperBase* wrapper)
{
    if (wrapper == nullptr) {
        return;
    }
    SysLockMutex(m_hMutex);
    // The count is read under the same lock as the insertion, so the new wrapper goes to the end.
    int rc = m_sinks.InsertItem(m_sinks.GetCount(), wrapper);
    SysUnlockMutex(m_hMutex);
    if (rc != 0) {
        delete wrapper;  // the registry owns what it was given, also when it cannot keep it
    }
}

void COLSinkWrapperMgr::RemoveSink(unsigned id)
{
    SysLockMutex(m_hMutex);
    m_sinks.RemoveItemByKey(id, 0);
    SysUnlockMutex(m_hMutex);
}

int COLSinkWrapperMgr::IsHasSink(unsigned id)
{
    SysLockMutex(m_hMutex);
    // Index 0 is a hit, hence >= 0.
    int has = m_sinks.FindIdxByKey(id) >= 0 ? 1 : 0;
    SysUnlockMutex(m_hMutex);
    return has;
}

int COLSinkWrapperMgr::GetSinkCount()
{
    SysLockMutex(m_hMutex);
    int n = m_sinks.GetCount();
    SysUnlockMutex(m_hMutex);
    return n;
}

namespace {
std::atomic<COLSinkWrapperMgr*> g_registry{nullptr};
} // namespace

void OLSetSinkWrapperMgr(COLSinkWrapperMgr* mgr) { g_registry.store(mgr); }

COLSinkWrapperMgr* OLGetSinkWrapperMgr() { return g_registry.load(); }

void OLRemoveSinkWrapper(unsigned id)
{
    // Loaded once, so the null test and the call see the same pointer; this does not keep the
    // registry alive.
    COLSinkWrapperMgr* mgr = g_registry.load();
    if (mgr != nullptr) {
        mgr->RemoveSink(id);
    }
}
