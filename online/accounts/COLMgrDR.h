#pragma once
// The online logic's drive-record manager: the 141 drive-record items in the
// screens' own order, each vehicle's tour summaries and last position, sample
// and tour searches, tour downloads, the related tour's statistics and, while
// the account is online, the upload of every tour waiting for it.
#include "core/samples/IDriveRecordCtrl.h"
#include "core/samples/IVehicleDriveRecordMgr.h"
#include "online/accounts/COLWorkerDRSearchSample.h"
#include "online/accounts/COLWorkerDRTourRel.h"
#include "online/accounts/COLWorkerDRUploadTour.h"
#include "online/accounts/IOLIFDRMgr.h"
#include "online/accounts/TOLMgrTourRecords.h"

struct tagOLMgrDRTraits_t {
    using Iface = IOLIFDRMgr;
    using Ctrl = Obd2Core::IDriveRecordCtrl;
    using VehicleMgr = Obd2Core::IVehicleDriveRecordMgr;
    using Summary = tagOLDRTourSummary_t;
    using CoreSummary = Obd2Core::tagVDRTourInfo_t;
    using Sample = Obd2Core::tagVDRSampleItem_t;
    using SampleWorker = COLWorkerDRSearchSample;
    using RelWorker = COLWorkerDRTourRel;
    static constexpr bool kOwnItemOrder = true;
    static int GetCtrl(Obd2Core::ICtrl* core, Ctrl** out) { return core->GetDriveRecordCtrl(out); }
    static int GetVehicleMgr(Obd2Core::IKestrovane* v, VehicleMgr** out) { return OLDRGetDriveRecordMgr(v, out); }
    // The item at a screen index: 0, or -4 outside 0 to 140.
    static int ItemIdAt(int index, int* id);
};

class COLMgrDR final : public TOLMgrTourRecords<tagOLMgrDRTraits_t> {
public:
    // Number of drive-record items in the screens' order.
    static constexpr int kItemCount = 141;

    explicit COLMgrDR(IOLDRHost* host);
    ~COLMgrDR() override;

    int SetOnline(const tagOLUserLoginResult_t* account) override;
    int GetLastValidPos(const _taguuid_t* vehicle, tagPoint_t* pos) override;
    int GetEstimatePartionParamsInRelTour(int itemId, int timeSpanKind, int* count,
                                          tagOLMonitorItemPartitionParam_t* params) override;

    COLWorkerDRUploadTour* GetUploadWorker() { return m_pUpload.get(); }

private:
    void OnOpen(int online) override;
    void OnClose() override;
    void OnRun() override;

    std::unique_ptr<COLWorkerDRUploadTour> m_pUpload;
};
