#pragma once

class KSVIUnitsViewController;

// Told, when the board list leaves, that boards were added, changed or deleted.
class KSVIUnitsViewControllerDelegate {
public:
    virtual ~KSVIUnitsViewControllerDelegate() = default;
    virtual void uintsChangedInVIUnitsViewController(KSVIUnitsViewController& sender) = 0;
};
