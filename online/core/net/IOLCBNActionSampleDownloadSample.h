#pragma once
// Downloads one tour's sample file.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionSampleDownloadSample : public IOLCBNAction {
public:
    virtual int SetParam(const _taguuid_t* tourId, const char* dstFile) = 0;  // 9
    virtual const _taguuid_t* GetTourID() = 0;  // 10
    virtual const char* GetDstFile() = 0;  // 11
    virtual int SetResult(int code) = 0;  // 12

protected:
    ~IOLCBNActionSampleDownloadSample() = default;
};
