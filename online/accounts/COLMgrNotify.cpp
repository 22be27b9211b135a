/*
 * Answers notification queries from the account's storage and runs one search worker beside it.
 * Open picks the storage and builds the worker, SetOnline replaces an offline worker with an
 * online one, and Close destroys the worker and lets go of the storage, which is not owned here.
 * Queries take the mutex, get the storage through the private Open() and answer -1 when there is
 * none. The worker reports back through two static callbacks that pass the event on to the global
 * sink.
 */
#include "online/accounts/COLMgrNotify.h"

#include <vector>

#include "online/accounts/OLAccountTools.h"
#include "online/accounts/OLCurUser.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/core/IOLIFGobalSink.h"
#include "systemlib/system/CSysAutoLock.h"

COLMgrNotify::COLMgrNotify()
    : m_hMutex(SysCreateMutex()), m_bOpened(0), m_bOnline(0), m_pUser(nullptr), m_pUserOverride(nullptr),
      m_szAccountOverride{}
{
}

COLMgrNotify::~COLMgrNotify()
{
    // Close locks the mutex, so the handle can be released only afterwards.
    Close();
    SysCloseMutex(m_hMutex);
}

void COLMgrNotify::SetUserStorage(IOLCBSMgrSinkUser* user, const char16_t* account)
{
    CSysAutoLock lock(m_hMutex);
    // Only noted here; an open manager goes on using the storage it took in Open.
    m_pUserOverride = user;
    OLCopyName(m_szAccountOverride, 64, account);
}

// The worker is given this manager as owner, but the event goes to the global sink, so the
// argument is not needed.
void COLMgrNotify::OnNewNotify(void*)
{
    if (IOLIFGobalSink* sink = OLCurGlobalSink()) {
        sink->OnNewNotify();
    }
}

void COLMgrNotify::OnNotifyPic(void*, unsigned notifyId)
{
    if (IOLIFGobalSink* sink = OLCurGlobalSink()) {
        sink->OnNotifyPicUpdate(notifyId);
    }
}

void COLMgrNotify::NewWorker(int online)
{
    const char16_t* account = m_pUserOverride != nullptr ? m_szAccountOverride : OLCurAccountName();
    // The old worker is destroyed before the new one is built; a plain assignment would build the
    // new one first and have both alive on the same storage.
    m_pWorker.reset();
    m_pWorker = std::make_unique<COLWorkerUserNotifySearch>(account, online, m_pUser, &OnNewNotify, &OnNotifyPic, this);
}

int COLMgrNotify::Open(int online, const tagOLUserLoginResult_t*)
{
    CSysAutoLock lock(m_hMutex);
    if (m_bOpened != 0) {
        return 0;
    }
    // Must be set before NewWorker, which hands this pointer to the worker.
    m_pUser = m_pUserOverride != nullptr ? m_pUserOverride : OLCurUserStorage();
    m_bOnline = online != 0 ? 1 : 0;
    m_bOpened = 1;
    NewWorker(m_bOnline);
    return 0;
}

int COLMgrNotify::SetOnline(const tagOLUserLoginResult_t*)
{
    CSysAutoLock lock(m_hMutex);
    if (m_bOpened == 0) {
        return -1;
    }
    // Only the first change to online rebuilds the worker; later calls return 0 and leave it
    // alone.
    if (m_bOnline == 0) {
        NewWorker(1);
        m_bOnline = 1;
    }
    return 0;
}

int COLMgrNotify::Close()
{
    CSysAutoLock lock(m_hMutex);
    if (m_bOpened == 0) {
        return 0;
    }
    m_bOpened = 0;
    m_bOnline = 0;
    // The worker was given the storage pointer, so it goes before the pointer is cleared.
    m_pWorker.reset();
    m_pUser = nullptr;
    return 0;
}

int COLMgrNotify::Run()
{
    CSysAutoLock lock(m_hMutex);
    return m_bOpened != 0 && m_pWorker ? m_pWorker->Run() : 10;
}

IOLCBSMgrSinkUser* COLMgrNotify::Open() { return m_bOpened != 0 ? m_pUser : nullptr; }

