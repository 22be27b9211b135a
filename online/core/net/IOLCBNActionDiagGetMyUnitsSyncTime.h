#pragma once
// Asks the cloud's time of the last change of the account's own diagnosis units (no parameters).
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"

class IOLCBNActionDiagGetMyUnitsSyncTime : public IOLCBNAction {
public:
    virtual int SetResult(int code, int syncTime) = 0;  // 9
    virtual int GetSyncTime() = 0;  // 10

protected:
    ~IOLCBNActionDiagGetMyUnitsSyncTime() = default;
};
