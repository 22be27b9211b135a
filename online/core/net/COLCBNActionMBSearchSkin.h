#pragma once
// One page of the skins the service shares; COLWorkerVISearchSkin sends one per page.
#include "online/core/net/IOLCBNActionMBSearchSkin.h"
#include "online/core/net/TOLCBNActionUnitSearch.h"

class COLCBNActionMBSearchSkin final : public TOLCBNActionUnitSearch<IOLCBNActionMBSearchSkin, 0x30001, tagOLCBNUnitIdxWithPic_t> {
public:
    int Request() override;
};