int COLMgrNotify::GetNotifyCnt(int32_t* out)
{
    CSysAutoLock lock(m_hMutex);
    IOLCBSMgrSinkUser* user = Open();
    // Tested before the argument, so a null out on a closed manager gives -1 and not -4.
    if (user == nullptr) {
        return -1;
    }
    if (out == nullptr) {
        return -4;
    }
    *out = user->GetNotifyCnt();
    return 0;
}

int COLMgrNotify::GetUnreadedNotifyCnt(int32_t* out)
{
    CSysAutoLock lock(m_hMutex);
    IOLCBSMgrSinkUser* user = Open();
    if (user == nullptr) {
        return -1;
    }
    if (out == nullptr) {
        return -4;
    }
    *out = user->GetUnreadedNotifyCnt();
    return 0;
}

int COLMgrNotify::GetNotifyByStartIdx(int32_t start, int32_t count, tagOLIFNotify_t* out)
{
    CSysAutoLock lock(m_hMutex);
    IOLCBSMgrSinkUser* user = Open();
    if (user == nullptr) {
        return -1;
    }
    if (out == nullptr || count < 1 || start < 0) {
        return -4;
    }
    // The storage refuses a range outside its list before it fills anything,
    // so a count larger than what is stored never sizes this buffer past it.
    int32_t stored = user->GetNotifyCnt();
    // With 5 stored and start 3, a count of 2 passes and 3 is refused, since 5 - 3 = 2.
    // Subtracting avoids the overflow that start + count could have, and an empty list refuses
    // every start.
    if (start >= stored || count > stored - start) {
        return -4;
    }
    std::vector<tagOLNotify_t> temp(static_cast<size_t>(count));
    // Entries the storage does not fill then read as having no pictures, both in the conversion
    // and in the cleanup.
    for (tagOLNotify_t& t : temp) {
        SysMemSet(&t, 0, sizeof(t));
    }
    int ret = user->GetNotifyByStartIdx(start, count, temp.data());
    if (ret != 0) {
        // Some entries may have been filled before the failure, so the picture lists of all of
        // them are released.
        for (tagOLNotify_t& t : temp) {
            OLFreeNotifyPictures(&t);
        }
        return ret;
    }
    for (int32_t i = 0; i < count; ++i) {
        tagOLNotify_t& t = temp[static_cast<size_t>(i)];
        // A missing list or a negative count is treated as no pictures; a negative count would
        // otherwise become a huge vector size.
        int pics = t.pictures != nullptr && t.picCount > 0 ? t.picCount : 0;
        std::vector<const char*> paths(static_cast<size_t>(pics), nullptr);
        for (int j = 0; j < pics; ++j) {
            // A picture without a stored file keeps its null slot, so paths[j] still belongs to
            // pictures[j].
            if (user->HasNotifyPic(t.id, t.pictures[j]) == 1) {
                paths[static_cast<size_t>(j)] = user->GetNotifyPic(t.id, t.pictures[j]);
            }
        }
        OLNotifyFromSto(&t, pics > 0 ? paths.data() : nullptr, &out[i]);
        // Released only after the conversion, which still reads the entry.
        OLFreeNotifyPictures(&t);
    }
    return 0;
}

int COLMgrNotify::DelNotify(uint32_t id)
{
    CSysAutoLock lock(m_hMutex);
    IOLCBSMgrSinkUser* user = Open();
    if (user == nullptr) {
        return -1;
    }
    // The storage counts what it removed; the screens expect 0 for done.
    return user->DelNotify(id) >= 0 ? 0 : -1;
}

int COLMgrNotify::DelAllNotify()
{
    CSysAutoLock lock(m_hMutex);
    IOLCBSMgrSinkUser* user = Open();
    if (user == nullptr) {
        return -1;
    }
    user->DelAllNotify();
    return 0;
}

int COLMgrNotify::SetNotifyReaded(uint32_t id)
{
    CSysAutoLock lock(m_hMutex);
    IOLCBSMgrSinkUser* user = Open();
    if (user == nullptr) {
        return -1;
    }
    user->SetNotifyReaded(id);
    return 0;
}
