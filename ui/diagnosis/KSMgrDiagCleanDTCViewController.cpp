#include "ui/diagnosis/KSMgrDiagCleanDTCViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTabServices.h"
#include "ui/shell/StaticTools.h"

KSMgrDiagCleanDTCViewController::~KSMgrDiagCleanDTCViewController() {
    if (m_clearing) KSDiagTabServices::shared().endClearTC();
}

void KSMgrDiagCleanDTCViewController::loadView() {
    const double w = ui::Screen::kWidth, h = ui::Screen::kHeight - 110;
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, w, h));
    v->setBackgroundColor(ui::Color::white());
    setView(v);
    auto hint = std::make_shared<ui::Label>(ui::Rect(20, 30, w - 40, 80));
    hint->setNumberOfLines(0);
    hint->setFont(ui::Font::system(15));
    hint->setTextColor(ui::Color::gray(0.35));
    hint->setAlignment(ui::TextAlignment::Center);
    hint->setText(StaticTools::getUILocalString("KSMgrDiagCleanDTCTishi"));
    v->addSubview(hint);
    clearButton = std::make_shared<ui::Button>(ui::Rect(40, 130, w - 80, 44));
    clearButton->setTitle(StaticTools::getUILocalString("KSMgrDiagCleanDTCButton"));
    clearButton->setTitleColor(ui::Color::white());
    clearButton->setBackgroundColor(ui::Color::accent());
    clearButton->setCornerRadius(6);
    std::weak_ptr<KSMgrDiagCleanDTCViewController> weak =
        std::dynamic_pointer_cast<KSMgrDiagCleanDTCViewController>(shared_from_this());
    clearButton->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak] {
                               if (auto s = weak.lock()) s->onClearBtnClick();
                           }));
    v->addSubview(clearButton);
    waitView = std::make_shared<ui::View>(ui::Rect(w / 2 - 50, 200, 100, 100));
    waitView->setBackgroundColor(ui::Color::rgb(0, 0, 0, 0.6));
    waitView->setCornerRadius(10);
    waitIndicatorView = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::WhiteLarge,
                                                                ui::Rect(30, 30, 40, 40));
    waitView->addSubview(waitIndicatorView);
    waitView->setHidden(true);
    v->addSubview(waitView);
}

void KSMgrDiagCleanDTCViewController::onClearBtnClick() {
    auto& s = KSDiagServices::shared();
    if (!s.isLogined()) {
        KSDiagPageController::alertKey("NoOperator_DemoUser");
        return;
    }
    if (s.vehicleConnectStatus(s.curSelVehicle()) != 3) {
        KSDiagPageController::alertKey("KSDiagCheckNoVehicle");
        return;
    }
    // Refused also while an earlier clear has not been ended: its wait view stays.
    if (!KSDiagTabServices::shared().beginClearTC(this)) {
        KSDiagPageController::alertKey("KSDiagClearTCFailed");
        return;
    }
    m_clearing = true;
    if (waitView) waitView->setHidden(false);
    if (waitIndicatorView) waitIndicatorView->startAnimating();
}

void KSMgrDiagCleanDTCViewController::onFinished(int result, const _DEZUVUuid_t&) {
    if (waitIndicatorView) waitIndicatorView->stopAnimating();
    if (waitView) waitView->setHidden(true);
    KSDiagPageController::alertKey(result == 0 ? "KSDiagClearTCSuccess" : "KSDiagClearTCErrorTishi");
    m_clearing = false;
    KSDiagTabServices::shared().endClearTC();
}
