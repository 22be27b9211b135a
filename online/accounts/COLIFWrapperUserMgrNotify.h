#pragma once
// Facade of the notification operations: every slot is a locked call on the
// current user manager's notification part.
#include "online/accounts/IOLIFUserNotifyMgr.h"
#include "online/core/COLIFWrapper.h"

class COLIFWrapperUserMgrNotify final : public IOLIFUserNotifyMgr, public COLIFWrapper {
public:
    explicit COLIFWrapperUserMgrNotify(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl) {}

    int GetNotifyCnt(int32_t* out) override;
    int GetUnreadedNotifyCnt(int32_t* out) override;
    int GetNotifyByStartIdx(int32_t start, int32_t count, tagOLIFNotify_t* out) override;
    int DelNotify(uint32_t id) override;
    int DelAllNotify() override;
    int SetNotifyReaded(uint32_t id) override;
};
