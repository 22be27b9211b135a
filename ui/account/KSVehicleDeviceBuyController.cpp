#include "ui/account/KSVehicleDeviceBuyController.h"

#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

void KSVehicleDeviceBuyController::loadView() {
    const double w = ui::Screen::kWidth;
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, w, ui::Screen::kHeight));
    v->setBackgroundColor(ui::Color::white());
    setView(v);
    titleView = std::make_shared<ui::View>(ui::Rect(0, 0, w, 64));
    titleView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    webView = std::make_shared<ui::WebView>(ui::Rect(0, 64, w, ui::Screen::kHeight - 64));
    v->addSubview(webView);
    v->addSubview(titleView);
}

void KSVehicleDeviceBuyController::viewDidLoad() {
    auto me = shared_from_this();
    std::weak_ptr<ui::ViewController> weak = me;
    auto bar = KSNaviBarView::createWithTitleLeft(StaticTools::getUILocalString("KSVehicleDeviceBuyController_title"),
                                                  {"btn_return_common", "btn_return_pressed", me, [weak] {
                                                       if (auto s = std::dynamic_pointer_cast<KSVehicleDeviceBuyController>(weak.lock()))
                                                           s->goBack();
                                                   }});
    titleView->setFrame(bar->frame());
    titleView->addSubview(bar);
    const std::string url = StaticTools::getUILocalString("VehicleDeviceBuyURL");
    if (isWebAddress(url)) webView->loadURL(url);
}

bool KSVehicleDeviceBuyController::isWebAddress(const std::string& text) {
    for (const char* scheme : {"http://", "https://"}) {
        const std::string s = scheme;
        if (text.size() > s.size() && text.compare(0, s.size(), s) == 0) {
            const char c = text[s.size()];
            return c != '/' && c != '?' && c != '#' && text.find_first_of(" \t\r\n") == std::string::npos;
        }
    }
    return false;
}

void KSVehicleDeviceBuyController::goBack() {
    if (auto nav = navigationController()) nav->popViewController(true);
}
