/*
 * Shows the purchase page in a web view below the title bar. viewDidLoad takes the address from
 * the string table and loads it only if isWebAddress accepts it; otherwise the web view gets no
 * load.
 */
#include "ui/account/KSVehicleDeviceBuyController.h"

#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/StaticTools.h"

void KSVehicleDeviceBuyController::loadView() {
    auto v = KSScreenParts::makeRoot(*this, ui::Color::white(), &titleView);
    webView = std::make_shared<ui::WebView>(ui::Rect(0, 64, ui::Screen::kWidth, ui::Screen::kHeight - 64));
    v->addSubview(webView);
    v->addSubview(titleView);
}

void KSVehicleDeviceBuyController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSVehicleDeviceBuyController>(shared_from_this());
    KSScreenParts::placeBar(*titleView, KSScreenParts::backBar(me, "KSVehicleDeviceBuyController_title",
                                                               &KSVehicleDeviceBuyController::goBack));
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

void KSVehicleDeviceBuyController::goBack() { KSScreenParts::popAnimated(*this); }
