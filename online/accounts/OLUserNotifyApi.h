#pragma once
// The flat functions of the account's notifications (C callers). Each answers
// -7 while the logic reloads its managers or has none, -1 while the account is
// closed; see IOLIFUserNotifyMgr for the rest. Records filled by
// OLUserNotifyGetNotifyByStartIdx are freed with OLReleaseNotifyRecord.
#include <cstdint>

#include "online/accounts/OLNotifyRecords.h"

extern "C" {
int OLUserNotifyGetNotifyCnt(int32_t* out);
int OLUserNotifyGetUnreadedNotifyCnt(int32_t* out);
int OLUserNotifyGetNotifyByStartIdx(int32_t start, int32_t count, tagOLIFNotify_t* out);
int OLUserNotifyDelNotify(uint32_t id);
int OLUserNotifyDelAllNotify();
int OLUserNotifySetNotifyReaded(uint32_t id);
void OLReleaseNotifyRecord(tagOLIFNotify_t* notify);
}
