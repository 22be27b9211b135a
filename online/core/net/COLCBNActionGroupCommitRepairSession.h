/*
 * Stores the provider, vehicle and appointment of one repair commit inside the request, where the
 * getters expose them to the back end.
 */
#pragma once
// Commits a repair appointment of a vehicle to its service provider.
#include "online/core/net/IOLCBNActionGroupCommitRepairSession.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionGroupCommitRepairSession final : public TOLCBNAction<IOLCBNActionGroupCommitRepairSession, 0x70007> {
public:
    COLCBNActionGroupCommitRepairSession();

    int Request() override;
    int SetParam(int providerId, const _taguuid_t* vehicleId, const tagOLCBNSPMaintainSession_t* session) override;
    int GetProviderID() override;
    const _taguuid_t* GetVehicleID() override;
    const tagOLCBNSPMaintainSession_t* GetSession() override;
    int SetResult(int code) override;

private:
    ~COLCBNActionGroupCommitRepairSession() override = default;

    int m_nProviderID = 0;
    // Zeroed in the constructor body, unlike the provider id above.
    _taguuid_t m_vehicleID;
    // Repair appointments share the record type of maintenance appointments, so changing it
    // affects both.
    tagOLCBNSPMaintainSession_t m_session;
};
