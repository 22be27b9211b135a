#pragma once

#include "client/facade/DEZUVTypes.h"

class KSVIUnitSelViewController;

// Told of the board picked for the vehicle.
class KSVIUnitSelViewControllerDelegate {
public:
    virtual ~KSVIUnitSelViewControllerDelegate() = default;
    virtual void viUnitSelViewController(KSVIUnitSelViewController& sender, const _DEZUVUuid_t& unitUuid) = 0;
};
