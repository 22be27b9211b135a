#pragma once
// Logs an account in; the answer is its profile, vehicles, score status and the
// service's sync time of the account data. The account record carries the
// password in clear on its way to the cloud client only: it is wiped when the
// request is released.
#include "online/core/net/IOLCBNActionUserLogin.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/OLCBNScoreStatus.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionUserLogin final : public TOLCBNAction<IOLCBNActionUserLogin, 0x10002> {
public:
    COLCBNActionUserLogin();

    int Request() override;

    int SetParam(const tagOLCBNUserAccount_t* account) override;
    const tagOLCBNUserAccount_t* GetAccount() override { return &m_account; }

    int SetResult(int code, const tagOLCBNUserInfo_t* userInfo, int vehicleCount, const tagOLCBNVehicleInfo_t* vehicles,
                  const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime) override;
    const tagOLCBNUserInfo_t* GetUserInfo() override { return &m_userInfo; }
    int GetVehicleCount() override { return m_vehicles.GetCount(); }
    const tagOLCBNVehicleInfo_t* GetVehicleByIdx(int index) override { return m_vehicles.At(index); }
    const tagOLUserEncourageStatusInfo_t* GetScoreStatus() override { return m_scoreStatus.Get(); }
    int GetSyncTime() override { return m_nSyncTime; }

private:
    ~COLCBNActionUserLogin() override;

    tagOLCBNUserAccount_t m_account;
    tagOLCBNUserInfo_t m_userInfo;
    TOLCBNList<tagOLCBNVehicleInfo_t> m_vehicles;
    COLCBNScoreStatus m_scoreStatus;
    int m_nSyncTime = 0;
};
