#pragma once

#include "client/facade/DEZUVTypes.h"

class KSWarnUnitSelViewController;

// Receives the warning unit picked for a vehicle.
class KSWarnUnitSelViewControllerDelegate {
public:
    virtual ~KSWarnUnitSelViewControllerDelegate() = default;
    virtual void warnUnitSelViewController(KSWarnUnitSelViewController& sender, const _DEZUVUuid_t& unit) = 0;
};
