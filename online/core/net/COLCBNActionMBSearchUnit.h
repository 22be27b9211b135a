#pragma once
// One page of the meter-board units the service shares; COLWorkerVISearchUnit sends one per page.
#include "online/core/net/IOLCBNActionMBSearchUnit.h"
#include "online/core/net/TOLCBNActionUnitSearch.h"

class COLCBNActionMBSearchUnit final : public TOLCBNActionUnitSearch<IOLCBNActionMBSearchUnit, 0x30004, tagOLCBNUnitIdxWithPic_t> {
public:
    int Request() override;
};
