#pragma once
// The cloud's time of the last change of the account's own warning units (COLWorkerUserLogin,
// COLWorkerWarnSync); the time the back end passed is kept even after a failure.
#include "online/core/net/IOLCBNActionWarnGetMyUnitsSyncTime.h"
#include "online/core/net/TOLCBNActionMyUnitsSyncTime.h"

class COLCBNActionWarningGetMyUnitsSyncTime final : public TOLCBNActionMyUnitsSyncTime<IOLCBNActionWarnGetMyUnitsSyncTime, 0x50005, true> {
public:
    int Request() override;
};
