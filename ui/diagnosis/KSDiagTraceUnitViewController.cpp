/*
 * Adds a start button to the trace unit detail page and opens the page that runs the check.
 * loadView shortens the inherited table to make room for the button, and viewDidLoad records the
 * vehicle and wires the tap. checkBeginBtnClick then goes through its refusals in order (page
 * still open, no login, vehicle status) before it hands over the unit's uuid and dashboard.
 */
#include "ui/diagnosis/KSDiagTraceUnitViewController.h"

#include <algorithm>

#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTraceUnitCurReportViewController.h"
#include "ui/shell/StaticTools.h"

namespace {
constexpr double kButtonRow = 60;
}

void KSDiagTraceUnitViewController::loadView() {
    KSDiagTraceUnitDetailViewController::loadView();
    const ui::Rect b = contentView->bounds();
    // The table gives up the bottom 60 points: with a content height of 600 it ends at 540 and the
    // button covers 550 to 590.
    contentTableView->setFrame(ui::Rect(0, 0, b.width(), b.height() - kButtonRow));
    checkBeginBtn = std::make_shared<ui::Button>(ui::Rect(20, b.height() - kButtonRow + 10, b.width() - 40, 40));
    checkBeginBtn->setBackgroundColor(ui::Color::accent());
    checkBeginBtn->setCornerRadius(5);
    checkBeginBtn->setTitle(StaticTools::getUILocalString("KSDiagTraceUnitCheckBegin"));
    checkBeginBtn->setTitleColor(ui::Color::white());
    contentView->addSubview(checkBeginBtn);
}

void KSDiagTraceUnitViewController::viewDidLoad() {
    KSDiagTraceUnitDetailViewController::viewDidLoad();
    if (auto bar = barView()) bar->titleLabel()->setText(StaticTools::getUILocalString("KSDiagTraceUnitViewController_title"));
    vehicleUuid = KSDiagServices::shared().curSelVehicle();
    checkBeginBtn->addAction(ui::ControlEvent::TouchUpInside,
                             ui::Action(shared_from_this(), bind(&KSDiagTraceUnitViewController::checkBeginBtnClick)));
}

void KSDiagTraceUnitViewController::checkBeginBtnClick() {
    // Being alive is not enough to block a tap: a page that something still holds after it left
    // the navigation stack does not stop a new check.
    if (auto running = m_running.lock()) {
        auto nav = navigationController();
        if (nav) {
            const auto& stack = nav->viewControllers();
            if (std::find(stack.begin(), stack.end(), running) != stack.end()) return;
        }
    }
    auto& s = KSDiagServices::shared();
    if (!s.isLogined()) {
        alertKey("NoOperator_DemoUser");
        return;
    }
    if (s.vehicleConnectStatus(s.curSelVehicle()) != 3) {
        alertKey(notConnectedKey());
        return;
    }
    auto running = instantiate<KSDiagTraceUnitCurReportViewController>("KSDiagTraceUnitCurReportViewController");
    if (!running || !idxInfo) return;
    running->unitUuid = idxInfo->uuid;
    running->dashBoard = dashBoard;
    running->myRootController = shared_from_this();
    // Recorded before the push, so a second tap already has a page to look for.
    m_running = running;
    push(running);
}
