#include "ui/instruments/KSInstrumentScenes.h"

#include "platform/ui/Scenes.h"
#include "ui/instruments/KSMeterBoardFullScreenViewController.h"

void KSInstrumentScenes::registerAll() {
  ui::Scenes::shared().registerScene("mgr_vi", "KSMeterBoardFullScreenViewController",
                                     [] { return std::make_shared<KSMeterBoardFullScreenViewController>(); });
}
