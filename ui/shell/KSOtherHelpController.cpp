#include "ui/shell/KSOtherHelpController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

void KSOtherHelpController::loadView()
{
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, ui::Screen::kHeight));
    v->setBackgroundColor(ui::Color::white());
    setView(v);
    titleView = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, 64));
    titleView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    webView = std::make_shared<ui::WebView>(ui::Rect(0, 64, ui::Screen::kWidth, ui::Screen::kHeight - 64));
    v->addSubview(webView);
    v->addSubview(titleView);
}

void KSOtherHelpController::viewDidLoad()
{
    std::weak_ptr<KSOtherHelpController> weak = std::static_pointer_cast<KSOtherHelpController>(shared_from_this());
    auto bar = KSNaviBarView::createWithTitleLeft(StaticTools::getUILocalString("KSOtherHelpController_title"),
                                                  {"btn_return_common", "btn_return_pressed", weak.lock(), [weak] {
                                                       if (auto s = weak.lock()) s->goBack();
                                                   }});
    titleView->setFrame(bar->frame());
    titleView->addSubview(bar);
    // A missing page leaves the view empty.
    webView->loadPage("help.htm");
}

void KSOtherHelpController::goBack()
{
    if (auto nav = navigationController()) nav->popViewController(true);
}
