#include "ui/diagnosis/KSMgrDiagCleanDTCViewController.h"

#include <algorithm>

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTabServices.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/StaticTools.h"

namespace {
constexpr int kConnected = 3;
constexpr int kOkButton = 1;
}  // namespace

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
    // The hint says all that clearing erases: it takes the lines it needs and
    // the button follows below it.
    const double hintHeight = std::max(80.0, hint->sizeThatFits({w - 40, 1e6}).height);
    hint->setFrame(ui::Rect(20, 30, w - 40, hintHeight));
    v->addSubview(hint);
    clearButton = std::make_shared<ui::Button>(ui::Rect(40, 30 + hintHeight + 20, w - 80, 44));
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
    // Over the whole page, the button included: while a clear runs a tap on
    // the page meets the wait view and nothing under it.
    waitView = KSScreenParts::makeWaitView(v->bounds(), &waitIndicatorView);
    v->addSubview(waitView);
}

bool KSMgrDiagCleanDTCViewController::canClear() {
    auto& s = KSDiagServices::shared();
    if (!s.isLogined()) {
        KSDiagPageController::alertKey("NoOperator_DemoUser");
        return false;
    }
    if (s.vehicleConnectStatus(s.curSelVehicle()) != kConnected) {
        KSDiagPageController::alertKey(KSDiagPageController::notConnectedKey());
        return false;
    }
    return true;
}

void KSMgrDiagCleanDTCViewController::onClearBtnClick() {
    // A clear runs (its wait view takes the taps) or the question shows (it
    // covers the window): one clear, one question at a time.
    if (m_clearing || confirmAlert()) return;
    if (!canClear()) return;
    // Clearing cannot be undone and takes more than the codes: the car's
    // freeze frame data goes with them and its readiness monitors start over
    // (an inspection reads them as not ready until the car has driven again).
    auto alert = std::make_shared<ui::AlertView>(
        StaticTools::getUILocalString("KSDiagClearTCAsk"), StaticTools::getUILocalString("KSDiagClearTCAskInfo"),
        std::vector<std::string>{StaticTools::getUILocalString("btn_cancel"),
                                 StaticTools::getUILocalString("btn_sure")});
    std::weak_ptr<KSMgrDiagCleanDTCViewController> weak =
        std::dynamic_pointer_cast<KSMgrDiagCleanDTCViewController>(shared_from_this());
    alert->setHandler(
        [weak](int index) {
            if (auto s = weak.lock(); s && index == kOkButton) s->beginClear();
        },
        weak);
    m_confirm = alert;
    alert->show();
}

void KSMgrDiagCleanDTCViewController::beginClear() {
    if (m_clearing || !canClear()) return;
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
