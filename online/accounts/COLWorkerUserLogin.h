#pragma once
// Carries one login to the cloud and back: the login itself, then for each of
// the account's own unit kinds (meter boards, diagnosis, warnings) the cloud's
// sync time and, when it differs from the local one, the units. Owned and
// stepped by the session worker, which takes the result record in state 15.
#include "online/accounts/OLAccountTools.h"
#include "online/core/IOLWorker.h"
#include "systemlib/system/systemapi.h"

class COLWorkerUserLogin : public IOLWorker {
public:
    enum { kIdle = 0, kLoginSent = 1, kFinished = 15 };

    COLWorkerUserLogin();
    ~COLWorkerUserLogin() override;
    COLWorkerUserLogin(const COLWorkerUserLogin&) = delete;
    COLWorkerUserLogin& operator=(const COLWorkerUserLogin&) = delete;

    // Arms a login of the account; the next step sends it. 0, or -1 when not idle.
    int Start(const char16_t* account, const char16_t* password);
    // Cancels the pending request; frees the record's arrays unless keep is 1
    // (the session worker took them over) and goes idle.
    void Reset(int keep = 0);
    int Run() override;

    int GetState();
    // The result record; valid in state 15 on the logic thread.
    tagOLUserLoginResult_t* GetResult() { return &m_result; }
    const char16_t* GetAccount() { return m_result.account.account; }

private:
    static void OnDone(void* param, IOLCBNAction* request);
    void Done(IOLCBNAction* request);
    // Sends the sync-time query of kind 0..2 (meter boards, diagnosis, warnings).
    void SendSyncTime(int kind);
    // State 4/8/12: compare the cloud's sync time with the local one.
    void CompareKind(int kind);
    tagOLLoginUnitList_t* KindList(int kind);
    void Fail(int code);

    int m_nState;
    sysHandle m_hMutex;
    unsigned m_nRequestId;
    int m_bSendPending;  // armed by Start, sent by the next step on the logic thread
    tagOLUserLoginResult_t m_result;
    int m_cloudSync[3];
    COLDeferredCancel m_cancel;
};
