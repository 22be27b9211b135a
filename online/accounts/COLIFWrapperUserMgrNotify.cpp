/*
 * Forwards notification calls to the user manager's notification part. The slots differ just in
 * the lambda they hand to Locked; the lookup through NotifyOf and the locking are shared.
 */
#include "online/accounts/COLIFWrapperUserMgrNotify.h"

#include "online/accounts/IOLIFUserMgr.h"
#include "online/accounts/OLLockedCall.h"

namespace {

// The current notification manager, or null.
IOLIFUserNotifyMgr* NotifyOf(COLMgrCtrl* ctrl)
{
    // No user manager and no notification part both end as null, so the two cases look alike to
    // OLLockedCall.
    IOLIFUserMgr* user = ctrl->GetMgrUser();
    return user != nullptr ? user->GetUserNotifyMgr() : nullptr;
}

template <class TCall>
int Locked(TCall&& call)
{
    return OLLockedCall(&NotifyOf, static_cast<TCall&&>(call));
}

}  // namespace

int COLIFWrapperUserMgrNotify::GetNotifyCnt(int32_t* out)
{
    return Locked([&](IOLIFUserNotifyMgr* m) { return m->GetNotifyCnt(out); });
}

int COLIFWrapperUserMgrNotify::GetUnreadedNotifyCnt(int32_t* out)
{
    return Locked([&](IOLIFUserNotifyMgr* m) { return m->GetUnreadedNotifyCnt(out); });
}

// start and count are passed on as given, with no clamping here.
int COLIFWrapperUserMgrNotify::GetNotifyByStartIdx(int32_t start, int32_t count, tagOLIFNotify_t* out)
{
    return Locked([&](IOLIFUserNotifyMgr* m) { return m->GetNotifyByStartIdx(start, count, out); });
}

// Takes a notification id, not a position as used by GetNotifyByStartIdx.
int COLIFWrapperUserMgrNotify::DelNotify(uint32_t id)
{
    return Locked([&](IOLIFUserNotifyMgr* m) { return m->DelNotify(id); });
}

int COLIFWrapperUserMgrNotify::DelAllNotify()
{
    return Locked([&](IOLIFUserNotifyMgr* m) { return m->DelAllNotify(); });
}

int COLIFWrapperUserMgrNotify::SetNotifyReaded(uint32_t id)
{
    return Locked([&](IOLIFUserNotifyMgr* m) { return m->SetNotifyReaded(id); });
}
