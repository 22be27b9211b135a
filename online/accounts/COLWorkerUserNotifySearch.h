#pragma once
// The notification manager's worker. It holds what a cloud fetch of new
// notifications would need (the account, the online flag, the two event
// callbacks), but the system fetches none: its step is always idle.
#include "online/core/IOLWorker.h"
#include "systemlib/system/systemapi.h"

class IOLCBSMgrSinkUser;

class COLWorkerUserNotifySearch final : public IOLWorker {
public:
    enum { kIdle = 0, kWaiting = 1 };
    typedef void (*NewNotifyFn)(void* owner);
    typedef void (*NotifyPicFn)(void* owner, unsigned notifyId);

    COLWorkerUserNotifySearch(const char16_t* account, int online, IOLCBSMgrSinkUser* user, NewNotifyFn onNew,
                              NotifyPicFn onPic, void* owner);
    // Cancels a pending request (there never is one).
    ~COLWorkerUserNotifySearch() override;
    COLWorkerUserNotifySearch(const COLWorkerUserNotifySearch&) = delete;
    COLWorkerUserNotifySearch& operator=(const COLWorkerUserNotifySearch&) = delete;

    int Run() override { return 10; }
    int IsOnline() const { return m_bOnline; }
    int GetState() const { return m_nState; }

private:
    sysHandle m_hMutex;
    int m_nState;
    int m_bOnline;
    NewNotifyFn m_pfnNew;
    NotifyPicFn m_pfnPic;
    void* m_pOwner;
    unsigned m_nRequestId;
    char16_t m_szAccount[64];
    IOLCBSMgrSinkUser* m_pUser;
};
