#pragma once

#include <memory>

#include "ui/diagnosis/KSDiagUnitEditController.h"
#include "ui/diagnosis/KSWarnUnitEditTableViewController.h"
#include "ui/diagnosis/KSWarnUnitEditViewControllerDelegate.h"

// Creates a warning unit or edits one, on working copies (see the base); a
// rule set without actions is not saved.
class KSWarnUnitEditViewController : public KSDiagUnitEditController<KSWarnUnitKind> {
public:
    std::weak_ptr<KSWarnUnitEditViewControllerDelegate> delegate;

    std::shared_ptr<KSWarnUnitEditTableViewController> baseInfoController() const;
    void viewDidLoad() override;

    static constexpr int kNewCheckSecond = 10;
    static constexpr int kNewWarnSecondSpan = 20;

protected:
    std::shared_ptr<KSFormTableController> makeFormTable() override;
    std::string titleKey() const override { return "KSWarnUnitEditViewController_title"; }
    std::shared_ptr<DEZUVWarnDashBoard> makeTmpDashBoard() const override;
    const char* contentFaultKey() const override;
    void notifyAdded() override;
    void notifyUpdated() override;
};
