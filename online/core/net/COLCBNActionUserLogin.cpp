/*
 * Passes an account to the user sink's Logon and stores the answer: profile, vehicles, score
 * status and sync time. SetParam must come before Request, and the account is wiped on each
 * SetParam and on destruction.
 */
#include "online/core/net/COLCBNActionUserLogin.h"

#include "online/core/net/IOLCBNMgrSinkUser.h"

COLCBNActionUserLogin::COLCBNActionUserLogin()
{
    SysMemSet(&m_account, 0, sizeof(m_account));
    SysMemSet(&m_userInfo, 0, sizeof(m_userInfo));
}

COLCBNActionUserLogin::~COLCBNActionUserLogin()
{
    OLWipeCBNUserAccount(&m_account);
}

int COLCBNActionUserLogin::Request()
{
    return SendTo(&IOLCBNMgrSink::GetUserSink, &IOLCBNMgrSinkUser::Logon);
}

int COLCBNActionUserLogin::SetParam(const tagOLCBNUserAccount_t* account)
{
    // The wipe comes before the copy, so the argument must not be the pointer GetAccount returned.
    OLWipeCBNUserAccount(&m_account);
    OLCBNSetRecord(&m_account, account);
    return 0;
}

int COLCBNActionUserLogin::SetResult(int code, const tagOLCBNUserInfo_t* userInfo, int vehicleCount,
                                     const tagOLCBNVehicleInfo_t* vehicles,
                                     const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime)
{
    m_nRet = code;
    // The old answer is dropped before the code is tested, so a failure leaves an empty profile
    // and no vehicles.
    SysMemSet(&m_userInfo, 0, sizeof(m_userInfo));
    m_vehicles.Free();
    m_scoreStatus.Free();
    m_nSyncTime = 0;
    if (code != 0) {
        return 0;
    }
    OLCBNSetRecord(&m_userInfo, userInfo);
    m_vehicles.Assign(vehicleCount, vehicles);
    m_scoreStatus.Assign(scoreStatus);
    m_nSyncTime = syncTime;
    return 0;
}
