#pragma once
// While online: the upload of retitled reports queued here, then of the
// reports the vehicles' cores mark as waiting, one report per request. States:
// 0 idle, 1 waiting for the cloud. A failed upload is sent again at the next
// step; a core report's waiting flag clears only after the cloud took it.
// The queue lives in memory only. A vehicle announced as leaving while its
// report is on its way: the core's upload list is closed then, so the
// completion finds nothing of that vehicle to mark.
#include <vector>

#include "online/core/COLLeavingVehicle.h"
#include "online/core/IOLVehicleLeaveListen.h"
#include "online/core/IOLWorker.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNAction;
class IOLDiagEnv;

namespace Obd2Core {
class IVehicleDiagnoseMgr;
}

class COLWorkerDiagUploadReport final : public IOLWorker, public IOLVehicleLeaveListen {
public:
    struct _InstantUploadReport_t {
        _taguuid_t vehicleId;
        _taguuid_t unitId;
        tagOLCBNDiagReport_t report;
        char file[512];
        int32_t requestId;
    };
    static_assert(sizeof(_InstantUploadReport_t) == 656);

    explicit COLWorkerDiagUploadReport(IOLDiagEnv* env);
    // Cancels a pending upload and closes a core's upload list.
    ~COLWorkerDiagUploadReport() override;
    COLWorkerDiagUploadReport(const COLWorkerDiagUploadReport&) = delete;
    COLWorkerDiagUploadReport& operator=(const COLWorkerDiagUploadReport&) = delete;

    void Enqueue(const _taguuid_t* vehicle, const _taguuid_t* unit, const tagOLCBNDiagReport_t* report,
                 const char* file);
    // 0 after sending (or while waiting); 10 with nothing to send; a core's
    // refusal to list its waiting reports.
    int Run() override;

    int GetState();
    int GetQueueCount();

    // IOLVehicleLeaveListen: lets go of that vehicle's core before it goes.
    void OnVehicleLeaving(const _taguuid_t* vehicle) override;
    const _taguuid_t& GetWorkerId() const { return m_workerId; }

private:
    static void OnDoneCB(void* param, IOLCBNAction* request);
    void OnDone(IOLCBNAction* request);
    unsigned Send(const _taguuid_t& vehicle, const _taguuid_t& unit, const tagOLCBNDiagReport_t& report,
                  const char* file);

    IOLDiagEnv* m_pEnv;
    sysHandle m_hMutex;
    int m_nState;
    unsigned m_nReq;
    _taguuid_t m_workerId;
    Obd2Core::IVehicleDiagnoseMgr* m_pCoreMgr;
    _taguuid_t m_coreVehicle;
    COLLeavingVehicle m_leaving;
    std::vector<_InstantUploadReport_t> m_queue;
};
