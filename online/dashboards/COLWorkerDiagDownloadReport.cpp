/*
 * Fetches one diagnosis report at a time into a staging file and tells a sink the result. Begin
 * records the request, Run either finishes it at once or sends it to the cloud, and OnDoneCB
 * completes it when the answer comes. One mutex guards the state and the fields that go with it.
 * TakeUnended and Adopt move an open download from one worker to another, and End returns the
 * worker to idle from any state.
 */
#include "online/dashboards/COLWorkerDiagDownloadReport.h"

#include <cstring>

#include "core/diagnosis/IVehicleDiagnoseMgr.h"
#include "online/accounts/OLAccountTools.h"
#include "online/core/IOLIFSearchSink.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/net/COLCBNActionDiagnoseDownloadReport.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLNewActionID.h"
#include "online/dashboards/IOLDiagEnv.h"
#include "systemlib/system/CSysAutoLock.h"

COLWorkerDiagDownloadReport::COLWorkerDiagDownloadReport(IOLDiagEnv* env)
    : m_pEnv(env), m_hMutex(SysCreateMutex()), m_nState(0), m_szFile{}, m_nReq(0), m_nResult(0), m_vehicle{},
      m_unit{}, m_report{}, m_pSink(nullptr)
{
}

COLWorkerDiagDownloadReport::~COLWorkerDiagDownloadReport()
{
    // End must come first, since it takes the mutex closed on the next line.
    End();
    SysCloseMutex(m_hMutex);
}

int COLWorkerDiagDownloadReport::Begin(const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* report,
                                       IOLIFSearchSink* sink)
{
    if (vehicle == nullptr || unit == nullptr || report == nullptr || sink == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    if (m_nState != 0) {
        return -1;
    }
    // The path is built in a local buffer, so a failure leaves the worker idle and its fields
    // unchanged.
    char file[512] = {};
    int ret = OLNetGetDiagReportFile(report, file);
    if (ret != 0) {
        return ret;
    }
    std::memcpy(m_szFile, file, sizeof(m_szFile));
    m_vehicle = *vehicle;
    m_unit = *unit;
    m_report = *report;
    m_pSink = sink;
    m_nResult = 0;
    m_nReq = 0;
    m_nState = 1;
    return 0;
}

int COLWorkerDiagDownloadReport::End()
{
    unsigned pending = 0;
    {
        CSysAutoLock lock(m_hMutex);
        // Only state 2 has a request to cancel. Its id is saved here because the fields are
        // cleared before the cancel.
        pending = m_nState == 2 ? m_nReq : 0;
        m_nState = 0;
        m_nReq = 0;
        m_nResult = 0;
        m_pSink = nullptr;
        std::memset(m_szFile, 0, sizeof(m_szFile));
        std::memset(&m_vehicle, 0, sizeof(m_vehicle));
        std::memset(&m_unit, 0, sizeof(m_unit));
        std::memset(&m_report, 0, sizeof(m_report));
    }
    COLNetActionMgr* mgr = OLGetNetActionMgr();
    // Cancelled after the lock is released, as OnDoneCB takes the same mutex. An answer that still
    // arrives finds state 0 and is dropped.
    if (pending != 0 && mgr != nullptr) {
        mgr->CancelAction(pending);
    }
    return 0;
}

bool COLWorkerDiagDownloadReport::TakeUnended(tagUnended_t* out)
{
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState == 0) {
            return false;
        }
        out->state = m_nState;
        out->vehicle = m_vehicle;
        out->unit = m_unit;
        out->report = m_report;
        out->sink = m_pSink;
        out->result = m_nResult;
        // Everything is copied before End, which wipes these fields.
        std::memcpy(out->file, m_szFile, sizeof(out->file));
    }
    // End cancels a request in flight and leaves the worker idle.
    End();
    return true;
}

