/*
 * Fetches one version of the device software and reports the outcome to the sink. Begin notes the
 * version and target (state 1); Run either finds that version in storage and finishes (3) or hands
 * a request to the net action manager (2), whose callback leads to Complete (3). End cancels a
 * running request and must come before the next Begin. One mutex guards it all and is held while
 * the sink is called.
 */
#include "online/core/device/COLWorkerDeviceSoftwareDownload.h"

#include <cstring>

#include "online/core/OLWorkPaths.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLCBNActionGlobalDownloadDeviceSoftware.h"

COLWorkerDeviceSoftwareDownload::COLWorkerDeviceSoftwareDownload(IOLDeviceWorkerHost* host)
    : m_pHost(host), m_hMutex(SysCreateMutex()), m_nState(0), m_nRequestId(0), m_nResult(-1), m_version{},
      m_pSink(nullptr), m_szTarget{}, m_szFile{}
{
}

COLWorkerDeviceSoftwareDownload::~COLWorkerDeviceSoftwareDownload()
{
    End();
    SysCloseMutex(m_hMutex);
}

int COLWorkerDeviceSoftwareDownload::GetState()
{
    CSysAutoLock lock(m_hMutex);
    return m_nState;
}

void COLWorkerDeviceSoftwareDownload::GetFilePath(char* out512)
{
    CSysAutoLock lock(m_hMutex);
    std::memcpy(out512, m_szFile, sizeof(m_szFile));
}

int COLWorkerDeviceSoftwareDownload::Begin(const char16_t* version, IOLIFSink* sink)
{
    if (version == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    if (m_nState != 0) {
        return -1;
    }
    m_pSink = sink;
    std::memset(m_version, 0, sizeof(m_version));
    // At most 31 characters are copied into the zeroed 32, so a longer version is cut and stays
    // terminated.
    SysWcsNCpy(m_version, 32, version, 31);
    OLNetGetDeviceSoftwareFile(m_szTarget);
    std::memset(m_szFile, 0, sizeof(m_szFile));
    m_nRequestId = 0;
    m_nResult = -1;
    m_nState = 1;
    return 0;
}

int COLWorkerDeviceSoftwareDownload::End()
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

int COLWorkerDeviceSoftwareDownload::Run()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState != 1) {
        return 10;
    }
    IOLCBSMgrSink* storage = m_pHost->GetStorage();
    char16_t stored[32] = {};
    const bool have = storage != nullptr && storage->GetDeviceSoftwareVersion(stored) == 0;
    stored[31] = 0;
    if (have && SysWcsCmp(stored, m_version) == 0) {
        // Already on record: nothing is downloaded, so the answer stays -1.
        storage->GetDeviceSoftwareFile(m_szFile);
        m_nState = 3;
        if (m_pSink != nullptr) {
            m_pSink->OnFinished(m_nResult);
        }
        return 0;
    }
    COLNetActionMgr* mgr = OLGetNetActionMgr();
    if (mgr == nullptr || m_szTarget[0] == 0) {
        // Without a manager or a target path this ends like a failed download, including the
        // fallback to the stored file.
        m_nState = 2;
        Complete(-1);
        return 0;
    }
    auto* request = new OLCBNActionGlobalDownloadDeviceSoftware();
    request->SetParam(m_version, m_szTarget);
    request->SetCallback(this, &COLWorkerDeviceSoftwareDownload::OnFinishedCb);
    // Id and state are set before the request is handed over, because OnFinished drops an answer
    // unless both match; this also discards late answers after End.
    m_nRequestId = request->GetID();
    m_nState = 2;
    mgr->AddAction(request);
    return 0;
}

void COLWorkerDeviceSoftwareDownload::OnFinishedCb(void* param, IOLCBNAction* request)
{
    static_cast<COLWorkerDeviceSoftwareDownload*>(param)->OnFinished(request);
}

void COLWorkerDeviceSoftwareDownload::OnFinished(IOLCBNAction* request)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState != 2 || request == nullptr || request->GetID() != m_nRequestId) {
        return;
    }
    Complete(request->GetRet());
}

void COLWorkerDeviceSoftwareDownload::Complete(int result)
{
    m_nState = 3;
    IOLCBSMgrSink* storage = m_pHost->GetStorage();
    if (result == 0) {
        result = storage != nullptr ? storage->SetDeviceSoftware(m_version, m_szTarget) : -1;
        if (result == 0) {
            storage->GetDeviceSoftwareFile(m_szFile);
        }
    } else {
        // A failed download falls back to what storage holds: m_version becomes the stored version
        // and the result is that of the lookup. So a request that returned -1 still reports 0 when
        // an earlier version is on record.
        std::memset(m_version, 0, sizeof(m_version));
        result = storage != nullptr ? storage->GetDeviceSoftwareVersion(m_version) : -1;
        m_version[31] = 0;
        if (result == 0) {
            storage->GetDeviceSoftwareFile(m_szFile);
        }
    }
    m_nResult = result;
    if (m_pSink != nullptr) {
        m_pSink->OnFinished(result);
    }
}
