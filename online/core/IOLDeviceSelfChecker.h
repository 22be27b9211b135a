#pragma once
// The adapter self checker (COLWorkerDeviceSelfChecker) as the controller
// uses it: stepped every turn in every phase, fed by DeviceSelfCheck.
#include "online/core/IOLWorker.h"
#include "online/core/OLDeviceBT.h"

class IOLDeviceSelfChecker : public IOLWorker {
public:
    // Queues a copy unless the same record is queued; -4 null.
    virtual int AddDevice(const tagOLDeviceBT_t* device) = 0;
};
