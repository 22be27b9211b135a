/*
 * Answers notification requests without any stored state: whether something is new depends only on
 * the clock and the time the requester passes in. Requests go to the manager first and are
 * answered in ProcessAction.
 */
#include "online/core/demo/CDemoNetWorkerNotify.h"

#include <cstring>

#include "online/core/demo/CDemoNetMgr.h"
#include "online/core/net/IOLCBNActionOpaqueP2.h"
#include "online/core/net/IOLCBNActionOpaqueP2R13.h"

int CDemoNetWorkerNotify::SearchNotify(IOLCBNAction* r) { return m_pMgr->PushAction(r); }
int CDemoNetWorkerNotify::NotifyRequest2(IOLCBNAction* r) { return m_pMgr->PushAction(r); }

// The search's one result value is the new notification (null for none); its
// second parameter points at the time of the last search (an int).
int CDemoNetWorkerNotify::ProcessAction(IOLCBNAction* request)
{
    switch (request->GetType()) {
    case 0x80001: {
        auto* req = static_cast<IOLCBNActionOpaqueP2*>(request);
        if (!m_pMgr->HasCurUser()) {
            req->SetResult(-7, nullptr);
            return 0;
        }
        const auto* since = static_cast<const int32_t*>(req->GetParam2());
        int32_t now = SysGetTime();
        // Widened to 64 bits so that the subtraction cannot overflow. A missing time counts as 0,
        // which makes the whole clock value the elapsed time.
        int64_t elapsed = static_cast<int64_t>(now) - (since != nullptr ? *since : 0);
        // With a last search at 10000, a request at 13600 finds nothing and one at 13601 finds the
        // notification.
        if (elapsed < 3601) {
            req->SetResult(0, nullptr);
            return 0;
        }
        tagDemoNetNotify_t notify;
        std::memset(&notify, 0, sizeof(notify));
        notify.time = now;
        notify.time2 = now;
        // The sizes include the closing zero of each text.
        std::memcpy(notify.title, u"New Notify", sizeof(u"New Notify"));
        std::memcpy(notify.text, u"New Notify Desc", sizeof(u"New Notify Desc"));
        req->SetResult(0, &notify);
        return 0;
    }
    case 0x80002:
        static_cast<IOLCBNActionOpaqueP2R13*>(request)->SetResult(-21, nullptr);
        return 0;
    default:
        return DEMO_NET_NOT_MINE;
    }
}
