/*
 * Keeps a process-wide atomic pointer to the manager, which it does not own, and draws request ids
 * through it.
 */
#include "online/core/net/OLNewActionID.h"

#include <atomic>

#include "online/core/net/COLNetActionMgr.h"

namespace {
std::atomic<COLNetActionMgr*> g_netActionMgr{nullptr};
}

unsigned OLNewActionID()
{
    // Loaded once, so the null test and the call see the same pointer.
    COLNetActionMgr* mgr = g_netActionMgr.load();
    return mgr != nullptr ? mgr->NewActionID() : 0;
}

void OLSetNetActionMgr(COLNetActionMgr* mgr) { g_netActionMgr.store(mgr); }

COLNetActionMgr* OLGetNetActionMgr() { return g_netActionMgr.load(); }
