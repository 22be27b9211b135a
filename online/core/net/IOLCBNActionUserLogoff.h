#pragma once
// Logs the account off (no parameters).
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"

class IOLCBNActionUserLogoff : public IOLCBNAction {
public:
    virtual int SetResult(int code) = 0;  // 9

protected:
    ~IOLCBNActionUserLogoff() = default;
};
