#pragma once

class KSDiagUnitsViewController;

// Told, when the user leaves my diagnosis units, that units were deleted or
// changed there.
class KSDiagUnitsViewControllerDelegate {
public:
    virtual ~KSDiagUnitsViewControllerDelegate() = default;
    virtual void uintsChangedInDiagUnitsViewController(KSDiagUnitsViewController& sender) = 0;
};
