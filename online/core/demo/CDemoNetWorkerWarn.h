#pragma once
// Warning units (kinds 0x50001-0x50007) from the shared unit store and the
// account's own warning-unit list; warning units have no pictures.
#include "online/core/demo/CDemoNetWorker.h"
#include "online/core/net/IOLCBNMgrSinkWarn.h"

class CDemoNetWorkerWarn final : public CDemoNetWorker, public IOLCBNMgrSinkWarn {
public:
    explicit CDemoNetWorkerWarn(CDemoNetMgr* mgr)
        : CDemoNetWorker(mgr)
    {
    }
    int ProcessAction(IOLCBNAction* request) override;

    int SearchWarnUnit(IOLCBNAction* r) override;
    int DownloadWarnUnitPic(IOLCBNAction* r) override;
    int DownloadWarnUnit(IOLCBNAction* r) override;
    int UploadWarnUnitPic(IOLCBNAction* r) override;
    int WarnGetMyUnitsSyncTime(IOLCBNAction* r) override;
    int WarnDownloadMyUnits(IOLCBNAction* r) override;
    int WarnUploadMyUnits(IOLCBNAction* r) override;
};
