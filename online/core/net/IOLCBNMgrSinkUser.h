#pragma once
// Back-end operations of group 1 (account). Slot i is entry i of the network
// table's tagOLCBNSinkUserMgr_t; each takes the request as its only argument.

class IOLCBNAction;

class IOLCBNMgrSinkUser {
public:
    virtual int Register(IOLCBNAction* request) = 0;  // 0: IOLCBNActionUserRegister
    virtual int Logon(IOLCBNAction* request) = 0;  // 1: IOLCBNActionUserLogin
    virtual int Logoff(IOLCBNAction* request) = 0;  // 2: IOLCBNActionUserLogoff
    virtual int UpdatePW(IOLCBNAction* request) = 0;  // 3: IOLCBNActionUserUpdatePW
    virtual int UpdateUserSecdaryInfo(IOLCBNAction* request) = 0;  // 4: IOLCBNActionOpaqueP1
    virtual int UpdateUserPortrait(IOLCBNAction* request) = 0;  // 5: IOLCBNActionUserUpdatePortrait
    virtual int GetUserPortrait(IOLCBNAction* request) = 0;  // 6: IOLCBNActionUserGetPortrait
    virtual int GetVehiclePortrait(IOLCBNAction* request) = 0;  // 7: IOLCBNActionOpaqueR9
    virtual int UpdateVehicleBaseInfo(IOLCBNAction* request) = 0;  // 8: IOLCBNActionOpaqueP1
    virtual int UpdateVehiclePortrait(IOLCBNAction* request) = 0;  // 9: IOLCBNActionOpaqueP2
    virtual int DelVehicle(IOLCBNAction* request) = 0;  // 10: IOLCBNActionOpaqueP1
    virtual int AddVehicle(IOLCBNAction* request) = 0;  // 11: IOLCBNActionOpaqueP1
    virtual int UpdateVehicleMaintainInfo(IOLCBNAction* request) = 0;  // 12: IOLCBNActionOpaqueP2
    virtual int UpdateVehicleDynaInfo(IOLCBNAction* request) = 0;  // 13: IOLCBNActionUserUpdateVehicleDynaInfo
    virtual int UpdateVehicleDeviceInfo(IOLCBNAction* request) = 0;  // 14: IOLCBNActionOpaqueP2
    virtual int SyncUser(IOLCBNAction* request) = 0;  // 15: IOLCBNActionUserSyncUserInfo

protected:
    ~IOLCBNMgrSinkUser() = default;
};
