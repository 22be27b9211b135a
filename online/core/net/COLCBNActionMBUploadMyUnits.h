#pragma once
// Replaces the cloud's list of the account's own meter boards (COLWorkerVISync; unit files made under
// OLNetGetVISyncPath).
#include "online/core/net/IOLCBNActionMBUploadMyUnits.h"
#include "online/core/net/TOLCBNActionMyUnitsUpload.h"

class COLCBNActionMBUploadMyUnits final : public TOLCBNActionMyUnitsUpload<IOLCBNActionMBUploadMyUnits, 0x3000a> {
public:
    int Request() override;
};
