/*
 * Builds an about page in code and handles its taps. loadView lays out the labels and four buttons
 * and wires each button to a member function; viewDidLoad fills the title bar and zeroes the tap
 * counters. The two corner buttons share those counters as a small state machine: the right
 * sequence opens a log page, and a wrong tap starts it over.
 */
#include "ui/shell/KSOtherAboutController.h"

#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StringFormat.h"
#include "ui/shell/KSScreenParts.h"

namespace {
std::string local(const char* key) { return StaticTools::getUILocalString(key); }
}  // namespace

void KSOtherAboutController::loadView()
{
    auto v = KSScreenParts::makeRoot(*this, ui::Color::rgb255(236, 240, 241), &titleView);

    auto name = std::make_shared<ui::Label>(ui::Rect(0, 120, ui::Screen::kWidth, 40));
    name->setFont(ui::Font::boldSystem(26));
    name->setAlignment(ui::TextAlignment::Center);
    name->setText(local("KSOtherAboutProductName"));
    v->addSubview(name);
    auto info = std::make_shared<ui::Label>(ui::Rect(20, 165, ui::Screen::kWidth - 40, 60));
    info->setNumberOfLines(0);
    info->setAlignment(ui::TextAlignment::Center);
    info->setTextColor(ui::Color::gray(0.4));
    info->setText(local("KSOtherAboutDesc"));
    v->addSubview(info);
    auto version = std::make_shared<ui::Label>(ui::Rect(20, 225, ui::Screen::kWidth - 40, 24));
    version->setFont(ui::Font::system(15));
    version->setAlignment(ui::TextAlignment::Center);
    version->setTextColor(ui::Color::gray(0.4));
    version->setText(ui::format("KSOtherAboutVersionFormat", StaticTools::appVersion()));
    v->addSubview(version);

    // The page holds its buttons, so an action that captured the page strongly would form a cycle
    // and the page would never be freed.
    std::weak_ptr<KSOtherAboutController> weak = std::static_pointer_cast<KSOtherAboutController>(shared_from_this());
    auto wire = [&](const std::shared_ptr<ui::Button>& b, void (KSOtherAboutController::*action)()) {
        b->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak, action] {
                         if (auto s = weak.lock()) ((*s).*action)();
                     }));
        v->addSubview(b);
    };
    webSiteBtn = std::make_shared<ui::Button>(ui::Rect(40, 260, ui::Screen::kWidth - 80, 40));
    webSiteBtn->setTitle(local("KSOtherAboutWebSite"));
    webSiteBtn->setTitleColor(ui::Color::accent());
    wire(webSiteBtn, &KSOtherAboutController::onGoYarxBtnClick);
    policyBtn = std::make_shared<ui::Button>(ui::Rect(40, 310, ui::Screen::kWidth - 80, 40));
    policyBtn->setTitle(local("KSOtherAboutPolicy"));
    policyBtn->setTitleColor(ui::Color::accent());
    wire(policyBtn, &KSOtherAboutController::onPolicyBtnClick);
    // The hidden pair: plain, untitled corners of the page.
    leftLogBtn = std::make_shared<ui::Button>(ui::Rect(0, ui::Screen::kHeight - 60, 60, 60));
    wire(leftLogBtn, &KSOtherAboutController::onLeftLogBtnClicked);
    rightLogBtn = std::make_shared<ui::Button>(ui::Rect(ui::Screen::kWidth - 60, ui::Screen::kHeight - 60, 60, 60));
    wire(rightLogBtn, &KSOtherAboutController::onRightLogBtnClicked);
    v->addSubview(titleView);
}

void KSOtherAboutController::viewDidLoad()
{
    auto me = std::static_pointer_cast<KSOtherAboutController>(shared_from_this());
    KSScreenParts::placeBar(*titleView, KSScreenParts::backBar(me, "KSOtherAboutController_title",
                                                               &KSOtherAboutController::goBack));
    leftBtnClickedCnt = 0;
    rightBtnClickedCnt = 0;
}

void KSOtherAboutController::goBack() { KSScreenParts::popAnimated(*this); }

void KSOtherAboutController::onGoYarxBtnClick()
{
    if (auto* app = ui::Application::current()) app->openURL(local("YarxWebSiteURL"));
}

void KSOtherAboutController::onPolicyBtnClick()
{
    auto page = ui::Scenes::shared().instantiate("mgr_user", "KSPrivacyPolicyController");
    auto nav = navigationController();
    // If the page cannot be made or there is no navigation controller, the tap does nothing.
    if (page && nav) nav->pushViewController(page, true);
}

// The counters are equal between pairs, and the left one is ahead by one inside a pair. A left tap
// counts only when they are equal; a second left in a row clears both and is not itself taken as a
// new first tap.
void KSOtherAboutController::onLeftLogBtnClicked()
{
    if (leftBtnClickedCnt == rightBtnClickedCnt) {
        ++leftBtnClickedCnt;
    } else {
        leftBtnClickedCnt = 0;
        rightBtnClickedCnt = 0;
    }
}

void KSOtherAboutController::onRightLogBtnClicked()
{
    // Only a right tap that completes a pair passes: 1 left and 0 right is accepted, while a right
    // tap at 0 and 0 is not.
    if (leftBtnClickedCnt != rightBtnClickedCnt + 1) {
        leftBtnClickedCnt = 0;
        rightBtnClickedCnt = 0;
        return;
    }
    rightBtnClickedCnt = leftBtnClickedCnt;
    // Taps left, right, left, right, left, right give 1/0, 1/1, 2/1, 2/2, 3/2, 3/3, so the sixth
    // tap gets past this line.
    if (rightBtnClickedCnt < kLogPairs) return;
    // Cleared before the push, because viewDidLoad does not run again when the user comes back to
    // this page.
    leftBtnClickedCnt = 0;
    rightBtnClickedCnt = 0;
    auto page = ui::Scenes::shared().instantiate("other", "KSOtherDataChunnelLogViewController");
    auto nav = navigationController();
    if (page && nav) nav->pushViewController(page, true);
}
