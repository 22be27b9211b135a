#include "ui/account/KSVehicleDeviceSoftwareInfo.h"

#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/account/KSVehicleServices.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

void KSVehicleDeviceSoftwareInfo::loadView() {
    const double w = ui::Screen::kWidth;
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, w, ui::Screen::kHeight));
    v->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    setView(v);
    titleView = std::make_shared<ui::View>(ui::Rect(0, 0, w, 64));
    titleView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    auto box = std::make_shared<ui::View>(ui::Rect(0, 84, w, 88));
    box->setBackgroundColor(ui::Color::white());
    auto caption = std::make_shared<ui::Label>(ui::Rect(15, 8, w - 30, 22));
    caption->setText(StaticTools::getUILocalString("KSVehicleDeviceSoftwareInfo_Version"));
    caption->setTextColor(ui::Color::gray(0.45));
    versionLabel = std::make_shared<ui::Label>(ui::Rect(15, 32, w - 30, 24));
    versionLabel->setFont(ui::Font::boldSystem(17));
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
    auto me = shared_from_this();
    std::weak_ptr<ui::ViewController> weak = me;
    auto bar = KSNaviBarView::createWithTitleLeft(StaticTools::getUILocalString("KSVehicleDeviceSoftwareInfo_title"),
                                                  {"btn_return_common", "btn_return_pressed", me, [weak] {
                                                       if (auto s = std::dynamic_pointer_cast<KSVehicleDeviceSoftwareInfo>(weak.lock()))
                                                           s->goBack();
                                                   }});
    titleView->setFrame(bar->frame());
    titleView->addSubview(bar);
    const ui::Rect b = view()->bounds();
    waitView = std::make_shared<ui::View>(b);
    waitView->setBackgroundColor(ui::Color::rgb255(0, 0, 0));
    waitView->setAlpha(0.5);
    waitView->setHidden(true);
    waitIndicatorView = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::WhiteLarge,
                                                                ui::Rect(0, 0, 60, 60));
    waitIndicatorView->setCenter({b.size.width / 2, b.size.height / 2});
    waitView->addSubview(waitIndicatorView);
    view()->addSubview(waitView);
    checkIndicator->setHidden(true);
    updateBtn->setHidden(true);
    const DEZUVText version = KSVehicleServices::shared().deviceGetVersion(deviceInfo.get());
    versionLabel->setText(version.value_or(""));
}

void KSVehicleDeviceSoftwareInfo::goBack() {
    if (auto nav = navigationController()) nav->popViewController(true);
}
