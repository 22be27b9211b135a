/*
 * Takes one logoff from Start to kDone. Start arms it, Release lifts the hold if there is one, Run
 * sends it, and Done or a failed send finishes it. The request id, kept under the mutex, ties an
 * answer to the current logoff, so anything that arrives after a Reset is ignored.
 */
#include "online/accounts/COLWorkerUserLogout.h"

#include "online/core/net/COLCBNActionUserLogoff.h"

COLWorkerUserLogout::COLWorkerUserLogout()
    : m_hMutex(SysCreateMutex()), m_nState(kIdle), m_nRequestId(0), m_nResult(0), m_nShutdown(0), m_bSendPending(0), m_bHeld(0)
{
}

COLWorkerUserLogout::~COLWorkerUserLogout()
{
    Reset();
    m_cancel.Flush();
    SysCloseMutex(m_hMutex);
}

int COLWorkerUserLogout::Start(int shutdown)
{
    SysLockMutex(m_hMutex);
    int ret = -1;
    // A finished logoff also refuses a new Start until Reset has made the worker idle.
    if (m_nState == kIdle) {
        m_nShutdown = shutdown;
        m_nState = kSent;
        m_bSendPending = 1;
        m_bHeld = shutdown == 0 ? 1 : 0;
        ret = 0;
    }
    SysUnlockMutex(m_hMutex);
    return ret;
}

void COLWorkerUserLogout::Reset()
{
    SysLockMutex(m_hMutex);
    m_cancel.Add(m_nRequestId);
    m_nRequestId = 0;
    m_nResult = 0;
    m_nShutdown = 0;
    m_bSendPending = 0;
    m_bHeld = 0;
    m_nState = kIdle;
    SysUnlockMutex(m_hMutex);
}

int COLWorkerUserLogout::IsHeld()
{
    SysLockMutex(m_hMutex);
    // m_bHeld alone would not do: the hold counts while the logoff is started and still unsent.
    int held = m_nState == kSent && m_bSendPending != 0 && m_bHeld != 0 ? 1 : 0;
    SysUnlockMutex(m_hMutex);
    return held;
}

// Sends nothing itself; the next Run does. A Release before Start has no effect, as Start sets the
// hold anew.
void COLWorkerUserLogout::Release()
{
    SysLockMutex(m_hMutex);
    m_bHeld = 0;
    SysUnlockMutex(m_hMutex);
}

int COLWorkerUserLogout::GetState()
{
    SysLockMutex(m_hMutex);
    int state = m_nState;
    SysUnlockMutex(m_hMutex);
    return state;
}

int COLWorkerUserLogout::GetShutdownFlag()
{
    SysLockMutex(m_hMutex);
    int flag = m_nShutdown;
    SysUnlockMutex(m_hMutex);
    return flag;
}

int COLWorkerUserLogout::Run()
{
    m_cancel.Flush();
    IOLCBNAction* request = nullptr;
    unsigned id = 0;
    SysLockMutex(m_hMutex);
    // A shutdown logoff passes at the first step after Start, because its hold is 0 from the
    // beginning.
    const bool send = m_nState == kSent && m_bSendPending != 0 && m_bHeld == 0;
    if (send) {
        m_bSendPending = 0;
        request = new COLCBNActionUserLogoff;
        id = request->GetID();
        m_nRequestId = id;  // before sending: a Reset meanwhile cancels it
    }
    SysUnlockMutex(m_hMutex);
    if (request == nullptr) {
        return 0;
    }
    // Sent outside this worker's lock: the logoff request asks the session
    // whether the account is online, under the session's lock, while the
    // session holds that lock when it starts or reads this worker.
    if (OLSendAction(request, this, &OnDone) == 0) {
        SysLockMutex(m_hMutex);
        // The mutex was free during the send, so a Reset, or a Reset and a new Start, may have
        // come in between. The failure is recorded just when the id is still the one of this send.
        if (m_nRequestId == id) {
            m_nRequestId = 0;
            m_nResult = -1;
            m_nState = kDone;  // nothing to wait for: log out locally
        }
        SysUnlockMutex(m_hMutex);
    }
    return 0;
}

void COLWorkerUserLogout::OnDone(void* param, IOLCBNAction* request)
{
    static_cast<COLWorkerUserLogout*>(param)->Done(request);
}

void COLWorkerUserLogout::Done(IOLCBNAction* request)
{
    SysLockMutex(m_hMutex);
    if (m_nState == kSent && m_nRequestId != 0 && request->GetID() == m_nRequestId) {
        m_nRequestId = 0;
        m_nResult = request->GetRet();
        // Reached with any result code, so a refused logoff finishes just like an accepted one.
        m_nState = kDone;
    }
    SysUnlockMutex(m_hMutex);
}
