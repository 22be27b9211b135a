#pragma once
// Asks the tour statistics samples of a vehicle over a time range, written to a file.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionStatGetTourSamples : public IOLCBNAction {
public:
    virtual int SetParam(const _taguuid_t* vehicleId, int startTime, int endTime, int timeSpan, const char* dstFile) = 0;  // 9
    virtual const _taguuid_t* GetVehicleID() = 0;  // 10
    virtual int GetStartTime() = 0;  // 11
    virtual int GetEndTime() = 0;  // 12
    virtual int GetTimeSpan() = 0;  // 13
    virtual const char* GetDstFile() = 0;  // 14
    virtual int SetResult(int code) = 0;  // 15

protected:
    ~IOLCBNActionStatGetTourSamples() = default;
};
