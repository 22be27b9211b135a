#pragma once
// The account side's root manager. It owns the account-information manager;
// the service-provider group, notification and vehicle-selection managers
// join from their own folders and are absent (null) until then.
#include "online/accounts/COLMgrUserInfo.h"
#include "online/accounts/COLMgrUserVehicleSel.h"
#include "online/accounts/IOLIFUserMgr.h"
#include "online/core/COLMgr.h"

class COLMgrUser final : public COLMgr, public IOLIFUserMgr {
public:
    COLMgrUser();
    ~COLMgrUser() override;
    COLMgrUser(const COLMgrUser&) = delete;
    COLMgrUser& operator=(const COLMgrUser&) = delete;

    int Open(int online, const tagOLUserLoginResult_t* account) override;
    int SetOnline(const tagOLUserLoginResult_t* account) override;
    int Close() override;
    int Run() override;
    int EnterFGRun() override;
    int EnterBGPause() override { return 0; }

    IOLIFUserInfoMgr* GetUserInfoMgr() override { return m_pInfo; }
    IOLIFUserNotifyMgr* GetUserNotifyMgr() override { return nullptr; }
    IOLIFUserVehicleSelMgr* GetUserVehicleSelMgr() override { return m_pVehicleSel; }
    IOLIFUserGroupMgr* GetUserGroupMgr() override { return nullptr; }

    COLMgrUserInfo* GetInfo() { return m_pInfo; }
    COLMgrUserVehicleSel* GetVehicleSel() { return m_pVehicleSel; }
    // Called by the account information before it deletes a vehicle or
    // changes its bound adapter; they reach the vehicle selection and the
    // group manager once those exist.
    void OnVehicleDeleted(const _taguuid_t* id);
    void OnVehicleDeviceChanged(const _taguuid_t* id);

private:
    int m_bOpened;
    COLMgrUserInfo* m_pInfo;
    COLMgrUserVehicleSel* m_pVehicleSel;
};
