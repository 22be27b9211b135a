#pragma once
// A diagnosis unit's data file, written where OLNetGetDiagUnitDownloadFile points
// (COLWorkerDiagDownloadUnit).
#include "online/core/net/IOLCBNActionDiagDownloadUnit.h"
#include "online/core/net/TOLCBNActionUnitFile.h"

class COLCBNActionDiagnoseDownloadUnit final : public TOLCBNActionUnitFile<IOLCBNActionDiagDownloadUnit, 0x40003> {
public:
    int Request() override;
};
