#pragma once
// A warning unit's data file, written where OLNetGetWarnUnitDownloadFile points
// (COLWorkerWarnDownloadUnit).
#include "online/core/net/IOLCBNActionWarnDownloadUnit.h"
#include "online/core/net/TOLCBNActionUnitFile.h"

class COLCBNActionWarningDownloadUnit final : public TOLCBNActionUnitFile<IOLCBNActionWarnDownloadUnit, 0x50003> {
public:
    int Request() override;
};
