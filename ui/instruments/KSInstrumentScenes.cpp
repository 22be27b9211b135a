/*
 * Registers factories for the instrument screens and hooks two of them up to the gauges tab page
 * when the settings page opens them. Each factory builds a new controller when called, while the
 * preparers look up the tab page only when they run, so registration does not need it to exist.
 */
#include "ui/instruments/KSInstrumentScenes.h"

#include "platform/ui/Scenes.h"
#include "ui/instruments/KSMeterBoardFullScreenViewController.h"
#include "ui/instruments/KSMgrVIController.h"
#include "ui/instruments/KSVISkinMgrViewController.h"
#include "ui/instruments/KSVISkinSelViewController.h"
#include "ui/instruments/KSVIUnitsViewController.h"
#include "ui/shell/KSOtherSettingTableViewController.h"

void KSInstrumentScenes::registerAll() {
  ui::Scenes::shared().registerScene("mgr_vi", "KSMeterBoardFullScreenViewController",
                                     [] { return std::make_shared<KSMeterBoardFullScreenViewController>(); });
  ui::Scenes::shared().registerScene("mgr_viskin", "KSVISkinSelViewController",
                                     [] { return std::make_shared<KSVISkinSelViewController>(); });
  // Shares its storyboard name with the scene above; only the identifier tells them apart.
  ui::Scenes::shared().registerScene("mgr_viskin", "KSVISkinMgrViewController",
                                     [] { return std::make_shared<KSVISkinMgrViewController>(); });
  ui::Scenes::shared().registerScene("Main", "KSMgrVIController", [] { return std::make_shared<KSMgrVIController>(); });
  // The settings page opens the skin manager and the board list: the tab page
  // hears of what the user changes there.
  KSOtherSettingTableViewController::setScreenPreparer("KSVISkinMgrViewController",
                                                       [](const std::shared_ptr<ui::ViewController>& vc) {
    auto mgr = std::dynamic_pointer_cast<KSVISkinMgrViewController>(vc);
    auto tab = KSMgrVIController::getInstance();
    // A controller of another type, or no tab page yet, leaves the screen without a callback.
    if (!mgr || !tab) return;
    std::weak_ptr<KSMgrVIController> weak = tab;
    mgr->seledTarget = weak;
    // Holds the tab page weakly, so the callback neither keeps it alive nor calls it once it is
    // gone.
    mgr->seledSelector = [weak](int index) {
      if (auto s = weak.lock()) s->skinUpdate(index);
    };
  });
  KSOtherSettingTableViewController::setScreenPreparer("KSVIUnitsViewController",
                                                       [](const std::shared_ptr<ui::ViewController>& vc) {
    auto list = std::dynamic_pointer_cast<KSVIUnitsViewController>(vc);
    auto tab = KSMgrVIController::getInstance();
    if (list && tab) list->delegate = std::dynamic_pointer_cast<KSVIUnitsViewControllerDelegate>(tab);
  });
}
