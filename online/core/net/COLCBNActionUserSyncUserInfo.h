#pragma once
// Synchronises the profile and the vehicles with the cloud. The answer has no
// count of its own: it is one adapter record per vehicle given, in the same
// order, so the request copies exactly as many records as it sent vehicles.
#include "online/core/net/IOLCBNActionUserSyncUserInfo.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/OLCBNScoreStatus.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionUserSyncUserInfo final : public TOLCBNAction<IOLCBNActionUserSyncUserInfo, 0x10010> {
public:
    COLCBNActionUserSyncUserInfo();

    int Request() override;

    // 0; -1 when the vehicle list could not be copied (it stays empty).
    int SetParam(const tagOLCBNUserInfo_t* userInfo, int vehicleCount, const tagOLCBNVehicleInfo_t* vehicles) override;
    const tagOLCBNUserInfo_t* GetUserInfo() override { return &m_userInfo; }
    int GetVehicleCount() override { return m_vehicles.GetCount(); }
    const tagOLCBNVehicleInfo_t* GetVehicleByIdx(int index) override { return m_vehicles.At(index); }
    const tagOLCBNVehicleInfo_t* GetVehicles() override { return m_vehicles.GetArray(); }

    int SetResult(int code, const tagOLCBNVehicleDeviceInfo_t* devices, const tagOLUserEncourageStatusInfo_t* scoreStatus,
                  int syncTime) override;
    const tagOLUserEncourageStatusInfo_t* GetScoreStatus() override { return m_scoreStatus.Get(); }
    int GetSyncTime() override { return m_nSyncTime; }
    const tagOLCBNVehicleDeviceInfo_t* GetDeviceByIdx(int index) override { return m_devices.At(index); }

private:
    ~COLCBNActionUserSyncUserInfo() override = default;

    COLCBNScoreStatus m_scoreStatus;
    int m_nSyncTime = 0;
    TOLCBNList<tagOLCBNVehicleDeviceInfo_t> m_devices;
    tagOLCBNUserInfo_t m_userInfo;
    TOLCBNList<tagOLCBNVehicleInfo_t> m_vehicles;
};
