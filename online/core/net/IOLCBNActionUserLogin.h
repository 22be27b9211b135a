#pragma once
// Logs an account in; answers its profile, vehicles, score status and sync time.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionUserLogin : public IOLCBNAction {
public:
    virtual int SetParam(const tagOLCBNUserAccount_t* account) = 0;  // 9
    virtual const tagOLCBNUserAccount_t* GetAccount() = 0;  // 10
    virtual int SetResult(int code, const tagOLCBNUserInfo_t* userInfo, int vehicleCount, const tagOLCBNVehicleInfo_t* vehicles, const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime) = 0;  // 11
    virtual const tagOLCBNUserInfo_t* GetUserInfo() = 0;  // 12
    virtual int GetVehicleCount() = 0;  // 13
    virtual const tagOLCBNVehicleInfo_t* GetVehicleByIdx(int index) = 0;  // 14
    virtual const tagOLUserEncourageStatusInfo_t* GetScoreStatus() = 0;  // 15
    virtual int GetSyncTime() = 0;  // 16

protected:
    ~IOLCBNActionUserLogin() = default;
};
