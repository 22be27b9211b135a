/*
 * Declares the worker for skins and meter-board units, which takes requests through the sink's
 * methods and answers them in ProcessAction. Both sides meet in the IOLCBNAction that is passed
 * along.
 */
#pragma once
// Skins and meter-board units (kinds 0x30001-0x3000a) from the shared unit
// store and the account's own meter-board list.
#include "online/core/demo/CDemoNetWorker.h"
#include "online/core/net/IOLCBNMgrSinkMB.h"

class CDemoNetWorkerMB final : public CDemoNetWorker, public IOLCBNMgrSinkMB {
public:
    explicit CDemoNetWorkerMB(CDemoNetMgr* mgr)
        : CDemoNetWorker(mgr)
    {
    }
    int ProcessAction(IOLCBNAction* request) override;

    int SearchSkin(IOLCBNAction* r) override;
    int DownloadSkinPic(IOLCBNAction* r) override;
    int DownLoadSkin(IOLCBNAction* r) override;
    int SearchMBUnit(IOLCBNAction* r) override;
    int DownloadMBUnitPic(IOLCBNAction* r) override;
    int DownloadMBUnit(IOLCBNAction* r) override;
    int UploadMBUnitPic(IOLCBNAction* r) override;
    int VIGetMyUnitsSyncTime(IOLCBNAction* r) override;
    int VIDownloadMyUnits(IOLCBNAction* r) override;
    int VIUploadMyUnits(IOLCBNAction* r) override;

private:
    // Handles the one kind that changes a shared unit's picture; its outcome goes into the
    // request, hence no return value.
    void DoUploadPic(IOLCBNAction* request);
};
