#pragma once
// Creates an account in the cloud with its profile and vehicles. The answer holds
// the adapter records of the registered vehicles, in the order of the vehicles
// given. The account record carries the password in clear on its way to the
// cloud client only: it is wiped when the request is released.
#include "online/core/net/IOLCBNActionUserRegister.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/OLCBNScoreStatus.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionUserRegister final : public TOLCBNAction<IOLCBNActionUserRegister, 0x10001> {
public:
    COLCBNActionUserRegister();

    int Request() override;

    // 0; -1 when the vehicle list could not be copied (it stays empty).
    int SetParam(const tagOLCBNUserAccount_t* account, const tagOLCBNUserInfo_t* userInfo, int vehicleCount,
                 const tagOLCBNVehicleInfo_t* vehicles) override;
    const tagOLCBNUserAccount_t* GetAccount() override { return &m_account; }
    const tagOLCBNUserInfo_t* GetUserInfo() override { return &m_userInfo; }
    int GetVehicleCount() override { return m_vehicles.GetCount(); }
    const tagOLCBNVehicleInfo_t* GetVehicleByIdx(int index) override { return m_vehicles.At(index); }
    const tagOLCBNVehicleInfo_t* GetVehicles() override { return m_vehicles.GetArray(); }

    int SetResult(int code, int deviceCount, const tagOLCBNVehicleDeviceInfo_t* devices,
                  const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime) override;
    int GetDeviceCount() override { return m_devices.GetCount(); }
    const tagOLCBNVehicleDeviceInfo_t* GetDeviceByIdx(int index) override { return m_devices.At(index); }
    int GetSyncTime() override { return m_nSyncTime; }
    const tagOLUserEncourageStatusInfo_t* GetScoreStatus() override { return m_scoreStatus.Get(); }

private:
    ~COLCBNActionUserRegister() override;

    tagOLCBNUserAccount_t m_account;
    tagOLCBNUserInfo_t m_userInfo;
    TOLCBNList<tagOLCBNVehicleInfo_t> m_vehicles;
    TOLCBNList<tagOLCBNVehicleDeviceInfo_t> m_devices;
    int m_nSyncTime = 0;
    COLCBNScoreStatus m_scoreStatus;
};
