/*
 * Stores the provider, vehicle and rescue session of one commit inside the request, where the
 * getters expose them to the back end.
 */
#pragma once
// Commits a rescue request of a vehicle to its service provider.
#include "online/core/net/IOLCBNActionGroupCommitSuccorSession.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionGroupCommitSuccorSession final : public TOLCBNAction<IOLCBNActionGroupCommitSuccorSession, 0x70008> {
public:
    COLCBNActionGroupCommitSuccorSession();

    int Request() override;
    int SetParam(int providerId, const _taguuid_t* vehicleId, const tagOLCBNSPSuccorSession_t* session) override;
    int GetProviderID() override;
    const _taguuid_t* GetVehicleID() override;
    const tagOLCBNSPSuccorSession_t* GetSession() override;
    int SetResult(int code) override;

private:
    // Private, so the request cannot be a local variable outside the class.
    ~COLCBNActionGroupCommitSuccorSession() override = default;

    int m_nProviderID = 0;
    _taguuid_t m_vehicleID;
    // Rescue has its own record type, not the one maintenance and repair share.
    tagOLCBNSPSuccorSession_t m_session;
};
