#pragma once

#include <memory>

class DEZUVWarnLeafCond;
class KSWarnUnitLeafCondEditViewController;

// The opener of the leaf editor: the caller's own leaf changed in place, or
// the new leaf to add.
class KSWarnUnitLeafCondEditViewControllerDelegate {
public:
    virtual ~KSWarnUnitLeafCondEditViewControllerDelegate() = default;
    virtual void warnUnitLeafCondEditViewControllerLeafCondUpdate(KSWarnUnitLeafCondEditViewController* editor,
                                                                  const std::shared_ptr<DEZUVWarnLeafCond>& leaf) = 0;
};
