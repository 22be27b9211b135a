#pragma once

#include "ui/diagnosis/KSDiagCheckIds.h"

class KSDiagModeUnitEditCheckItemSelViewController;

// The opener of the check-item picker: the items the user ticked.
class KSDiagModeUnitEditCheckItemSelViewControllerDelegate {
public:
    virtual ~KSDiagModeUnitEditCheckItemSelViewControllerDelegate() = default;
    virtual void diagModeUnitEditCheckItemSelViewControllerSeled(KSDiagModeUnitEditCheckItemSelViewController* screen,
                                                                 const KSDiagCheckIds& picked) = 0;
};
