/*
 * Passes an account, a profile and vehicles to the user sink's Register and stores the adapter
 * records, score status and sync time of the answer. The account is wiped on each SetParam and on
 * destruction.
 */
#include "online/core/net/COLCBNActionUserRegister.h"

#include "online/core/net/IOLCBNMgrSinkUser.h"

COLCBNActionUserRegister::COLCBNActionUserRegister()
{
    SysMemSet(&m_account, 0, sizeof(m_account));
    SysMemSet(&m_userInfo, 0, sizeof(m_userInfo));
}

COLCBNActionUserRegister::~COLCBNActionUserRegister()
{
    OLWipeCBNUserAccount(&m_account);
}

int COLCBNActionUserRegister::Request()
{
    return SendTo(&IOLCBNMgrSink::GetUserSink, &IOLCBNMgrSinkUser::Register);
}

int COLCBNActionUserRegister::SetParam(const tagOLCBNUserAccount_t* account, const tagOLCBNUserInfo_t* userInfo,
                                       int vehicleCount, const tagOLCBNVehicleInfo_t* vehicles)
{
    OLWipeCBNUserAccount(&m_account);
    OLCBNSetRecord(&m_account, account);
    OLCBNSetRecord(&m_userInfo, userInfo);
    // Only the vehicle copy can make SetParam fail; the account and profile are already replaced
    // by then.
    return m_vehicles.Assign(vehicleCount, vehicles);
}

int COLCBNActionUserRegister::SetResult(int code, int deviceCount, const tagOLCBNVehicleDeviceInfo_t* devices,
                                        const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime)
{
    m_nRet = code;
    // Only answer fields are reset; the account, profile and vehicles sent stay readable after a
    // failure.
    m_devices.Free();
    m_scoreStatus.Free();
    m_nSyncTime = 0;
    if (code != 0) {
        return 0;
    }
    m_devices.Assign(deviceCount, devices);
    m_scoreStatus.Assign(scoreStatus);
    m_nSyncTime = syncTime;
    return 0;
}
