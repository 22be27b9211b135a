#pragma once
// Facade of the account side: hands out its sub-facades without the lock.
#include "online/accounts/COLIFWrapperUserMgrGroup.h"
#include "online/accounts/COLIFWrapperUserMgrInfo.h"
#include "online/accounts/COLIFWrapperUserMgrNotify.h"
#include "online/accounts/COLIFWrapperUserMgrVehicleSel.h"
#include "online/accounts/IOLIFUserMgr.h"

class COLIFWrapperUserMgr final : public IOLIFUserMgr, public COLIFWrapper {
public:
    explicit COLIFWrapperUserMgr(COLMgrCtrl* ctrl)
        : COLIFWrapper(ctrl), m_info(ctrl), m_notify(ctrl), m_vehicleSel(ctrl), m_group(ctrl) {}

    IOLIFUserInfoMgr* GetUserInfoMgr() override { return &m_info; }
    IOLIFUserNotifyMgr* GetUserNotifyMgr() override { return &m_notify; }
    IOLIFUserVehicleSelMgr* GetUserVehicleSelMgr() override { return &m_vehicleSel; }
    IOLIFUserGroupMgr* GetUserGroupMgr() override { return &m_group; }

private:
    COLIFWrapperUserMgrInfo m_info;
    COLIFWrapperUserMgrNotify m_notify;
    COLIFWrapperUserMgrVehicleSel m_vehicleSel;
    COLIFWrapperUserMgrGroup m_group;
};
