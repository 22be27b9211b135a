#pragma once
// Changes the account's password in the cloud and, once the cloud accepted it,
// in the list of local accounts and in the open account's copy. Exists while
// the account-information side is open online; stepped on
// "Obd2LogicMainThread".
#include "online/accounts/OLAccountTools.h"
#include "online/core/IOLWorker.h"
#include "systemlib/system/systemapi.h"

class IOLCBSMgrSink;
class IOLIFUserModifyPWSink;
class IOLCBSMgrSinkUser;

class COLWorkerUserUpdatePW : public IOLWorker {
public:
    enum { kIdle = 0, kArmed = 1, kSent = 2 };

    // account: the open account's name and remembered password (borrowed,
    // updated on success); storage: the list of local accounts; user: the
    // account's own storage (may be null).
    COLWorkerUserUpdatePW(tagOLCBNUserAccount_t* account, IOLCBSMgrSink* storage, IOLCBSMgrSinkUser* user = nullptr);
    // Cancels a pending request; the sink is then never called.
    ~COLWorkerUserUpdatePW() override;
    COLWorkerUserUpdatePW(const COLWorkerUserUpdatePW&) = delete;
    COLWorkerUserUpdatePW& operator=(const COLWorkerUserUpdatePW&) = delete;

    // The password operation as the screens call it: -1 for a null new
    // password, old password or sink, or when a change is running; -24 when
    // the old password is not the remembered one (nothing is sent); else the
    // change is armed with the remembered password as the old one: 0.
    int ModifyPassword(const char16_t* newPW, const char16_t* oldPW, IOLIFUserModifyPWSink* sink);
    // Arms a change: 0; -1 for a null new password or sink, or when not idle.
    int Start(const char16_t* oldPW, const char16_t* newPW, IOLIFUserModifyPWSink* sink);
    // Sends an armed change (0); 10 otherwise.
    int Run() override;
    int GetState();

private:
    static void OnDone(void* param, IOLCBNAction* request);
    void Done(IOLCBNAction* request);
    void Forget();

    sysHandle m_hMutex;
    int m_nState;
    unsigned m_nRequestId;
    char16_t m_szNewPW[32];
    char16_t m_szOldPW[32];
    IOLIFUserModifyPWSink* m_pSink;
    tagOLCBNUserAccount_t* m_pAccount;
    IOLCBSMgrSink* m_pStorage;
    IOLCBSMgrSinkUser* m_pUser;
};
