#pragma once
// Facade of the account side: hands out its sub-facades without the lock.
// The notification, vehicle-selection and group facades join when their
// folders exist; until then those getters answer null.
#include "online/accounts/COLIFWrapperUserMgrInfo.h"
#include "online/accounts/COLIFWrapperUserMgrVehicleSel.h"
#include "online/accounts/IOLIFUserMgr.h"

class COLIFWrapperUserMgr final : public IOLIFUserMgr, public COLIFWrapper {
public:
    explicit COLIFWrapperUserMgr(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl), m_info(ctrl), m_vehicleSel(ctrl) {}

    IOLIFUserInfoMgr* GetUserInfoMgr() override { return &m_info; }
    IOLIFUserNotifyMgr* GetUserNotifyMgr() override { return nullptr; }
    IOLIFUserVehicleSelMgr* GetUserVehicleSelMgr() override { return &m_vehicleSel; }
    IOLIFUserGroupMgr* GetUserGroupMgr() override { return nullptr; }

private:
    COLIFWrapperUserMgrInfo m_info;
    COLIFWrapperUserMgrVehicleSel m_vehicleSel;
};
