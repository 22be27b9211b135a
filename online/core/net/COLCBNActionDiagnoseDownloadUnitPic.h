#pragma once
// A diagnosis unit's picture, stored where OLNetGetDiagUnitPicDownloadFile points
// (COLWorkerDiagSearchUnit).
#include "online/core/net/IOLCBNActionDiagDownloadUnitPic.h"
#include "online/core/net/TOLCBNActionUnitPic.h"

class COLCBNActionDiagnoseDownloadUnitPic final : public TOLCBNActionUnitPic<IOLCBNActionDiagDownloadUnitPic, 0x40002> {
public:
    int Request() override;
};
