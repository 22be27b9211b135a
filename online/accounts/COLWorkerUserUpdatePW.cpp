/*
 * Changes one password at a time through the states idle, armed and sent. ModifyPassword or Start
 * copies both passwords and the sink, Run sends them, and Done takes the answer and passes the new
 * password on to storage and the account record. Every path that ends a change goes through
 * Forget, which wipes both copies and returns to idle. The mutex guards this state between the
 * arming calls, Run and the answer.
 */
#include "online/accounts/COLWorkerUserUpdatePW.h"

#include "online/core/IOLCBSMgrSink.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/core/IOLIFUserModifyPWSink.h"
#include "online/core/net/COLCBNActionUserUpdatePW.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLNewActionID.h"

namespace {

// The volatile pointer keeps the compiler from dropping these writes to buffers that are not read
// afterwards. units counts char16_t elements, not bytes.
void Wipe(char16_t* text, int units)
{
    volatile char16_t* p = text;
    for (int i = 0; i < units; ++i) {
        p[i] = 0;
    }
}

}  // namespace

COLWorkerUserUpdatePW::COLWorkerUserUpdatePW(tagOLCBNUserAccount_t* account, IOLCBSMgrSink* storage, IOLCBSMgrSinkUser* user)
    : m_hMutex(SysCreateMutex()), m_nState(kIdle), m_nRequestId(0), m_szNewPW{}, m_szOldPW{}, m_pSink(nullptr),
      m_pAccount(account), m_pStorage(storage), m_pUser(user)
{
}

COLWorkerUserUpdatePW::~COLWorkerUserUpdatePW()
{
    // Deleted on the logic thread (the manager's Close).
    if (m_nRequestId != 0 && OLGetNetActionMgr() != nullptr) {
        // Cancelled before the members go, since the request carries this object as its callback
        // parameter.
        OLGetNetActionMgr()->CancelAction(m_nRequestId);
    }
    Forget();
    SysCloseMutex(m_hMutex);
}

// Takes no lock itself: Run and Done call it with the mutex held. It clears m_pSink, so both copy
// the sink first.
void COLWorkerUserUpdatePW::Forget()
{
    Wipe(m_szNewPW, 32);
    Wipe(m_szOldPW, 32);
    m_pSink = nullptr;
    m_nRequestId = 0;
    m_nState = kIdle;
}

int COLWorkerUserUpdatePW::GetState()
{
    SysLockMutex(m_hMutex);
    int state = m_nState;
    SysUnlockMutex(m_hMutex);
    return state;
}

int COLWorkerUserUpdatePW::ModifyPassword(const char16_t* newPW, const char16_t* oldPW, IOLIFUserModifyPWSink* sink)
{
    if (newPW == nullptr || oldPW == nullptr || sink == nullptr || m_pAccount == nullptr) {
        return -1;
    }
    SysLockMutex(m_hMutex);
    int ret = -1;
    if (m_nState == kIdle) {
        char16_t remembered[32];
        OLCopyName(remembered, 32, m_pAccount->password);
        // Start locks the mutex again on this thread, so the mutex must allow nested locking by
        // its owner.
        ret = SysWcsCmp(remembered, oldPW) != 0 ? -24 : Start(remembered, newPW, sink);
        Wipe(remembered, 32);
    }
    SysUnlockMutex(m_hMutex);
    return ret;
}

int COLWorkerUserUpdatePW::Start(const char16_t* oldPW, const char16_t* newPW, IOLIFUserModifyPWSink* sink)
{
    if (newPW == nullptr || sink == nullptr) {
        return -1;
    }
    SysLockMutex(m_hMutex);
    int ret = -1;
    if (m_nState == kIdle) {
        OLCopyName(m_szOldPW, 32, oldPW);
        OLCopyName(m_szNewPW, 32, newPW);
        m_pSink = sink;
        m_nState = kArmed;
        ret = 0;
    }
    SysUnlockMutex(m_hMutex);
    return ret;
}

int COLWorkerUserUpdatePW::Run()
{
    SysLockMutex(m_hMutex);
    int ret = 10;
    if (m_nState == kArmed) {
        auto* request = new COLCBNActionUserUpdatePW;
        request->SetParam(m_szOldPW, m_szNewPW);
        m_nState = kSent;
        // Sent under the mutex, so an answer on another thread waits in Done until the request id
        // is stored. An id of 0 means nothing was sent, and the sink gets -1 at once.
        m_nRequestId = OLSendAction(request, this, &OnDone);
        if (m_nRequestId == 0) {
            IOLIFUserModifyPWSink* sink = m_pSink;
            Forget();
            sink->OnFinished(-1);
        }
        ret = 0;
    }
    SysUnlockMutex(m_hMutex);
    return ret;
}

void COLWorkerUserUpdatePW::OnDone(void* param, IOLCBNAction* request)
{
    static_cast<COLWorkerUserUpdatePW*>(param)->Done(request);
}

void COLWorkerUserUpdatePW::Done(IOLCBNAction* request)
{
    SysLockMutex(m_hMutex);
    // Drops an answer that does not belong to the change now under way.
    if (m_nState != kSent || m_nRequestId == 0 || request->GetID() != m_nRequestId) {
        SysUnlockMutex(m_hMutex);
        return;
    }
    int result = request->GetRet() == 0 ? 0 : -1;
    if (result == 0 && m_pAccount != nullptr) {
        if (m_pUser != nullptr) {
            m_pUser->SetPassword(m_szNewPW);
        }
        if (m_pStorage != nullptr) {
            m_pStorage->UpdateUserPassword(m_pAccount->account, m_szNewPW);
        }
        // Must come before Forget, which wipes m_szNewPW.
        OLCopyName(m_pAccount->password, 32, m_szNewPW);
    }
    IOLIFUserModifyPWSink* sink = m_pSink;
    Forget();
    SysUnlockMutex(m_hMutex);
    // Called when the state is idle again and the mutex is free, so the sink may start another
    // change from here.
    sink->OnFinished(result);
}
