/*
 * Sends diagnosis reports to the cloud, one at a time, driven by repeated calls of Run. Reports
 * given to Enqueue go first and in order; only when that queue is empty does a step walk the
 * vehicles for a report waiting in a core. Send records the request and OnDone settles it by its
 * number. The mutex guards the state, the queue and the borrowed manager, which OnVehicleLeaving
 * lets go before it disappears.
 */
#include "online/dashboards/COLWorkerDiagUploadReport.h"

#include <cstring>

#include "core/diagnosis/IVehicleDiagnoseMgr.h"
#include "online/accounts/OLAccountTools.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/net/COLCBNActionDiagnoseUploadReport.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLNewActionID.h"
#include "online/dashboards/IOLDiagEnv.h"
#include "online/dashboards/OLDiagRecords.h"
#include "systemlib/system/CSysAutoLock.h"

COLWorkerDiagUploadReport::COLWorkerDiagUploadReport(IOLDiagEnv* env)
    : m_pEnv(env), m_hMutex(SysCreateMutex()), m_nState(0), m_nReq(0), m_workerId{}, m_pCoreMgr(nullptr),
      m_coreVehicle{}
{
    SysUuidGenerate(&m_workerId);
    // Registered last, so an announcement finds the mutex and the fields ready.
    OLAddVehicleLeaveListen(this);
}

COLWorkerDiagUploadReport::~COLWorkerDiagUploadReport()
{
    // First: an announcement running on the deleting thread ends before this goes on.
    OLRemoveVehicleLeaveListen(this);
    unsigned pending = 0;
    Obd2Core::IVehicleDiagnoseMgr* core = nullptr;
    _taguuid_t vehicle{};
    {
        CSysAutoLock lock(m_hMutex);
        // State 0 is set under the mutex before anything is cancelled, so a completion arriving
        // from here on fails OnDone's state check and leaves the manager to this function.
        pending = m_nState == 1 ? m_nReq : 0;
        core = m_nState == 1 ? m_pCoreMgr : nullptr;
        vehicle = m_coreVehicle;
        m_nState = 0;
        m_pCoreMgr = nullptr;
    }
    COLNetActionMgr* net = OLGetNetActionMgr();
    if (pending != 0 && net != nullptr) {
        net->CancelAction(pending);
    }
    // A core whose upload list was opened gets it closed, if its vehicle is
    // still there.
    Obd2Core::IVehicleDiagnoseMgr* now = nullptr;
    if (core != nullptr && m_pEnv != nullptr && m_pEnv->FindDiagnoseMgr(&vehicle, &now) == 0 && now == core) {
        core->EndUploadReports();
    }
    SysCloseMutex(m_hMutex);
}

void COLWorkerDiagUploadReport::Enqueue(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                        const tagOLCBNDiagReport_t* report, const char* file)
{
    if (vehicle == nullptr || unit == nullptr || report == nullptr || file == nullptr) {
        return;
    }
    _InstantUploadReport_t entry;
    // Zeroing gives requestId 0, which no pending request has, so OnDone cannot take an entry
    // added during a core upload for the one being sent. The file passes to the queue, which
    // deletes it after a successful upload.
    std::memset(&entry, 0, sizeof(entry));
    entry.vehicleId = *vehicle;
    entry.unitId = *unit;
    entry.report = *report;
    SysStrCpy(entry.file, sizeof(entry.file), file);
    CSysAutoLock lock(m_hMutex);
    m_queue.push_back(entry);
}

void COLWorkerDiagUploadReport::OnVehicleLeaving(const _taguuid_t* vehicle)
{
    if (vehicle == nullptr) {
        return;
    }
    CSysAutoLock lock(m_hMutex);
    m_leaving.Note(*vehicle);
    if (m_pCoreMgr != nullptr && COLLeavingVehicle::Same(m_coreVehicle, *vehicle)) {
        // Its managers still exist here and go right after.
        m_pCoreMgr->EndUploadReports();
        // The state stays 1 because the request is still out; OnDone then finds no manager and
        // only resets the state.
        m_pCoreMgr = nullptr;
    }
}

