#pragma once
// Carries one logoff to the cloud. Nobody looks at the cloud's answer: the
// session logs out locally either way.
#include "online/accounts/OLAccountTools.h"
#include "online/core/IOLWorker.h"
#include "systemlib/system/systemapi.h"

class COLWorkerUserLogout : public IOLWorker {
public:
    enum { kIdle = 0, kSent = 1, kDone = 2 };

    COLWorkerUserLogout();
    ~COLWorkerUserLogout() override;
    COLWorkerUserLogout(const COLWorkerUserLogout&) = delete;
    COLWorkerUserLogout& operator=(const COLWorkerUserLogout&) = delete;

    // flag 1 at shutdown. 0, -1 when not idle. The log-off a user asked for
    // (not the shutdown's) is held, not sent, until Release.
    int Start(int shutdown);
    // 1 while a started log-off is held back.
    int IsHeld();
    void Release();
    void Reset();
    int Run() override;
    int GetState();
    int GetShutdownFlag();

private:
    static void OnDone(void* param, IOLCBNAction* request);
    void Done(IOLCBNAction* request);

    sysHandle m_hMutex;
    int m_nState;
    unsigned m_nRequestId;
    int m_nResult;
    int m_nShutdown;
    int m_bSendPending;
    int m_bHeld;
    COLDeferredCancel m_cancel;
};
