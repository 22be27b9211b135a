#pragma once
// Finds the service provider of a vehicle (deep copy of the group).
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionGroupSearchMyGroups : public IOLCBNAction {
public:
    virtual int SetParam(const char16_t* text, const _taguuid_t* vehicleId) = 0;  // 9
    virtual const char16_t* GetText() = 0;  // 10
    virtual const _taguuid_t* GetVehicleID() = 0;  // 11
    virtual int SetResult(int code, const tagOLCBNSPGroup_t* group) = 0;  // 12
    virtual const tagOLCBNSPGroup_t* GetGroup() = 0;  // 13

protected:
    ~IOLCBNActionGroupSearchMyGroups() = default;
};
