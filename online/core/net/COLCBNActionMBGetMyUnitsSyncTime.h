#pragma once
// The cloud's time of the last change of the account's own meter boards (COLWorkerUserLogin,
// COLWorkerVISync); 0 after a failure.
#include "online/core/net/IOLCBNActionMBGetMyUnitsSyncTime.h"
#include "online/core/net/TOLCBNActionMyUnitsSyncTime.h"

class COLCBNActionMBGetMyUnitsSyncTime final : public TOLCBNActionMyUnitsSyncTime<IOLCBNActionMBGetMyUnitsSyncTime, 0x30008, false> {
public:
    int Request() override;
};
