#pragma once
// The account's stored notifications as the screens reach them (through the
// facade COLIFWrapperUserMgrNotify and the OLUserNotify* flat functions).
// Every operation answers -1 while the account is closed.
#include <cstdint>

#include "online/accounts/OLNotifyRecords.h"

class IOLIFUserNotifyMgr {
public:
    virtual int GetNotifyCnt(int32_t* out) = 0;                                       // 0
    virtual int GetUnreadedNotifyCnt(int32_t* out) = 0;                               // 1
    // out: count records; the caller frees each with OLFreeNotify.
    virtual int GetNotifyByStartIdx(int32_t start, int32_t count, tagOLIFNotify_t* out) = 0;  // 2
    virtual int DelNotify(uint32_t id) = 0;                                           // 3
    virtual int DelAllNotify() = 0;                                                   // 4
    virtual int SetNotifyReaded(uint32_t id) = 0;                                     // 5

protected:
    ~IOLIFUserNotifyMgr() = default;
};
