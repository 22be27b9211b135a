#pragma once

#include <memory>

class DEZUVDiagDashBoard;
class DEZUVDiagUnitIdxInfo;
class KSDiagTraceUnitEditViewController;

// The opener of the trace unit editor.
class KSDiagTraceUnitEditViewControllerDelegate {
public:
    virtual ~KSDiagTraceUnitEditViewControllerDelegate() = default;
    // A new unit: its index entry as read back and the working content.
    virtual void diagTraceUnitEditViewControllerAdded(KSDiagTraceUnitEditViewController* editor,
                                                      const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
                                                      const std::shared_ptr<DEZUVDiagDashBoard>& dashBoard) {
        (void)editor, (void)idxInfo, (void)dashBoard;
    }
    // An edited unit: the opener's own objects, read back from the core.
    virtual void diagTraceUnitEditViewControllerUpdated(KSDiagTraceUnitEditViewController* editor,
                                                        const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
                                                        const std::shared_ptr<DEZUVDiagDashBoard>& dashBoard) {
        (void)editor, (void)idxInfo, (void)dashBoard;
    }
};
