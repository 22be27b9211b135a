#pragma once

class KSWarnUnitsViewController;

// Told, when the user leaves my warning units, that units were deleted or
// changed there.
class KSWarnUnitsViewControlerDelegate {
public:
    virtual ~KSWarnUnitsViewControlerDelegate() = default;
    virtual void uintsChangedInWarnUnitsViewController(KSWarnUnitsViewController& sender) = 0;
};
