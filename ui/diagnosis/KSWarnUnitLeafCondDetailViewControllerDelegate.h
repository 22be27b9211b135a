#pragma once

#include <memory>

class DEZUVWarnLeafCond;
class KSWarnUnitLeafCondDetailViewController;

// The opener of the leaf detail: told after the unit was stored with a new value.
class KSWarnUnitLeafCondDetailViewControllerDelegate {
public:
    virtual ~KSWarnUnitLeafCondDetailViewControllerDelegate() = default;
    virtual void leafCondDetailViewControllerValueChanged(KSWarnUnitLeafCondDetailViewController* screen,
                                                          const std::shared_ptr<DEZUVWarnLeafCond>& leaf) = 0;
};
