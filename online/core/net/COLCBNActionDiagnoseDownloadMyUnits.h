#pragma once
// The account's own diagnosis-unit list (COLWorkerUserLogin, COLWorkerDiagSync).
#include "online/core/net/IOLCBNActionDiagDownloadMyUnits.h"
#include "online/core/net/TOLCBNActionMyUnitsDownload.h"

class COLCBNActionDiagnoseDownloadMyUnits final : public TOLCBNActionMyUnitsDownload<IOLCBNActionDiagDownloadMyUnits, 0x40006> {
public:
    int Request() override;
};
