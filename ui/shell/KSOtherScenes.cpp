/*
 * Fills the scene registry with a factory for each side page, so other code can open a page by
 * storyboard and identifier alone. Registration has to run before the first lookup of these pages.
 */
#include "ui/shell/KSOtherScenes.h"

#include "platform/ui/Scenes.h"
#include "ui/shell/KSFullImageViewController.h"
#include "ui/shell/KSOtherAboutController.h"
#include "ui/shell/KSOtherDataChunnelLogViewController.h"
#include "ui/shell/KSOtherHelpController.h"
#include "ui/shell/KSOtherMapController.h"
#include "ui/shell/KSOtherOfflineCityListViewController.h"
#include "ui/shell/KSOtherOfflineDownloadMgrViewController.h"
#include "ui/shell/KSOtherOfflineMapController.h"
#include "ui/shell/KSOtherSettingController.h"

namespace {
// T must be default-constructible and convertible to the factory's controller type. The lambda
// captures nothing and makes a new controller each time it runs, so no page state is shared
// between two openings.
template <class T>
void add(const char* id)
{
    ui::Scenes::shared().registerScene("other", id, [] { return std::make_shared<T>(); });
}
}  // namespace

void KSOtherScenes::registerAll()
{
    // The strings are lookup keys: the settings table asks for "other" and
    // "KSOtherOfflineMapController", so renaming a key here alone would leave that row opening
    // nothing.
    add<KSOtherSettingController>("KSOtherSettingController");
    add<KSOtherMapController>("KSOtherMapController");
    add<KSOtherOfflineMapController>("KSOtherOfflineMapController");
    add<KSOtherOfflineCityListViewController>("KSOtherOfflineCityListViewController");
    add<KSOtherOfflineDownloadMgrViewController>("KSOtherOfflineDownloadMgrViewController");
    add<KSOtherDataChunnelLogViewController>("KSOtherDataChunnelLogViewController");
    add<KSOtherHelpController>("KSOtherHelpController");
    add<KSOtherAboutController>("KSOtherAboutController");
    add<KSFullImageViewController>("KSFullImageViewController");
}
