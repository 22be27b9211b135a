/*
 * Holds the inputs and the answer of one request as members. SetParam fills the inputs before
 * Request, SetResult the answer, and the getters serve both sides. Pointers they return end with
 * the request, so a completion callback must copy what it wants to keep.
 */
#pragma once
// Reports a vehicle's last known values; the answer is the score status and sync time.
#include "online/core/net/IOLCBNActionUserUpdateVehicleDynaInfo.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/OLCBNScoreStatus.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionUserUpdateVehicleDynaInfo final
    : public TOLCBNAction<IOLCBNActionUserUpdateVehicleDynaInfo, 0x1000e> {
public:
    COLCBNActionUserUpdateVehicleDynaInfo();

    int Request() override;

    int SetParam(const _taguuid_t* vehicleId, const tagOLCBNVehicleDynaInfo_t* dynaInfo) override;
    const _taguuid_t* GetVehicleID() override { return &m_vehicleId; }
    const tagOLCBNVehicleDynaInfo_t* GetDynaInfo() override { return &m_dynaInfo; }

    int SetResult(int code, const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime) override;
    const tagOLUserEncourageStatusInfo_t* GetScoreStatus() override { return m_scoreStatus.Get(); }
    int GetSyncTime() override { return m_nSyncTime; }

private:
    ~COLCBNActionUserUpdateVehicleDynaInfo() override = default;

    COLCBNScoreStatus m_scoreStatus;
    int m_nSyncTime = 0;
    // Neither this record nor the next has an initialiser; the constructor zeroes both.
    _taguuid_t m_vehicleId;
    tagOLCBNVehicleDynaInfo_t m_dynaInfo;
};
