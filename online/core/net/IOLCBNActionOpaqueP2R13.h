#pragma once
// Shape of the network entries that no request kind of the online logic sends: the bridge
// forwards them by slot and treats every value as opaque; a request that answers
// these slots decides what the pointers point to.
// Two parameters (slots 10, 11), result through slot 13.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"

class IOLCBNActionOpaqueP2R13 : public IOLCBNAction {
public:
    virtual int SetParam(const void* param1, const void* param2) = 0;  // 9
    virtual const void* GetParam1() = 0;  // 10
    virtual const void* GetParam2() = 0;  // 11
    virtual const void* GetResultValue() = 0;  // 12
    virtual int SetResult(int code, const void* value) = 0;  // 13

protected:
    ~IOLCBNActionOpaqueP2R13() = default;
};
