#pragma once
// Commits a maintenance appointment to a service provider.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionGroupCommitMaintainSession : public IOLCBNAction {
public:
    virtual int SetParam(int providerId, const _taguuid_t* vehicleId, const tagOLCBNSPMaintainSession_t* session) = 0;  // 9
    virtual int GetProviderID() = 0;  // 10
    virtual const _taguuid_t* GetVehicleID() = 0;  // 11
    virtual const tagOLCBNSPMaintainSession_t* GetSession() = 0;  // 12
    virtual int SetResult(int code) = 0;  // 13

protected:
    ~IOLCBNActionGroupCommitMaintainSession() = default;
};
