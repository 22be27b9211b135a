#pragma once
// A meter-board unit's picture, stored where OLNetGetVIUnitPicDownloadFile points
// (COLWorkerVISearchUnit).
#include "online/core/net/IOLCBNActionMBDownloadUnitPic.h"
#include "online/core/net/TOLCBNActionUnitPic.h"

class COLCBNActionMBDownloadUnitPic final : public TOLCBNActionUnitPic<IOLCBNActionMBDownloadUnitPic, 0x30005> {
public:
    int Request() override;
};
