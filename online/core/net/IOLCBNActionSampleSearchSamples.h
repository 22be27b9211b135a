#pragma once
// Pages through the tours of a vehicle in a time range.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionSampleSearchSamples : public IOLCBNAction {
public:
    virtual int SetParam(const _taguuid_t* vehicleId, int startTime, int endTime, int offset, int count) = 0;  // 9
    virtual const _taguuid_t* GetVehicleID() = 0;  // 10
    virtual int GetStartTime() = 0;  // 11
    virtual int GetEndTime() = 0;  // 12
    virtual int GetOffset() = 0;  // 13
    virtual int GetCount() = 0;  // 14
    virtual int SetResult(int code, int total, int count, const tagOLCBNTourInfo_t* tours) = 0;  // 15
    virtual int GetTotal() = 0;  // 16
    virtual int GetResultCount() = 0;  // 17
    virtual const tagOLCBNTourInfo_t* GetResultByIdx(int index) = 0;  // 18

protected:
    ~IOLCBNActionSampleSearchSamples() = default;
};
