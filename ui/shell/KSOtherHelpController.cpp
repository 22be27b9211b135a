/*
 * Shows the bundled help page below a title bar. loadView builds the web view and the bar's
 * container, then viewDidLoad puts the back bar into that container and loads the page.
 */
#include "ui/shell/KSOtherHelpController.h"

#include "platform/ui/Screen.h"
#include "ui/shell/KSScreenParts.h"

void KSOtherHelpController::loadView()
{
    auto v = KSScreenParts::makeRoot(*this, ui::Color::white(), &titleView);
    // The web view starts at y 64, under the title strip, and takes the remaining height.
    webView = std::make_shared<ui::WebView>(ui::Rect(0, 64, ui::Screen::kWidth, ui::Screen::kHeight - 64));
    v->addSubview(webView);
    v->addSubview(titleView);
}

void KSOtherHelpController::viewDidLoad()
{
    auto me = std::static_pointer_cast<KSOtherHelpController>(shared_from_this());
    KSScreenParts::placeBar(*titleView, KSScreenParts::backBar(me, "KSOtherHelpController_title",
                                                               &KSOtherHelpController::goBack));
    // A missing page leaves the view empty.
    webView->loadPage("help.htm");
}

void KSOtherHelpController::goBack() { KSScreenParts::popAnimated(*this); }
