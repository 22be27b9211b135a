#pragma once
// A skin's picture, stored where OLNetGetVISkinPicDownloadFile points (COLWorkerVISearchSkin).
#include "online/core/net/IOLCBNActionMBDownloadSkinPic.h"
#include "online/core/net/TOLCBNActionUnitPic.h"

class COLCBNActionMBDownloadSkinPic final : public TOLCBNActionUnitPic<IOLCBNActionMBDownloadSkinPic, 0x30002> {
public:
    int Request() override;
};
