#pragma once
// The account side's root: its four sub-interfaces. The notification,
// vehicle-selection and service-provider group interfaces are declared by
// their own folders.
class IOLIFUserInfoMgr;
class IOLIFUserNotifyMgr;
class IOLIFUserVehicleSelMgr;
class IOLIFUserGroupMgr;

class IOLIFUserMgr {
public:
    virtual IOLIFUserInfoMgr* GetUserInfoMgr() = 0;              // 0
    virtual IOLIFUserNotifyMgr* GetUserNotifyMgr() = 0;          // 1
    virtual IOLIFUserVehicleSelMgr* GetUserVehicleSelMgr() = 0;  // 2
    virtual IOLIFUserGroupMgr* GetUserGroupMgr() = 0;            // 3

protected:
    ~IOLIFUserMgr() = default;
};
