#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "ui/diagnosis/KSDiagTraceUnitDetailViewController.h"

// The trace unit page of the current vehicle: the unit's detail with its own
// title and a button that starts a trace check on the connected vehicle.
class KSDiagTraceUnitViewController : public KSDiagTraceUnitDetailViewController {
public:
    std::shared_ptr<ui::Button> checkBeginBtn;

    void loadView() override;
    void viewDidLoad() override;
    void checkBeginBtnClick();
};
