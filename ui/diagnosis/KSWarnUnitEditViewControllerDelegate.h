#pragma once

#include <memory>

class DEZUVWarnDashBoard;
class DEZUVWarnUnitIdxInfo;
class KSWarnUnitEditViewController;

// The opener of the warning unit editor; both calls optional.
class KSWarnUnitEditViewControllerDelegate {
public:
    virtual ~KSWarnUnitEditViewControllerDelegate() = default;
    // A new unit: its index entry as read back and the working rule set.
    virtual void warnUnitEditControllerAdded(KSWarnUnitEditViewController* editor,
                                             const std::shared_ptr<DEZUVWarnUnitIdxInfo>& idxInfo,
                                             const std::shared_ptr<DEZUVWarnDashBoard>& dashBoard) {
        (void)editor, (void)idxInfo, (void)dashBoard;
    }
    // An edited unit: the opener's own objects, read back from the core.
    virtual void warnUnitEditControllerUpdated(KSWarnUnitEditViewController* editor,
                                               const std::shared_ptr<DEZUVWarnUnitIdxInfo>& idxInfo,
                                               const std::shared_ptr<DEZUVWarnDashBoard>& dashBoard) {
        (void)editor, (void)idxInfo, (void)dashBoard;
    }
};
