#pragma once

#include "ui/diagnosis/KSDiagCheckIds.h"

class KSDiagModeUnitEditCheckItemsViewController;

// The opener of the check-item editor: the chosen-ids pair at finish.
class KSDiagModeUnitEditCheckItemsViewControllerDelegate {
public:
    virtual ~KSDiagModeUnitEditCheckItemsViewControllerDelegate() = default;
    virtual void diagModeUnitEditCheckItemsViewControllerSeled(KSDiagModeUnitEditCheckItemsViewController* screen,
                                                               const KSDiagCheckIds& chosen) = 0;
};
