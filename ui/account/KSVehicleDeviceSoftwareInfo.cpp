/*
 * Builds a page around one adapter's software version. The caller must set deviceInfo before the
 * page loads, because viewDidLoad passes it to the core at once and does not ask again. loadView
 * creates the views, and viewDidLoad then fills the version line and hides the controls that have
 * no work to show.
 */
#include "ui/account/KSVehicleDeviceSoftwareInfo.h"

#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "ui/account/KSVehicleServices.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/StaticTools.h"

void KSVehicleDeviceSoftwareInfo::loadView() {
    const double w = ui::Screen::kWidth;
    auto v = KSScreenParts::makeRoot(*this, ui::Color::rgb255(236, 240, 241), &titleView);
    auto box = std::make_shared<ui::View>(ui::Rect(0, 84, w, 88));
    box->setBackgroundColor(ui::Color::white());
    auto caption = std::make_shared<ui::Label>(ui::Rect(15, 8, w - 30, 22));
    caption->setText(StaticTools::getUILocalString("KSVehicleDeviceSoftwareInfo_Version"));
    caption->setTextColor(ui::Color::gray(0.45));
    versionLabel = std::make_shared<ui::Label>(ui::Rect(15, 32, w - 30, 24));
    versionLabel->setFont(ui::Font::boldSystem(17));
    // Narrower than the other lines to leave room for the indicator: at a width of 320 this label
    // ends at 275 and the indicator starts at 280.
    newestVersionTishiLabel = std::make_shared<ui::Label>(ui::Rect(15, 58, w - 60, 22));
    newestVersionTishiLabel->setFont(ui::Font::system(13));
    newestVersionTishiLabel->setTextColor(ui::Color::gray(0.45));
    checkIndicator = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::Gray,
                                                             ui::Rect(w - 40, 58, 20, 20));
    box->addSubview(caption);
    box->addSubview(versionLabel);
    box->addSubview(newestVersionTishiLabel);
    box->addSubview(checkIndicator);
    v->addSubview(box);
    updateBtn = std::make_shared<ui::Button>(ui::Rect(15, 190, w - 30, 40));
    updateBtn->setTitle(StaticTools::getUILocalString("KSVehicleDeviceSoftwareInfo_Update"));
    v->addSubview(updateBtn);
    v->addSubview(titleView);
}

void KSVehicleDeviceSoftwareInfo::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSVehicleDeviceSoftwareInfo>(shared_from_this());
    KSScreenParts::placeBar(*titleView, KSScreenParts::backBar(me, "KSVehicleDeviceSoftwareInfo_title",
                                                               &KSVehicleDeviceSoftwareInfo::goBack));
    // Sized from the root view's bounds, so the root made in loadView must exist by now.
    waitView = KSScreenParts::makeWaitView(view()->bounds(), &waitIndicatorView);
    view()->addSubview(waitView);
    checkIndicator->setHidden(true);
    updateBtn->setHidden(true);
    // A missing version leaves the line empty and raises no alert.
    const DEZUVText version = KSVehicleServices::shared().deviceGetVersion(deviceInfo.get());
    versionLabel->setText(version.value_or(""));
}

void KSVehicleDeviceSoftwareInfo::goBack() { KSScreenParts::popAnimated(*this); }
