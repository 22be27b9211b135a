#pragma once
// Downloads the account's own meter-board units list (no parameters); the result is a deep copy.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionMBDownloadMyUnits : public IOLCBNAction {
public:
    virtual int SetResult(int code, const tagOLCBNMyUnits_t* myUnits) = 0;  // 9
    virtual const tagOLCBNMyUnits_t* GetMyUnits() = 0;  // 10

protected:
    ~IOLCBNActionMBDownloadMyUnits() = default;
};
