/*
 * Declares the trace unit's side of the shared editor, which fills in the base's hooks for the
 * form, the working board, the text keys and the notices.
 */
#pragma once

#include <memory>

#include "ui/diagnosis/KSDiagTraceUnitEditTableViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagUnitEditController.h"

// Creates a trace unit or edits one, on working copies (see the base).
class KSDiagTraceUnitEditViewController : public KSDiagUnitEditController<KSDiagUnitKind> {
public:
    // Held weakly, so the editor does not keep its opener alive; with the opener gone, the notices
    // are dropped.
    std::weak_ptr<KSDiagTraceUnitEditViewControllerDelegate> delegate;

    // Null if the form table is missing or of another type.
    std::shared_ptr<KSDiagTraceUnitEditTableViewController> baseInfoController() const;
    void viewDidLoad() override;

protected:
    std::shared_ptr<KSFormTableController> makeFormTable() override;
    std::string titleKey() const override { return "KSDiagTraceUnitEditViewController_title"; }
    std::shared_ptr<DEZUVDiagDashBoard> makeTmpDashBoard() const override;
    void notifyAdded() override;
    void notifyUpdated() override;
    const char* noSelfNoShareKey() const override { return "KSDiagTraceUnitNoSelfNoShare"; }
    const char* shareNoTitleNoDescKey() const override { return "KSDiagTraceUnitShareNoTitleNoDesc"; }
};
