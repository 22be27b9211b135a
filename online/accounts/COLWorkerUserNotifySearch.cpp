/*
 * Keeps the data and callbacks handed to it and, on destruction, cancels a request if one is
 * waiting.
 */
#include "online/accounts/COLWorkerUserNotifySearch.h"

#include "online/accounts/OLAccountTools.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLNewActionID.h"

// Any non-zero online is stored as 1. The user, the owner and the callbacks are kept as plain
// pointers and not freed here.
COLWorkerUserNotifySearch::COLWorkerUserNotifySearch(const char16_t* account, int online, IOLCBSMgrSinkUser* user,
                                                     NewNotifyFn onNew, NotifyPicFn onPic, void* owner)
    : m_hMutex(SysCreateMutex()), m_nState(kIdle), m_bOnline(online != 0 ? 1 : 0), m_pfnNew(onNew), m_pfnPic(onPic),
      m_pOwner(owner), m_nRequestId(0), m_szAccount{}, m_pUser(user)
{
    OLCopyName(m_szAccount, 64, account);
}

COLWorkerUserNotifySearch::~COLWorkerUserNotifySearch()
{
    if (m_nState == kWaiting && m_nRequestId != 0 && OLGetNetActionMgr() != nullptr) {
        OLGetNetActionMgr()->CancelAction(m_nRequestId);
    }
    SysCloseMutex(m_hMutex);
}
