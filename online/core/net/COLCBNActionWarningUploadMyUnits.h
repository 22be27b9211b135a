#pragma once
// Replaces the cloud's list of the account's own warning units (COLWorkerWarnSync; unit files made
// under OLNetGetWarnSyncPath).
#include "online/core/net/IOLCBNActionWarnUploadMyUnits.h"
#include "online/core/net/TOLCBNActionMyUnitsUpload.h"

class COLCBNActionWarningUploadMyUnits final : public TOLCBNActionMyUnitsUpload<IOLCBNActionWarnUploadMyUnits, 0x50007> {
public:
    int Request() override;
};
