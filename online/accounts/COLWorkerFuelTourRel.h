#pragma once
// The fuel screens' related tour: opened through the vehicle's fuel manager,
// so the tour answers for the fuel items.
#include "online/accounts/COLWorkerDRTourRel.h"

class COLWorkerFuelTourRel final : public COLWorkerDRTourRel {
public:
    COLWorkerFuelTourRel(IOLDRHost* host, COLWorkerDRSearchTour* search, COLWorkerDRDownloadTour* download)
        : COLWorkerDRTourRel(host, search, download, 1)
    {
    }
};
