/*
 * Forwards the flat calls that count, read, delete and mark the account's notifications to
 * IOLIFUserNotifyMgr through Call. Records handed out by the range read belong to the caller until
 * released.
 */
#include "online/accounts/OLUserNotifyApi.h"

#include "online/accounts/IOLIFUserMgr.h"
#include "online/accounts/IOLIFUserNotifyMgr.h"
#include "online/core/COLCtrlLease.h"
#include "online/core/COLMgrCtrl.h"

namespace {

// A call on the notification facade (IOLIFCtrl slot 0, then sub-getter 1); -7
// while the controller has no account-side facade.
template <class TCall>
int Call(TCall&& call)
{
    return OLWithCtrlPart(-7, call, &COLMgrCtrl::GetUserMgr, &IOLIFUserMgr::GetUserNotifyMgr);
}

}  // namespace

int OLUserNotifyGetNotifyCnt(int32_t* out)
{
    return Call([&](IOLIFUserNotifyMgr* f) { return f->GetNotifyCnt(out); });
}

int OLUserNotifyGetUnreadedNotifyCnt(int32_t* out)
{
    return Call([&](IOLIFUserNotifyMgr* f) { return f->GetUnreadedNotifyCnt(out); });
}

// Start is a position in the list, whereas deleting and marking go by the notification's id.
int OLUserNotifyGetNotifyByStartIdx(int32_t start, int32_t count, tagOLIFNotify_t* out)
{
    return Call([&](IOLIFUserNotifyMgr* f) { return f->GetNotifyByStartIdx(start, count, out); });
}

int OLUserNotifyDelNotify(uint32_t id)
{
    return Call([&](IOLIFUserNotifyMgr* f) { return f->DelNotify(id); });
}

int OLUserNotifyDelAllNotify()
{
    return Call([&](IOLIFUserNotifyMgr* f) { return f->DelAllNotify(); });
}

int OLUserNotifySetNotifyReaded(uint32_t id)
{
    return Call([&](IOLIFUserNotifyMgr* f) { return f->SetNotifyReaded(id); });
}

// Does not go through Call, so records can still be released while the managers reload or are
// gone.
void OLReleaseNotifyRecord(tagOLIFNotify_t* notify) { OLFreeNotify(notify); }
