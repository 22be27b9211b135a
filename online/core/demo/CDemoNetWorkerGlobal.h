#pragma once
// The two root requests (adapter software): the demo has no software to offer.
#include "online/core/demo/CDemoNetWorker.h"

class CDemoNetWorkerGlobal final : public CDemoNetWorker {
public:
    explicit CDemoNetWorkerGlobal(CDemoNetMgr* mgr)
        : CDemoNetWorker(mgr)
    {
    }
    int ProcessAction(IOLCBNAction* request) override;
};
