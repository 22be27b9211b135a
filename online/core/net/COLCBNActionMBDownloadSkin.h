#pragma once
// A skin's data file, written where OLNetGetVISkinDownloadFile points (COLWorkerVIDownloadSkin).
#include "online/core/net/IOLCBNActionMBDownLoadSkin.h"
#include "online/core/net/TOLCBNActionUnitFile.h"

class COLCBNActionMBDownloadSkin final : public TOLCBNActionUnitFile<IOLCBNActionMBDownLoadSkin, 0x30003> {
public:
    int Request() override;
};