// Called with the mutex held, so a completion on another thread waits in OnDone until m_nReq holds
// the number it is compared with. A 0 from OLSendAction puts the state back, and a later step can
// try again.
unsigned COLWorkerDiagUploadReport::Send(const _taguuid_t& vehicle, const _taguuid_t& unit,
                                         const tagOLCBNDiagReport_t& report, const char* file)
{
    auto* request = new COLCBNActionDiagnoseUploadReport();
    request->SetParam(&vehicle, &unit, &report, file);
    m_nState = 1;
    m_nReq = OLSendAction(request, this, &OnDoneCB);
    if (m_nReq == 0) {
        m_nState = 0;
    }
    return m_nReq;
}

int COLWorkerDiagUploadReport::Run()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState == 1) {
        return 0;
    }
    if (!m_queue.empty()) {
        // The entry stays in front until its upload succeeds. With A and B queued, A goes out,
        // say, as request 7: answer 0 removes A and the next step sends B, any other answer leaves
        // A to be sent again before B.
        _InstantUploadReport_t& first = m_queue.front();
        first.requestId = static_cast<int32_t>(Send(first.vehicleId, first.unitId, first.report, first.file));
        return m_nState == 1 ? 0 : -1;
    }
    if (m_pEnv == nullptr) {
        return 10;
    }
    if (m_leaving.Holds([&](const _taguuid_t& id) { return m_pEnv->IsVehicleListed(&id); })) {
        return 10;  // a vehicle is being deleted: no walk until it is gone
    }
    const int count = m_pEnv->GetVehicleCount();
    for (int i = 0; i < count; ++i) {
        _taguuid_t vehicle{};
        Obd2Core::IVehicleDiagnoseMgr* mgr = nullptr;
        if (m_pEnv->GetVehicleAt(i, &vehicle, &mgr) != 0 || mgr == nullptr) {
            continue;
        }
        int waiting = 0;
        // The core answers the count itself (or a negative code).
        if (mgr->GetUploadReportCount(&waiting) < 0 || waiting <= 0) {
            continue;
        }
        Obd2Core::tagDataPack_t pack;
        std::memset(&pack, 0, sizeof(pack));
        pack.isFile = 1;
        int ret = OLNetGetDiagReportFile(&m_workerId, pack.path);
        if (ret != 0) {
            return ret;
        }
        _taguuid_t unit{};
        Obd2Core::tagDiagnoseReportInfo_t info{};
        ret = mgr->BeginUploadReports(&pack, &unit, &info);
        if (ret != 0) {
            return ret;
        }
        tagOLCBNDiagReport_t record{};
        OLDiagReportInfoMake(&unit, &info, &record);
        // Kept before Send, so that the completion, the destructor and a leaving announcement know
        // whose list is open. If the send fails no completion will come, and the list is closed
        // here.
        m_pCoreMgr = mgr;
        m_coreVehicle = vehicle;
        if (Send(vehicle, unit, record, pack.path) == 0) {
            mgr->EndUploadReports();
            m_pCoreMgr = nullptr;
            return -1;
        }
        return 0;
    }
    return 10;
}

void COLWorkerDiagUploadReport::OnDoneCB(void* param, IOLCBNAction* request)
{
    static_cast<COLWorkerDiagUploadReport*>(param)->OnDone(request);
}

void COLWorkerDiagUploadReport::OnDone(IOLCBNAction* request)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState != 1 || request->GetID() != m_nReq) {
        return;
    }
    const int ret = request->GetRet();
    if (!m_queue.empty() && static_cast<unsigned>(m_queue.front().requestId) == m_nReq) {
        if (ret == 0) {
            SysDeleteFile(m_queue.front().file);
            m_queue.erase(m_queue.begin());
        }
    } else if (m_pCoreMgr != nullptr) {
        Obd2Core::IVehicleDiagnoseMgr* now = nullptr;
        // The vehicle may have left since the send, so the pointer is used only if the environment
        // still finds the same manager. The mark must precede EndUploadReports, as it applies to
        // the current report of the open list.
        if (m_pEnv != nullptr && m_pEnv->FindDiagnoseMgr(&m_coreVehicle, &now) == 0 && now == m_pCoreMgr) {
            if (ret == 0) {
                m_pCoreMgr->SetCurReportUploaded();
            }
            m_pCoreMgr->EndUploadReports();
        }
        m_pCoreMgr = nullptr;
    }
    m_nReq = 0;
    m_nState = 0;
}

int COLWorkerDiagUploadReport::GetState()
{
    CSysAutoLock lock(m_hMutex);
    return m_nState;
}

int COLWorkerDiagUploadReport::GetQueueCount()
{
    CSysAutoLock lock(m_hMutex);
    return static_cast<int>(m_queue.size());
}
