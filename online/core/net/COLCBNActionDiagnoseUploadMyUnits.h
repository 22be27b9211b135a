#pragma once
// Replaces the cloud's list of the account's own diagnosis units (COLWorkerDiagSync; unit files made
// under OLNetGetDiagSyncPath).
#include "online/core/net/IOLCBNActionDiagUploadMyUnits.h"
#include "online/core/net/TOLCBNActionMyUnitsUpload.h"

class COLCBNActionDiagnoseUploadMyUnits final : public TOLCBNActionMyUnitsUpload<IOLCBNActionDiagUploadMyUnits, 0x40007> {
public:
    int Request() override;
};
