#pragma once
// The cloud's time of the last change of the account's own diagnosis units (COLWorkerUserLogin,
// COLWorkerDiagSync); 0 after a failure.
#include "online/core/net/IOLCBNActionDiagGetMyUnitsSyncTime.h"
#include "online/core/net/TOLCBNActionMyUnitsSyncTime.h"

class COLCBNActionDiagnoseGetMyUnitsSyncTime final : public TOLCBNActionMyUnitsSyncTime<IOLCBNActionDiagGetMyUnitsSyncTime, 0x40005, false> {
public:
    int Request() override;
};
