#pragma once
// Uploads one tour with its sample file.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionSampleUploadSample : public IOLCBNAction {
public:
    virtual int SetParam(const _taguuid_t* vehicleId, const tagOLCBNTourInfo_t* tourInfo, const char* tourFile) = 0;  // 9
    virtual const _taguuid_t* GetVehicleID() = 0;  // 10
    virtual const tagOLCBNTourInfo_t* GetTourInfo() = 0;  // 11
    virtual const char* GetTourFile() = 0;  // 12
    virtual int SetResult(int code) = 0;  // 13

protected:
    ~IOLCBNActionSampleUploadSample() = default;
};
