#pragma once
// The adapter software download (COLWorkerDeviceSoftwareDownload).
#include "online/core/IOLWorker.h"

class IOLIFSink;

class IOLDeviceSoftwareDownload : public IOLWorker {
public:
    virtual int Begin(const char16_t* version, IOLIFSink* sink) = 0;  // -1 while busy
    virtual int End() = 0;
};
