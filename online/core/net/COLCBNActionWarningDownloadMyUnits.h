#pragma once
// The account's own warning-unit list (COLWorkerUserLogin, COLWorkerWarnSync).
#include "online/core/net/IOLCBNActionWarnDownloadMyUnits.h"
#include "online/core/net/TOLCBNActionMyUnitsDownload.h"

class COLCBNActionWarningDownloadMyUnits final : public TOLCBNActionMyUnitsDownload<IOLCBNActionWarnDownloadMyUnits, 0x50006> {
public:
    int Request() override;
};
