#pragma once
// Pages through the rescue requests of a provider and vehicle. SetParam takes begin, end, count, offset;
// the getters keep the slot order below and the bridge reads them as 10, 11, 14, 15, 13, 12.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionGroupQuerySuccorSessions : public IOLCBNAction {
public:
    virtual int SetParam(int providerId, const _taguuid_t* vehicleId, int startTime, int endTime, int count, int offset) = 0;  // 9
    virtual int GetProviderID() = 0;  // 10
    virtual const _taguuid_t* GetVehicleID() = 0;  // 11
    virtual int GetOffset() = 0;  // 12
    virtual int GetCount() = 0;  // 13
    virtual int GetStartTime() = 0;  // 14
    virtual int GetEndTime() = 0;  // 15
    virtual int SetResult(int code, int total, int count, const tagOLCBNSPSuccorSession_t* records) = 0;  // 16
    virtual int GetTotal() = 0;  // 17
    virtual int GetResultCount() = 0;  // 18
    virtual const tagOLCBNSPSuccorSession_t* GetResultByIdx(int index) = 0;  // 19

protected:
    ~IOLCBNActionGroupQuerySuccorSessions() = default;
};
