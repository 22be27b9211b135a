/*
 * The embedded table receives tmpDashBoard itself, so its edits land directly in the working copy,
 * and contentFaultKey examines that same copy.
 */
#pragma once

#include <memory>

#include "ui/diagnosis/KSDiagModeUnitEditTableViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagUnitEditController.h"

// Creates a mode unit or edits one, on working copies (see the base).
class KSDiagModeUnitEditViewController : public KSDiagUnitEditController<KSDiagUnitKind> {
public:
    std::weak_ptr<KSDiagModeUnitEditViewControllerDelegate> delegate;

    std::shared_ptr<KSDiagModeUnitEditTableViewController> baseInfoController() const;
    void viewDidLoad() override;

protected:
    std::shared_ptr<KSFormTableController> makeFormTable() override;
    std::string titleKey() const override { return "KSDiagModeUnitEditViewController_title"; }
    // Content without a modeDB gets a new one with condition 5 and parameter 2000.
    std::shared_ptr<DEZUVDiagDashBoard> makeTmpDashBoard() const override;
    // Null means no fault; a unit with no check items yields a message key.
    const char* contentFaultKey() const override;
    // Passes the working objects, whereas notifyUpdated passes idxInfo and dashBoard.
    void notifyAdded() override;
    void notifyUpdated() override;
};
