#include "ui/shell/KSOtherSettingController.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "ui/shell/KSOtherServices.h"
#include "ui/shell/KSScreenParts.h"

void KSOtherSettingController::loadView()
{
    auto v = KSScreenParts::makeRoot(*this, ui::Color::rgb255(236, 240, 241), &titleView);
    containerView = std::make_shared<ui::View>(ui::Rect(0, 64, ui::Screen::kWidth, ui::Screen::kHeight - 64));
    v->addSubview(containerView);
    v->addSubview(titleView);
    // The storyboard's embed: the table controller's view in the container.
    auto table = std::make_shared<KSOtherSettingTableViewController>();
    addChild(table);
    table->view()->setFrame(containerView->bounds());
    containerView->addSubview(table->view());
}

void KSOtherSettingController::viewDidLoad()
{
    auto me = std::static_pointer_cast<KSOtherSettingController>(shared_from_this());
    KSScreenParts::placeBar(*titleView, KSScreenParts::backBar(me, "KSOtherSettingController_title",
                                                               &KSOtherSettingController::goBack));

    auto table = containerView->findEmbeddedController<KSOtherSettingTableViewController>();
    myTableController = table;
    if (!table) return;
    auto& s = KSOtherServices::shared();
    table->screenLongLight = s.isScreenLongLight();
    table->sheckChangedSkin = s.isShakeChangeSkin();
    table->warnVoiceTishi = s.isWarnVoiceTishi();
    table->warnCententTishi = s.isWarnTishiContentSpeak();
    table->deviceConnectedSucTishi = s.isDeviceConnectedSucTishiSpeak();
    table->updateDataToUI();
}

void KSOtherSettingController::goFinish()
{
    auto table = myTableController.lock();
    if (!table) return;
    table->updateDataToLogic();
    auto& s = KSOtherServices::shared();
    s.setScreenLongLight(table->screenLongLight);
    s.setShakeChangeSkin(table->sheckChangedSkin);
    s.setWarnVoiceTishi(table->warnVoiceTishi);
    s.setWarnTishiContentSpeak(table->warnCententTishi);
    s.setDeviceConnectedSucTishiSpeak(table->deviceConnectedSucTishi);
    if (auto* app = ui::Application::current()) app->setIdleTimerDisabled(table->screenLongLight);
}

void KSOtherSettingController::goBack()
{
    goFinish();
    KSScreenParts::popAnimated(*this);
}
