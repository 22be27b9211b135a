#pragma once

#include <memory>

class DEZUVDiagDashBoard;
class DEZUVDiagUnitIdxInfo;
class KSDiagModeUnitEditViewController;

// The opener of the mode unit editor.
class KSDiagModeUnitEditViewControllerDelegate {
public:
    virtual ~KSDiagModeUnitEditViewControllerDelegate() = default;
    // A new unit: its index entry as read back and the working content.
    virtual void diagModeUnitEditViewControllerAdded(KSDiagModeUnitEditViewController* editor,
                                                     const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
                                                     const std::shared_ptr<DEZUVDiagDashBoard>& dashBoard) {
        (void)editor, (void)idxInfo, (void)dashBoard;
    }
    // An edited unit: the opener's own objects, read back from the core.
    virtual void diagModeUnitEditViewControllerUpdated(KSDiagModeUnitEditViewController* editor,
                                                       const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
                                                       const std::shared_ptr<DEZUVDiagDashBoard>& dashBoard) {
        (void)editor, (void)idxInfo, (void)dashBoard;
    }
};
