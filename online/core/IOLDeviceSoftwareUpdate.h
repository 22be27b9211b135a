#pragma once
// The adapter software-update worker (COLWorkerDeviceSoftwareUpdate).
#include "online/core/IOLWorker.h"
#include "online/core/OLDeviceBT.h"

class IOLIFSink;

class IOLDeviceSoftwareUpdate : public IOLWorker {
public:
    // -1 while busy.
    virtual int Arm(const tagOLDeviceBT_t* device, IOLIFSink* sink) = 0;
};
