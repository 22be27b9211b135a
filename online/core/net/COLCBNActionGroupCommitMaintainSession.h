/*
 * Stores the provider, vehicle and appointment of one commit inside the request, so that they stay
 * readable between SetParam and the answer.
 */
#pragma once
// Commits a maintenance appointment of a vehicle to its service provider.
#include "online/core/net/IOLCBNActionGroupCommitMaintainSession.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionGroupCommitMaintainSession final : public TOLCBNAction<IOLCBNActionGroupCommitMaintainSession, 0x70006> {
public:
    COLCBNActionGroupCommitMaintainSession();

    int Request() override;
    int SetParam(int providerId, const _taguuid_t* vehicleId, const tagOLCBNSPMaintainSession_t* session) override;
    int GetProviderID() override;
    const _taguuid_t* GetVehicleID() override;
    const tagOLCBNSPMaintainSession_t* GetSession() override;
    int SetResult(int code) override;

private:
    // Private, so outside code cannot delete the request through this type.
    ~COLCBNActionGroupCommitMaintainSession() override = default;

    int m_nProviderID = 0;
    // This record and the next have no initializer here; the constructor zeroes them.
    _taguuid_t m_vehicleID;
    tagOLCBNSPMaintainSession_t m_session;
};
