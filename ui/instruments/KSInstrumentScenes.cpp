#include "ui/instruments/KSInstrumentScenes.h"

#include "platform/ui/Scenes.h"
#include "ui/instruments/KSMeterBoardFullScreenViewController.h"
#include "ui/instruments/KSMgrVIController.h"
#include "ui/instruments/KSVISkinMgrViewController.h"
#include "ui/instruments/KSVISkinSelViewController.h"

void KSInstrumentScenes::registerAll() {
  ui::Scenes::shared().registerScene("mgr_vi", "KSMeterBoardFullScreenViewController",
                                     [] { return std::make_shared<KSMeterBoardFullScreenViewController>(); });
  ui::Scenes::shared().registerScene("mgr_viskin", "KSVISkinSelViewController",
                                     [] { return std::make_shared<KSVISkinSelViewController>(); });
  ui::Scenes::shared().registerScene("mgr_viskin", "KSVISkinMgrViewController",
                                     [] { return std::make_shared<KSVISkinMgrViewController>(); });
  ui::Scenes::shared().registerScene("Main", "KSMgrVIController", [] { return std::make_shared<KSMgrVIController>(); });
}
