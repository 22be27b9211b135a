#pragma once
// Finds the service provider a vehicle is bound to. The search text travels to
// the back end first but the cloud ignores it; the group comes back as a deep
// copy (its hotline and member arrays are the request's own).
#include "online/core/net/IOLCBNActionGroupSearchMyGroups.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/OLCBNRecordHelpers.h"
#include "online/core/net/TOLCBNAction.h"

class COLCBNActionGroupSearchMyGroups final : public TOLCBNAction<IOLCBNActionGroupSearchMyGroups, 0x70001> {
public:
    COLCBNActionGroupSearchMyGroups();

    int Request() override;
    int SetParam(const char16_t* text, const _taguuid_t* vehicleId) override;
    const char16_t* GetText() override;
    const _taguuid_t* GetVehicleID() override;
    int SetResult(int code, const tagOLCBNSPGroup_t* group) override;
    const tagOLCBNSPGroup_t* GetGroup() override;

private:
    ~COLCBNActionGroupSearchMyGroups() override = default;

    char16_t m_szText[64];
    _taguuid_t m_vehicleID;
    TOLCBNDeepRecord<tagOLCBNSPGroup_t, &OLCopyCBNSPGroup, &OLFreeCBNSPGroup> m_group;
};
