/*
 * Sends a profile and its vehicles to the user sink's SyncUser and stores the answer. The vehicle
 * list links both halves: its length decides how many adapter records SetResult takes.
 */
#include "online/core/net/COLCBNActionUserSyncUserInfo.h"

#include "online/core/net/IOLCBNMgrSinkUser.h"

COLCBNActionUserSyncUserInfo::COLCBNActionUserSyncUserInfo()
{
    SysMemSet(&m_userInfo, 0, sizeof(m_userInfo));
}

int COLCBNActionUserSyncUserInfo::Request()
{
    return SendTo(&IOLCBNMgrSink::GetUserSink, &IOLCBNMgrSinkUser::SyncUser);
}

int COLCBNActionUserSyncUserInfo::SetParam(const tagOLCBNUserInfo_t* userInfo, int vehicleCount,
                                           const tagOLCBNVehicleInfo_t* vehicles)
{
    OLCBNSetRecord(&m_userInfo, userInfo);
    return m_vehicles.Assign(vehicleCount, vehicles);
}

int COLCBNActionUserSyncUserInfo::SetResult(int code, const tagOLCBNVehicleDeviceInfo_t* devices,
                                            const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime)
{
    m_nRet = code;
    m_devices.Free();
    m_scoreStatus.Free();
    m_nSyncTime = 0;
    if (code != 0) {
        return 0;
    }
    m_nSyncTime = syncTime;
    // The count is that of the list held, not the one passed to SetParam: with 3 vehicles held,
    // devices must offer 3 records.
    m_devices.Assign(m_vehicles.GetCount(), devices);
    m_scoreStatus.Assign(scoreStatus);
    return 0;
}
