#pragma once
// Shape of the network entries that no request kind of the online logic sends: the bridge
// forwards them by slot and treats every value as opaque; a request that answers
// these slots decides what the pointers point to.
// One parameter (slot 10), result through slot 11.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"

class IOLCBNActionOpaqueP1 : public IOLCBNAction {
public:
    virtual int SetParam(const void* param1) = 0;  // 9
    virtual const void* GetParam1() = 0;  // 10
    virtual int SetResult(int code, const void* value) = 0;  // 11
    virtual const void* GetResultValue() = 0;  // 12

protected:
    ~IOLCBNActionOpaqueP1() = default;
};
