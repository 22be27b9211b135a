/*
 * Runs one version query through the states 0 idle, 1 requested, 2 waiting for the answer and 3
 * answered. Begin only marks the search; the next Run creates the network request, whose
 * completion comes back through OnFinishedCb to Complete. Complete settles the version, from the
 * cloud or from the record, and tells the sink. State 3 lasts until End, so each new Begin needs
 * an End before it.
 */
#include "online/core/device/COLWorkerDeviceSoftwareVersionSearch.h"

#include <cstring>

#include "online/core/net/COLCBNActionGlobalSearchDeviceVersion.h"
#include "online/core/net/COLNetActionMgr.h"

COLWorkerDeviceSoftwareVersionSearch::COLWorkerDeviceSoftwareVersionSearch(IOLDeviceWorkerHost* host)
    : m_pHost(host), m_hMutex(SysCreateMutex()), m_nState(0), m_version{}, m_nRequestId(0), m_nResult(-1),
      m_pSink(nullptr)
{
}

COLWorkerDeviceSoftwareVersionSearch::~COLWorkerDeviceSoftwareVersionSearch()
{
    End();
    SysCloseMutex(m_hMutex);
}

int COLWorkerDeviceSoftwareVersionSearch::GetState()
{
    CSysAutoLock lock(m_hMutex);
    return m_nState;
}

int COLWorkerDeviceSoftwareVersionSearch::Begin(IOLIFSink* sink)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState != 0) {
        return -1;
    }
    m_pSink = sink;
    std::memset(m_version, 0, sizeof(m_version));
    m_nRequestId = 0;
    m_nResult = -1;
    m_nState = 1;
    return 0;
}

// Cancels only in state 2, when a request is out. The found version is left in place, so
// GetSearchedVersion still answers after End and until the next Begin clears it.
int COLWorkerDeviceSoftwareVersionSearch::End()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState == 2) {
        if (COLNetActionMgr* mgr = OLGetNetActionMgr()) {
            mgr->CancelAction(m_nRequestId);
        }
    }
    m_nState = 0;
    m_nRequestId = 0;
    m_pSink = nullptr;
    return 0;
}

int COLWorkerDeviceSoftwareVersionSearch::GetSearchedVersion(char16_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    if (m_version[0] == 0) {
        return -17;
    }
    // Copies the whole array, so the caller's buffer must hold 32 char16_t, whatever the length of
    // the version.
    std::memcpy(out, m_version, sizeof(m_version));
    return 0;
}

int COLWorkerDeviceSoftwareVersionSearch::Run()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState != 1) {
        return 10;
    }
    COLNetActionMgr* mgr = OLGetNetActionMgr();
    auto* request = new COLCBNActionGlobalSearchDeviceVersion();
    if (mgr == nullptr) {
        // No request manager: a cloud failure, answered from the record.
        request->Release();
        m_nState = 2;
        Complete(-1, nullptr);
        return 0;
    }
    // Callback, id and state are set before the request is queued; OnFinished drops a completion
    // that does not find state 2 and this id.
    request->SetCallback(this, &COLWorkerDeviceSoftwareVersionSearch::OnFinishedCb);
    m_nRequestId = request->GetID();
    m_nState = 2;
    mgr->AddAction(request);
    return 0;
}

void COLWorkerDeviceSoftwareVersionSearch::OnFinishedCb(void* param, IOLCBNAction* request)
{
    static_cast<COLWorkerDeviceSoftwareVersionSearch*>(param)->OnFinished(request);
}

void COLWorkerDeviceSoftwareVersionSearch::OnFinished(IOLCBNAction* request)
{
    CSysAutoLock lock(m_hMutex);
    // Drops late answers: if request 7 was ended and a new search waits for request 8, the
    // completion of 7 fails the id test.
    if (m_nState != 2 || request == nullptr || request->GetID() != m_nRequestId) {
        return;
    }
    auto* search = static_cast<IOLCBNActionSearchDeviceVersion*>(request);
    Complete(request->GetRet(), search->GetVersion());
}

void COLWorkerDeviceSoftwareVersionSearch::Complete(int result, const char16_t* found)
{
    m_nState = 3;
    std::memset(m_version, 0, sizeof(m_version));
    if (result == 0 && found != nullptr) {
        SysWcsNCpy(m_version, 32, found, 31);
    } else {
        // The storage's answer replaces the cloud's error, so a failed request with a version on
        // record ends as 0. A successful request without a version string takes this path too.
        IOLCBSMgrSink* storage = m_pHost->GetStorage();
        result = storage != nullptr ? storage->GetDeviceSoftwareVersion(m_version) : -1;
        if (result != 0) {
            std::memset(m_version, 0, sizeof(m_version));
        }
    }
    m_version[31] = 0;
    m_nResult = result;
    // Both callers, Run and OnFinished, hold the mutex here, so the sink is called under it.
    if (m_pSink != nullptr) {
        m_pSink->OnFinished(result);
    }
}
