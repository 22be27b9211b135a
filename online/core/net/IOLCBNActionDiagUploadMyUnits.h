#pragma once
// Uploads the account's own diagnosis units list (deep-copied by SetParam); answers the new sync time.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionDiagUploadMyUnits : public IOLCBNAction {
public:
    virtual int SetParam(const tagOLCBNMyUnits_t* myUnits) = 0;  // 9
    virtual const tagOLCBNMyUnits_t* GetMyUnits() = 0;  // 10
    virtual int SetResult(int code, int syncTime) = 0;  // 11
    virtual int GetSyncTime() = 0;  // 12

protected:
    ~IOLCBNActionDiagUploadMyUnits() = default;
};
