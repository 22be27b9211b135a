#pragma once
// Commits a rescue request to a service provider.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionGroupCommitSuccorSession : public IOLCBNAction {
public:
    virtual int SetParam(int providerId, const _taguuid_t* vehicleId, const tagOLCBNSPSuccorSession_t* session) = 0;  // 9
    virtual int GetProviderID() = 0;  // 10
    virtual const _taguuid_t* GetVehicleID() = 0;  // 11
    virtual const tagOLCBNSPSuccorSession_t* GetSession() = 0;  // 12
    virtual int SetResult(int code) = 0;  // 13

protected:
    ~IOLCBNActionGroupCommitSuccorSession() = default;
};
