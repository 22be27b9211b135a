/*
 * Carries a vehicle id and its dynamic values to UpdateVehicleDynaInfo of the account group and
 * takes back a result code, score status and sync time; calls go by slot, so a method inserted
 * between two others would shift the later ones.
 */
#pragma once
// Reports a vehicle's dynamic values.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionUserUpdateVehicleDynaInfo : public IOLCBNAction {
public:
    virtual int SetParam(const _taguuid_t* vehicleId, const tagOLCBNVehicleDynaInfo_t* dynaInfo) = 0;  // 9
    virtual const _taguuid_t* GetVehicleID() = 0;  // 10
    virtual const tagOLCBNVehicleDynaInfo_t* GetDynaInfo() = 0;  // 11
    virtual int SetResult(int code, const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime) = 0;  // 12
    virtual const tagOLUserEncourageStatusInfo_t* GetScoreStatus() = 0;  // 13
    virtual int GetSyncTime() = 0;  // 14

protected:
    ~IOLCBNActionUserUpdateVehicleDynaInfo() = default;
};
