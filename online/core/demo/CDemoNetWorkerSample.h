#pragma once
// The account's uploaded tours (kinds 0x20001-0x20003): the vehicle list
// "samples/vehicle_mgr.db", per vehicle its tour list and the tours' files.
#include <vector>

#include "online/core/demo/CDemoNetWorker.h"
#include "online/core/net/IOLCBNMgrSinkSample.h"
#include "online/core/net/OLCBNRecords.h"

class CDemoNetWorkerSample final : public CDemoNetWorker, public IOLCBNMgrSinkSample {
public:
    explicit CDemoNetWorkerSample(CDemoNetMgr* mgr)
        : CDemoNetWorker(mgr)
    {
    }
    int ProcessAction(IOLCBNAction* request) override;

    int UploadSample(IOLCBNAction* r) override;
    int SearchSamples(IOLCBNAction* r) override;
    int DownloadSample(IOLCBNAction* r) override;

    // The current account's tours of one vehicle whose start time lies in
    // [begin, end], newest first. 0, or -7 without a current account.
    int GetVehicleTours(const _taguuid_t* vehicle, int begin, int end, std::vector<tagOLCBNTourInfo_t>& tours);

private:
    int TourListFile(const _taguuid_t* vehicle, char* out512);
    int TourFile(const _taguuid_t* vehicle, const _taguuid_t* tour, char* out512);
    void DoUpload(IOLCBNAction* request);
    void DoSearch(IOLCBNAction* request);
    void DoDownload(IOLCBNAction* request);
};
