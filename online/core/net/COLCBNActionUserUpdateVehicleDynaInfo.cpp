/*
 * Sends a vehicle id and its values to the user sink's UpdateVehicleDynaInfo and stores the score
 * status and sync time of the answer. SetParam must come before Request.
 */
#include "online/core/net/COLCBNActionUserUpdateVehicleDynaInfo.h"

#include "online/core/net/IOLCBNMgrSinkUser.h"

COLCBNActionUserUpdateVehicleDynaInfo::COLCBNActionUserUpdateVehicleDynaInfo()
{
    SysMemSet(&m_vehicleId, 0, sizeof(m_vehicleId));
    SysMemSet(&m_dynaInfo, 0, sizeof(m_dynaInfo));
}

int COLCBNActionUserUpdateVehicleDynaInfo::Request()
{
    return SendTo(&IOLCBNMgrSink::GetUserSink, &IOLCBNMgrSinkUser::UpdateVehicleDynaInfo);
}

int COLCBNActionUserUpdateVehicleDynaInfo::SetParam(const _taguuid_t* vehicleId,
                                                    const tagOLCBNVehicleDynaInfo_t* dynaInfo)
{
    OLCBNSetRecord(&m_vehicleId, vehicleId);
    OLCBNSetRecord(&m_dynaInfo, dynaInfo);
    return 0;
}

int COLCBNActionUserUpdateVehicleDynaInfo::SetResult(int code, const tagOLUserEncourageStatusInfo_t* scoreStatus,
                                                     int syncTime)
{
    m_nRet = code;
    // Both answer fields are cleared before the code is tested: after a nonzero code the sync time
    // is 0, whatever was passed in.
    m_scoreStatus.Free();
    m_nSyncTime = 0;
    if (code != 0) {
        return 0;
    }
    m_scoreStatus.Assign(scoreStatus);
    m_nSyncTime = syncTime;
    return 0;
}
