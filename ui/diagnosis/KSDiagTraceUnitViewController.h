#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "ui/diagnosis/KSDiagTraceUnitDetailViewController.h"

// The trace unit page of the current vehicle: the unit's detail with its own
// title and a button that starts a trace check on the connected vehicle. A
// tap while the recording it started is still open (a quick second tap
// before that page has come up) is ignored: the facade holds one check at a
// time, and a second page would only be refused.
class KSDiagTraceUnitViewController : public KSDiagTraceUnitDetailViewController {
public:
    std::shared_ptr<ui::Button> checkBeginBtn;

    void loadView() override;
    void viewDidLoad() override;
    void checkBeginBtnClick();

private:
    std::weak_ptr<ui::ViewController> m_running;
};
