#pragma once
// Asks the newest adapter software version (no parameters); cut to 31 characters.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"

class IOLCBNActionSearchDeviceVersion : public IOLCBNAction {
public:
    virtual int SetResult(int code, const char16_t* version) = 0;  // 9
    virtual const char16_t* GetVersion() = 0;  // 10

protected:
    ~IOLCBNActionSearchDeviceVersion() = default;
};
