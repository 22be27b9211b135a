#pragma once
// The account's notifications: counts, ranges with the paths of their stored
// pictures, deletion and the read flag, all answered from the account's
// storage, online and offline. Nothing adds notifications: the system fetches
// none from the cloud, so the new-notification and notification-picture
// events are never raised.
#include <memory>

#include "online/accounts/COLWorkerUserNotifySearch.h"
#include "online/accounts/IOLIFUserNotifyMgr.h"
#include "online/core/COLMgr.h"

class IOLCBSMgrSinkUser;

class COLMgrNotify final : public COLMgr, public IOLIFUserNotifyMgr {
public:
    COLMgrNotify();
    ~COLMgrNotify() override;
    COLMgrNotify(const COLMgrNotify&) = delete;
    COLMgrNotify& operator=(const COLMgrNotify&) = delete;

    // 0, also when already open.
    int Open(int online, const tagOLUserLoginResult_t* account) override;
    int SetOnline(const tagOLUserLoginResult_t* account) override;
    int Close() override;
    int Run() override;
    int EnterFGRun() override { return 0; }
    int EnterBGPause() override { return 0; }

    int GetNotifyCnt(int32_t* out) override;
    int GetUnreadedNotifyCnt(int32_t* out) override;
    int GetNotifyByStartIdx(int32_t start, int32_t count, tagOLIFNotify_t* out) override;
    // 0 deleted, -1 no such notification.
    int DelNotify(uint32_t id) override;
    int DelAllNotify() override;
    int SetNotifyReaded(uint32_t id) override;

    // The account's storage and name to use instead of the controller's
    // (tests); read at the next Open.
    void SetUserStorage(IOLCBSMgrSinkUser* user, const char16_t* account);
    COLWorkerUserNotifySearch* GetWorker() { return m_pWorker.get(); }

private:
    static void OnNewNotify(void* owner);
    static void OnNotifyPic(void* owner, unsigned notifyId);
    void NewWorker(int online);
    // Under the mutex: the storage while open, else null.
    IOLCBSMgrSinkUser* Open();

    sysHandle m_hMutex;
    int m_bOpened;
    int m_bOnline;
    IOLCBSMgrSinkUser* m_pUser;
    IOLCBSMgrSinkUser* m_pUserOverride;
    char16_t m_szAccountOverride[64];
    std::unique_ptr<COLWorkerUserNotifySearch> m_pWorker;
};
