#pragma once
// Synchronises the profile and vehicles. The result has one adapter record per parameter
// vehicle and no count of its own.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionUserSyncUserInfo : public IOLCBNAction {
public:
    virtual int SetParam(const tagOLCBNUserInfo_t* userInfo, int vehicleCount, const tagOLCBNVehicleInfo_t* vehicles) = 0;  // 9
    virtual const tagOLCBNUserInfo_t* GetUserInfo() = 0;  // 10
    virtual int GetVehicleCount() = 0;  // 11
    virtual const tagOLCBNVehicleInfo_t* GetVehicleByIdx(int index) = 0;  // 12
    virtual const tagOLCBNVehicleInfo_t* GetVehicles() = 0;  // 13
    virtual int SetResult(int code, const tagOLCBNVehicleDeviceInfo_t* devices, const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime) = 0;  // 14
    virtual const tagOLUserEncourageStatusInfo_t* GetScoreStatus() = 0;  // 15
    virtual int GetSyncTime() = 0;  // 16
    virtual const tagOLCBNVehicleDeviceInfo_t* GetDeviceByIdx(int index) = 0;  // 17

protected:
    ~IOLCBNActionUserSyncUserInfo() = default;
};