int COLWorkerDiagDownloadReport::Adopt(const tagUnended_t& unended)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState != 0 || unended.state == 0) {
        return -1;
    }
    m_vehicle = unended.vehicle;
    m_unit = unended.unit;
    m_report = unended.report;
    m_pSink = unended.sink;
    std::memcpy(m_szFile, unended.file, sizeof(m_szFile));
    m_szFile[sizeof(m_szFile) - 1] = 0;
    m_nReq = 0;
    // A done download keeps its result and the sink is not called again. States 1 and 2 both
    // become 1: one taken in flight has lost its request, so the next Run sends a new one.
    if (unended.state == 3) {
        m_nResult = unended.result;
        m_nState = 3;
    } else {
        m_nResult = 0;
        m_nState = 1;
    }
    return 0;
}

// Expects the caller to hold m_hMutex. The state is set to 3 before the sink is told, and the sink
// runs with the lock still held.
void COLWorkerDiagDownloadReport::Done(int result)
{
    m_nResult = result;
    m_nState = 3;
    if (m_pSink != nullptr) {
        m_pSink->OnFinished(result);
    }
}

int COLWorkerDiagDownloadReport::Run()
{
    CSysAutoLock lock(m_hMutex);
    // 10 means there was nothing to start; 0 is returned whenever a wanted download was handled,
    // even if it ended in an error.
    if (m_nState != 1) {
        return 10;
    }
    Obd2Core::IVehicleDiagnoseMgr* mgr = nullptr;
    int ret = m_pEnv != nullptr ? m_pEnv->FindDiagnoseMgr(&m_vehicle, &mgr) : -17;
    if (ret == 0 && mgr == nullptr) {
        ret = -17;
    }
    if (ret != 0) {
        // A vehicle the core does not hold ends the download with the lookup's code.
        Done(ret);
        return 0;
    }
    int has = 0;
    // If the check itself fails, the report counts as not held and is downloaded.
    if (mgr->IsHasReport(m_report, &has) == 0 && has != 0) {
        Done(0);
        return 0;
    }
    m_nState = 2;
    auto* request = new COLCBNActionDiagnoseDownloadReport();
    request->SetParam(&m_vehicle, &m_unit, &m_report, m_szFile);
    // The lock is held until m_nReq is stored, so a callback on another thread cannot compare
    // against an id not yet set.
    m_nReq = OLSendAction(request, this, &OnDoneCB);
    if (m_nReq == 0) {
        Done(-1);
    }
    return 0;
}

void COLWorkerDiagDownloadReport::OnDoneCB(void* param, IOLCBNAction* request)
{
    auto* self = static_cast<COLWorkerDiagDownloadReport*>(param);
    CSysAutoLock lock(self->m_hMutex);
    // Drops answers to an ended or replaced download. If request 7 was cancelled and 8 is now
    // waiting, the answer to 7 fails the id test.
    if (self->m_nState != 2 || request->GetID() != self->m_nReq) {
        return;
    }
    self->m_nReq = 0;
    self->Done(request->GetRet());
}

int COLWorkerDiagDownloadReport::GetState()
{
    CSysAutoLock lock(m_hMutex);
    return m_nState;
}

int COLWorkerDiagDownloadReport::GetDoneFile(const _taguuid_t* report, char* path512)
{
    CSysAutoLock lock(m_hMutex);
    if (report == nullptr || m_nState != 3 || m_nResult != 0 || std::memcmp(report, &m_report, sizeof(*report)) != 0) {
        return 0;
    }
    // A null path512 just asks whether the file is there; otherwise the buffer needs 512 bytes,
    // since the whole array is copied.
    if (path512 != nullptr) {
        std::memcpy(path512, m_szFile, sizeof(m_szFile));
    }
    return 1;
}

int COLWorkerDiagDownloadReport::GetParam(_taguuid_t* vehicle, _taguuid_t* unit)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState == 0) {
        return -1;
    }
    if (vehicle != nullptr) *vehicle = m_vehicle;
    if (unit != nullptr) *unit = m_unit;
    return 0;
}
