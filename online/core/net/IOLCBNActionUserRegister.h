#pragma once
// Creates an account with its profile and vehicles; answers one adapter record per vehicle.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionUserRegister : public IOLCBNAction {
public:
    virtual int SetParam(const tagOLCBNUserAccount_t* account, const tagOLCBNUserInfo_t* userInfo, int vehicleCount, const tagOLCBNVehicleInfo_t* vehicles) = 0;  // 9
    virtual const tagOLCBNUserAccount_t* GetAccount() = 0;  // 10
    virtual const tagOLCBNUserInfo_t* GetUserInfo() = 0;  // 11
    virtual int GetVehicleCount() = 0;  // 12
    virtual const tagOLCBNVehicleInfo_t* GetVehicleByIdx(int index) = 0;  // 13
    virtual const tagOLCBNVehicleInfo_t* GetVehicles() = 0;  // 14
    virtual int SetResult(int code, int deviceCount, const tagOLCBNVehicleDeviceInfo_t* devices, const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime) = 0;  // 15
    virtual int GetDeviceCount() = 0;  // 16
    virtual const tagOLCBNVehicleDeviceInfo_t* GetDeviceByIdx(int index) = 0;  // 17
    virtual int GetSyncTime() = 0;  // 18
    virtual const tagOLUserEncourageStatusInfo_t* GetScoreStatus() = 0;  // 19

protected:
    ~IOLCBNActionUserRegister() = default;
};
