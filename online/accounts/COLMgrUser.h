#pragma once
// The account side's root manager. It owns the account-information,
// vehicle-selection, notification and service-provider group managers and
// opens, steps and closes them together.
#include "online/accounts/COLMgrNotify.h"
#include "online/accounts/COLMgrUserGroup.h"
#include "online/accounts/COLMgrUserInfo.h"
#include "online/accounts/COLMgrUserVehicleSel.h"
#include "online/accounts/IOLIFUserMgr.h"
#include "online/core/COLMgr.h"

class COLMgrUser final : public COLMgr, public IOLIFUserMgr {
public:
    // host: the vehicle connection's surroundings for the vehicle selection
    // (see COLMgrUserVehicleSel); null takes the running controller's.
    explicit COLMgrUser(IOLVehicleConnectionHost* host = nullptr);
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
    IOLIFUserNotifyMgr* GetUserNotifyMgr() override { return m_pNotify; }
    IOLIFUserVehicleSelMgr* GetUserVehicleSelMgr() override { return m_pVehicleSel; }
    IOLIFUserGroupMgr* GetUserGroupMgr() override { return m_pGroup; }

    COLMgrUserInfo* GetInfo() { return m_pInfo; }
    COLMgrNotify* GetNotify() { return m_pNotify; }
    COLMgrUserGroup* GetGroup() { return m_pGroup; }
    COLMgrUserVehicleSel* GetVehicleSel() { return m_pVehicleSel; }
    // Called by the account information before it deletes a vehicle (what
    // holds the vehicle lets go, and its connection ends), after the deletion
    // succeeded (the selection moves off it: the first other vehicle, or
    // none), and before it changes a vehicle's bound adapter. They reach the
    // vehicle selection and the group manager.
    void OnVehicleAdded(const _taguuid_t* id);
    void OnVehicleLeaving(const _taguuid_t* id);
    void OnVehicleDeleted(const _taguuid_t* id);
    void OnVehicleDeviceChanged(const _taguuid_t* id);

private:
    bool IsCurrentVehicle(const _taguuid_t* id);

    int m_bOpened;
    COLMgrUserInfo* m_pInfo;
    COLMgrUserVehicleSel* m_pVehicleSel;
    COLMgrNotify* m_pNotify;
    COLMgrUserGroup* m_pGroup;
};
