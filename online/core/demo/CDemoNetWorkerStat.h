#pragma once
// Drive and fuel statistics (kinds 0x60001-0x60002) over the current
// account's uploaded tours of one vehicle.
#include "online/core/demo/CDemoNetWorker.h"
#include "online/core/net/IOLCBNMgrSinkStat.h"

class CDemoNetWorkerStat final : public CDemoNetWorker, public IOLCBNMgrSinkStat {
public:
    explicit CDemoNetWorkerStat(CDemoNetMgr* mgr)
        : CDemoNetWorker(mgr)
    {
    }
    int ProcessAction(IOLCBNAction* request) override;
    int GetFuelSamples(IOLCBNAction* r) override;
    int GetTourSamples(IOLCBNAction* r) override;
};
