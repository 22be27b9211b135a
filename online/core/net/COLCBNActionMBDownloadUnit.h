#pragma once
// A meter-board unit's data file, written where OLNetGetVIUnitDownloadFile points
// (COLWorkerVIDownloadUnit).
#include "online/core/net/IOLCBNActionMBDownloadUnit.h"
#include "online/core/net/TOLCBNActionUnitFile.h"

class COLCBNActionMBDownloadUnit final : public TOLCBNActionUnitFile<IOLCBNActionMBDownloadUnit, 0x30006> {
public:
    int Request() override;
};
