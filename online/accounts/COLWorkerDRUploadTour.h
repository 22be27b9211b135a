#pragma once
// Uploads, one at a time, every recorded tour of every vehicle of the account
// that waits for upload, while the account is online. A waiting tour the core
// cannot load or pack is passed over (it stays waiting) until the worker is
// made again at the next opening, so it never holds back the tours after it;
// while only such tours wait, the worker does not load them again each turn.
// A vehicle deleted while its tour is on its way: the worker lets go of the
// vehicle's sample manager when the vehicle is announced as leaving, so the
// upload's completion finds nothing of it to mark.
#include "core/samples/TourSample.h"
#include "online/core/COLLeavingVehicle.h"
#include "online/core/IOLVehicleLeaveListen.h"
#include "online/core/IOLWorker.h"
#include "online/core/net/OLCBNRecords.h"
#include "systemlib/system/systemapi.h"

class IOLDRHost;
class IOLCBNAction;

namespace Obd2Core {
class IVehicleSampleMgr;
}

class COLWorkerDRUploadTour final : public IOLWorker, public IOLVehicleLeaveListen {
public:
    enum { kIdle = 0, kPending = 1 };

    explicit COLWorkerDRUploadTour(IOLDRHost* host);
    ~COLWorkerDRUploadTour() override;
    COLWorkerDRUploadTour(const COLWorkerDRUploadTour&) = delete;
    COLWorkerDRUploadTour& operator=(const COLWorkerDRUploadTour&) = delete;

    // 0 while an upload is pending or after sending one; 10 when nothing
    // could be sent.
    int Run() override;
    int GetState();

    // IOLVehicleLeaveListen: a pending upload of that vehicle's tour forgets
    // the vehicle; no walk takes it until it is gone.
    void OnVehicleLeaving(const _taguuid_t* vehicle) override;

private:
    static void OnDone(void* param, IOLCBNAction* request);
    void Done(IOLCBNAction* request);
    void EndListing();
    // Sum of waiting tours over every vehicle; -1 when it cannot be counted.
    int CountWaiting();

    sysHandle m_hMutex;
    int m_nState;
    unsigned m_nRequestId;
    IOLDRHost* m_pHost;
    _taguuid_t m_fileId;
    tagOLCBNTourInfo_t m_tour;
    Obd2Core::IVehicleSampleMgr* m_pSampleMgr;
    // The vehicle whose upload list m_pSampleMgr holds open.
    _taguuid_t m_vehicle;
    COLLeavingVehicle m_leaving;
    // The number of waiting tours when a whole walk found only tours that
    // could not be packed; -1 while none was found.
    int m_nStuckWaiting;
};
