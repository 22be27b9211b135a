/*
 * Hosts the settings table under a title bar and moves five switch values between the table and
 * the account services. On load the values go from the services into the table's fields and then
 * onto the switches; after that each turn of a switch is written straight through. Leaving by the
 * back button reads all the switches again and writes them together. The table is held weakly, its
 * view tree being what the container shows.
 */
#include "ui/shell/KSOtherSettingController.h"

#include <functional>
#include <utility>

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
    // The child link matters beyond display: the table looks for the navigation controller through
    // its parent when a row is tapped.
    addChild(table);
    table->view()->setFrame(containerView->bounds());
    containerView->addSubview(table->view());
}

void KSOtherSettingController::viewDidLoad()
{
    auto me = std::static_pointer_cast<KSOtherSettingController>(shared_from_this());
    KSScreenParts::placeBar(*titleView, KSScreenParts::backBar(me, "KSOtherSettingController_title",
                                                               &KSOtherSettingController::goBack));

    // The table is found again through the container's view; without one the page keeps only its
    // bar.
    auto table = containerView->findEmbeddedController<KSOtherSettingTableViewController>();
    myTableController = table;
    if (!table) return;
    auto& s = KSOtherServices::shared();
    table->screenLongLight = s.isScreenLongLight();
    table->sheckChangedSkin = s.isShakeChangeSkin();
    table->warnVoiceTishi = s.isWarnVoiceTishi();
    table->warnCententTishi = s.isWarnTishiContentSpeak();
    table->deviceConnectedSucTishi = s.isDeviceConnectedSucTishiSpeak();
    // Comes before the actions are attached below, so showing the stored values cannot write them
    // back.
    table->updateDataToUI();

    // Each switch is stored the moment it turns: a page that is never left
    // (the app killed on it) must not lose what the user set.
    using Setter = std::function<void(KSOtherServices&, bool)>;
    // The switches exist by now because loadView and updateDataToUI have both asked for the
    // table's view.
    const std::pair<std::shared_ptr<ui::Switch>, Setter> stores[] = {
        {table->screenLongLightSwitch,
         [](KSOtherServices& s, bool on) {
             s.setScreenLongLight(on);
             // Keeping the screen lit also takes effect at once: on disables the idle timer, off
             // enables it again.
             if (auto* app = ui::Application::current()) app->setIdleTimerDisabled(on);
         }},
        {table->sheckChangeSkinSwitch, [](KSOtherServices& s, bool on) { s.setShakeChangeSkin(on); }},
        {table->warnVoiceTishiSwitch, [](KSOtherServices& s, bool on) { s.setWarnVoiceTishi(on); }},
        {table->warnContentTishiSwitch, [](KSOtherServices& s, bool on) { s.setWarnTishiContentSpeak(on); }},
        {table->deviceConnectedSucTishiSwitch, [](KSOtherServices& s, bool on) { s.setDeviceConnectedSucTishiSpeak(on); }},
    };
    std::weak_ptr<ui::ViewController> weak = me;
    for (const auto& [sw, store] : stores) {
        // The switch is held weakly, since a strong reference in its own action would keep it
        // alive for good. The store is captured by copy because the array ends with this method.
        std::weak_ptr<ui::Switch> weakSwitch = sw;
        sw->addAction(ui::ControlEvent::ValueChanged, ui::Action(weak, [weakSwitch, store] {
                          if (auto turned = weakSwitch.lock()) store(KSOtherServices::shared(), turned->isOn());
                      }));
    }
}

void KSOtherSettingController::goFinish()
{
    auto table = myTableController.lock();
    if (!table) return;
    // Has to come first: the fields still hold the values read at load until the switches are
    // copied into them, and the writes below would undo the user's changes.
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
    // Done before the pop, while the weakly held table is still there to be read.
    goFinish();
    KSScreenParts::popAnimated(*this);
}
