#pragma once

#include <memory>

class DEZUVWarnAction;
class KSWarnUnitActionEditViewController;

// The opener of the action editor: the changed action (the opener's own
// object) or the new one.
class KSWarnUnitActionEditViewControllerDelegate {
public:
    virtual ~KSWarnUnitActionEditViewControllerDelegate() = default;
    virtual void warnUnitActionEditViewControllerActionUpdated(KSWarnUnitActionEditViewController* editor,
                                                               const std::shared_ptr<DEZUVWarnAction>& action) = 0;
};
