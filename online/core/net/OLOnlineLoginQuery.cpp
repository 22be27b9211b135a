/*
 * Asks the source set in an atomic pointer, or the running controller when that pointer is null,
 * and reduces the answer to 0 or 1.
 */
#include "online/core/net/OLOnlineLoginQuery.h"

#include <atomic>

#include "online/core/COLCtrlLease.h"
#include "online/core/COLMgrCtrl.h"

namespace {

std::atomic<OLOnlineLoginedQuery_t> g_query{nullptr};

int AskController(int* out)
{
    return OLWithCtrl(-1, [&](COLMgrCtrl* ctrl) { return ctrl->DoIsOnlineLogined(out); });
}

}  // namespace

void OLSetOnlineLoginedQuery(OLOnlineLoginedQuery_t query)
{
    g_query.store(query);
}

int OLIsOnlineLogined()
{
    OLOnlineLoginedQuery_t query = g_query.load();
    int online = 0;
    int ret = query != nullptr ? query(&online) : AskController(&online);
    // Both must hold: a source that returns 0 but writes 2 counts as not logged in, as does one
    // that fails after writing 1.
    return ret == 0 && online == 1 ? 1 : 0;
}
