/*
 * Fills the shared scene registry with a factory for each tab and page, keyed by scene and
 * identifier. Registration has to run before a tab sets up its pages, because the lazy pager looks
 * them up by the same two strings.
 */
#include "ui/records/KSRecordsTabScenes.h"

#include "platform/ui/Scenes.h"
#include "ui/records/KSMgrDRAddInfoViewController.h"
#include "ui/records/KSMgrDRController.h"
#include "ui/records/KSMgrDRCurInfoViewController.h"
#include "ui/records/KSMgrDRStateParamViewController.h"
#include "ui/records/KSMgrDRToursSearchParamViewController.h"
#include "ui/records/KSMgrFuelAddInfoViewController.h"
#include "ui/records/KSMgrFuelController.h"
#include "ui/records/KSMgrFuelCurInfoViewController.h"
#include "ui/records/KSMgrFuelStateParamViewController.h"

namespace {
template <class T>
void add(const char* scene, const char* id) {
    // The factory makes a new object on each call and keeps none, so T needs a default constructor
    // and ownership passes to the caller.
    ui::Scenes::shared().registerScene(scene, id, [] { return std::make_shared<T>(); });
}
}  // namespace

void KSRecordsTabScenes::registerAll() {
    add<KSMgrDRController>("Main", "KSMgrDRController");
    add<KSMgrFuelController>("Main", "KSMgrFuelController");
    // The same class under a second scene name is a separate entry; the two share no instance.
    add<KSMgrDRController>("mgr_dr", "KSMgrDRController");
    add<KSMgrDRCurInfoViewController>("mgr_dr", "KSMgrDRCurInfoViewController");
    add<KSMgrDRAddInfoViewController>("mgr_dr", "KSMgrDRAddInfoViewController");
    add<KSMgrDRToursSearchParamViewController>("mgr_dr", "KSMgrDRToursSearchParamViewController");
    add<KSMgrDRStateParamViewController>("mgr_dr", "KSMgrDRStateParamViewController");
    add<KSMgrFuelController>("mgr_fuel", "KSMgrFuelController");
    add<KSMgrFuelCurInfoViewController>("mgr_fuel", "KSMgrFuelCurInfoViewController");
    add<KSMgrFuelAddInfoViewController>("mgr_fuel", "KSMgrFuelAddInfoViewController");
    add<KSMgrFuelStateParamViewController>("mgr_fuel", "KSMgrFuelStateParamViewController");
}
