#pragma once
// Pages through a provider's bulletins in a time range (each deep-copied).
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionGroupGetBulletins : public IOLCBNAction {
public:
    virtual int SetParam(int providerId, int offset, int count, int startTime, int endTime) = 0;  // 9
    virtual int GetProviderID() = 0;  // 10
    virtual int GetOffset() = 0;  // 11
    virtual int GetCount() = 0;  // 12
    virtual int GetStartTime() = 0;  // 13
    virtual int GetEndTime() = 0;  // 14
    virtual int SetResult(int code, int total, int count, const tagOLCBNSPBulletin_t* bulletins) = 0;  // 15
    virtual int GetTotal() = 0;  // 16
    virtual int GetResultCount() = 0;  // 17
    virtual const tagOLCBNSPBulletin_t* GetResultByIdx(int index) = 0;  // 18

protected:
    ~IOLCBNActionGroupGetBulletins() = default;
};
