#pragma once
// The adapter software version search (COLWorkerDeviceSoftwareVersionSearch).
#include "online/core/IOLWorker.h"

class IOLIFSink;

class IOLDeviceSoftwareVersionSearch : public IOLWorker {
public:
    virtual int Begin(IOLIFSink* sink) = 0;  // -1 while busy
    virtual int End() = 0;
    // The found version into 32 units; -17 when it is empty.
    virtual int GetSearchedVersion(char16_t* out) = 0;
};
