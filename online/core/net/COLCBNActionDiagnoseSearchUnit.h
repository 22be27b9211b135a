#pragma once
// One page of the diagnosis units the service shares; COLWorkerDiagSearchUnit sends one per page.
#include "online/core/net/IOLCBNActionDiagSearchUnit.h"
#include "online/core/net/TOLCBNActionUnitSearch.h"

class COLCBNActionDiagnoseSearchUnit final : public TOLCBNActionUnitSearch<IOLCBNActionDiagSearchUnit, 0x40001, tagOLCBNUnitIdxWithPic_t> {
public:
    int Request() override;
};
