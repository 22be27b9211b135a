#pragma once

#include "client/facade/DEZUVTypes.h"

class KSDiagUnitSelViewController;

// Receives the diagnosis unit picked for a vehicle.
class KSDiagUnitSelViewControllerDelegate {
public:
    virtual ~KSDiagUnitSelViewControllerDelegate() = default;
    virtual void diagUnitSelViewController(KSDiagUnitSelViewController& sender, const _DEZUVUuid_t& unit) = 0;
};
