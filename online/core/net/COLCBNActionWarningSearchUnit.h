#pragma once
// One page of the warning units the service shares (index records without pictures);
// COLWorkerWarnSearchUnit sends one per page.
#include "online/core/net/IOLCBNActionWarnSearchUnit.h"
#include "online/core/net/TOLCBNActionUnitSearch.h"

class COLCBNActionWarningSearchUnit final : public TOLCBNActionUnitSearch<IOLCBNActionWarnSearchUnit, 0x50001, tagOLCBNUnitIdx_t> {
public:
    int Request() override;
};
