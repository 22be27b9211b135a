#include "online/core/net/COLNetActionMgr.h"

COLNetActionMgr::COLNetActionMgr(IOLCBNMgrSink* netSink)
    : m_pNetSink(netSink),
      m_hPendingMutex(SysCreateMutex()),
      m_hFinishedMutex(SysCreateMutex()),
      m_hIdMutex(SysCreateMutex()),
      m_nNextId(1),
      m_bStarted(false)
{
}

COLNetActionMgr::~COLNetActionMgr()
{
    // Teardown stops the manager first; whatever is left is released without
    // touching the net sink, which may be gone by now.
    m_bStarted.store(false);
    ReleaseAll();
    SysCloseMutex(m_hIdMutex);
    SysCloseMutex(m_hFinishedMutex);
    SysCloseMutex(m_hPendingMutex);
}

int COLNetActionMgr::Start()
{
    if (m_bStarted.load()) {
        return 10;
    }
    if (m_pNetSink != nullptr) {
        m_pNetSink->Start();
    }
    m_bStarted.store(true);
    return 0;
}

int COLNetActionMgr::Stop()
{
    if (!m_bStarted.load()) {
        return 10;
    }
    if (m_pNetSink != nullptr) {
        m_pNetSink->Stop();
    }
    m_bStarted.store(false);
    ReleaseAll();
    return 0;
}

void COLNetActionMgr::ReleaseAll()
{
    // Queued requests that are no longer pending were cancelled after their
    // finish: nobody else will release them. Pending ones are released below.
    tagFinished_t entry{};
    while (PopFinished(&entry)) {
        if (!IsPending(entry.action)) {
            entry.action->Release();
        }
    }
    Obd2Core::TStructContainer<IOLCBNAction*, unsigned, COLNetActionCompare> pending;
    {
        CSysAutoLock lock(m_hPendingMutex);
        pending = m_pending;
        m_pending.Clear();
    }
    for (int i = 0; i < pending.GetCount(); ++i) {
        IOLCBNAction* action = *pending.GetItemPtrByIdx(i);
        if (action != nullptr) {
            action->Release();
        }
    }
}

void COLNetActionMgr::AddAction(IOLCBNAction* action)
{
    if (action == nullptr) {
        return;
    }
    if (!m_bStarted.load()) {
        // The worker handed the request over; it must not outlive the hand-over.
        action->Release();
        return;
    }
    int added;
    {
        CSysAutoLock lock(m_hPendingMutex);
        added = m_pending.InsertItem(m_pending.GetCount(), action);
    }
    if (added != 0) {
        action->Release();
        return;
    }
    action->Request();
}

void COLNetActionMgr::FinishAction(IOLCBNAction* action)
{
    if (action == nullptr || !m_bStarted.load()) {
        return;
    }
    if (!IsPending(action)) {
        action->Release();
        return;
    }
    int queued;
    {
        CSysAutoLock lock(m_hFinishedMutex);
        tagFinished_t entry{action};
        queued = m_finished.InsertItem(m_finished.GetCount(), entry);
    }
    if (queued != 0 && TakeAction(action)) {
        // Without room in the queue the completion cannot be delivered; the
        // request left the list here, so it is released here and only here.
        action->Release();
    }
}

void COLNetActionMgr::DispatchFinished()
{
    tagFinished_t entry{};
    while (PopFinished(&entry)) {
        IOLCBNAction* action = entry.action;
        if (!TakeAction(action)) {
            // Cancelled after its finish was queued: no completion, but released.
            action->Release();
            continue;
        }
        OLCBNActionCallback callback = action->GetCallback();
        if (callback != nullptr) {
            callback(action->GetCallbackParam(), action);
        }
        action->Release();
    }
}

int COLNetActionMgr::CancelAction(unsigned id)
{
    if (!m_bStarted.load()) {
        return 0;
    }
    return TakePending(id) != nullptr ? 1 : 0;
}

unsigned COLNetActionMgr::NewActionID()
{
    CSysAutoLock lock(m_hIdMutex);
    unsigned id = m_nNextId++;
    if (m_nNextId == 0) {
        m_nNextId = 1;
    }
    return id;
}

int COLNetActionMgr::GetPendingCount()
{
    CSysAutoLock lock(m_hPendingMutex);
    return m_pending.GetCount();
}

int COLNetActionMgr::GetFinishedCount()
{
    CSysAutoLock lock(m_hFinishedMutex);
    return m_finished.GetCount();
}

IOLCBNAction* COLNetActionMgr::TakePending(unsigned id)
{
    CSysAutoLock lock(m_hPendingMutex);
    int index = m_pending.FindIdxByKey(id);
    if (index < 0) {
        return nullptr;
    }
    IOLCBNAction* action = *m_pending.GetItemPtrByIdx(index);
    m_pending.RemoveItemByIdx(index);
    return action;
}

int COLNetActionMgr::FindAction(IOLCBNAction* action)
{
    // By id, as the list is keyed, and then by identity: a request is only ever
    // matched with its own queue entry.
    unsigned id = action->GetID();
    for (int i = 0; i < m_pending.GetCount(); ++i) {
        IOLCBNAction* item = *m_pending.GetItemPtrByIdx(i);
        if (item == action && COLNetActionCompare::IsMatch(item, id)) {
            return i;
        }
    }
    return -1;
}

bool COLNetActionMgr::TakeAction(IOLCBNAction* action)
{
    CSysAutoLock lock(m_hPendingMutex);
    int index = FindAction(action);
    if (index < 0) {
        return false;
    }
    m_pending.RemoveItemByIdx(index);
    return true;
}

bool COLNetActionMgr::IsPending(IOLCBNAction* action)
{
    CSysAutoLock lock(m_hPendingMutex);
    return FindAction(action) >= 0;
}

bool COLNetActionMgr::PopFinished(tagFinished_t* out)
{
    CSysAutoLock lock(m_hFinishedMutex);
    if (m_finished.GetCount() == 0) {
        return false;
    }
    *out = *m_finished.GetItemPtrByIdx(0);
    m_finished.RemoveItemByIdx(0);
    return true;
}
