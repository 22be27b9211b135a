/*
 * Registers the store's list and detail screens in the shared scene registry under the storyboard
 * "DownLoad"; each factory makes a new controller whenever it is called, so no screen state is
 * shared.
 */
#include "ui/diagnosis/KSUnitStoreScenes.h"

#include "platform/ui/Scenes.h"
#include "ui/diagnosis/KSUnitSearchDetailViewController.h"
#include "ui/diagnosis/KSUnitSearchViewController.h"

void KSUnitStoreScenes::registerAll() {
    ui::Scenes::shared().registerScene("DownLoad", "KSUnitSearchViewController",
                                       [] { return std::make_shared<KSUnitSearchViewController>(); });
    ui::Scenes::shared().registerScene("DownLoad", "KSUnitSearchDetailViewController",
                                       [] { return std::make_shared<KSUnitSearchDetailViewController>(); });
}
