#pragma once
// The account's own meter-board list (COLWorkerUserLogin, COLWorkerVISync).
#include "online/core/net/IOLCBNActionMBDownloadMyUnits.h"
#include "online/core/net/TOLCBNActionMyUnitsDownload.h"

class COLCBNActionMBDownloadMyUnits final : public TOLCBNActionMyUnitsDownload<IOLCBNActionMBDownloadMyUnits, 0x30009> {
public:
    int Request() override;
};
