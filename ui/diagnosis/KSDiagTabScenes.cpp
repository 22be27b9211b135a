/*
 * Fills the shared scene registry with factories, so that a screen can be made from a storyboard
 * name and an id. The trace, warning and store registrars run first, then the two tab controllers
 * and their pages are added. Last, two preparers tie the unit lists opened from the settings page
 * to the tab controllers, which become their delegates.
 */
#include "ui/diagnosis/KSDiagTabScenes.h"

#include "platform/ui/Scenes.h"
#include "ui/diagnosis/KSDiagTraceScenes.h"
#include "ui/diagnosis/KSDiagUnitReportsViewController.h"
#include "ui/diagnosis/KSDiagUnitSelViewController.h"
#include "ui/diagnosis/KSDiagUnitsViewController.h"
#include "ui/diagnosis/KSMgrDiagCleanDTCViewController.h"
#include "ui/diagnosis/KSMgrDiagController.h"
#include "ui/diagnosis/KSMgrDiagReportViewController.h"
#include "ui/diagnosis/KSMgrDiagUnitViewController.h"
#include "ui/diagnosis/KSMgrWarnController.h"
#include "ui/diagnosis/KSUnitStoreScenes.h"
#include "ui/diagnosis/KSWarnScenes.h"
#include "ui/diagnosis/KSWarnUnitSelViewController.h"
#include "ui/diagnosis/KSWarnUnitsViewController.h"
#include "ui/shell/KSOtherSettingTableViewController.h"

namespace {
// T needs a default constructor, and each run of the factory makes a new screen.
template <class T>
void add(const char* scene, const char* id) {
    ui::Scenes::shared().registerScene(scene, id, [] { return std::make_shared<T>(); });
}
}  // namespace

void KSDiagTabScenes::registerAll() {
    // This call also registers the other diagnosis screens, so KSDiagScenes needs no call here.
    KSDiagTraceScenes::registerAll();
    KSWarnScenes::registerAll();
    KSUnitStoreScenes::registerAll();
    auto& scenes = ui::Scenes::shared();
    // The two tabs are made by their own create() and not by add. The preparers below reach them
    // through getInstance().
    scenes.registerScene("Main", "KSMgrDiagController", [] { return KSMgrDiagController::create(); });
    scenes.registerScene("Main", "KSMgrWarnController", [] { return KSMgrWarnController::create(); });
    add<KSMgrDiagUnitViewController>("Main", "KSMgrDiagUnitViewController");
    add<KSMgrDiagReportViewController>("Main", "KSMgrDiagReportViewController");
    add<KSMgrDiagCleanDTCViewController>("Main", "KSMgrDiagCleanDTCViewController");
    // The id repeats the class name as a plain string, so renaming a class means changing both by
    // hand.
    add<KSDiagUnitsViewController>("mgr_diag", "KSDiagUnitsViewController");
    add<KSDiagUnitSelViewController>("mgr_diag", "KSDiagUnitSelViewController");
    add<KSDiagUnitReportsViewController>("mgr_diag", "KSDiagUnitReportsViewController");
    add<KSWarnUnitsViewController>("mgr_warn", "KSWarnUnitsViewController");
    add<KSWarnUnitSelViewController>("mgr_warn", "KSWarnUnitSelViewController");
    // The settings page opens my diagnosis units and my warning units: the
    // tabs hear of the units deleted or changed there.
    KSOtherSettingTableViewController::setScreenPreparer("KSDiagUnitsViewController",
                                                         [](const std::shared_ptr<ui::ViewController>& vc) {
        // A screen of another type fails the cast and is left as it is. The tab controller is
        // asked for when the screen is prepared, not at registration.
        auto list = std::dynamic_pointer_cast<KSDiagUnitsViewController>(vc);
        if (list) list->delegate = KSMgrDiagController::getInstance();
    });
    KSOtherSettingTableViewController::setScreenPreparer("KSWarnUnitsViewController",
                                                         [](const std::shared_ptr<ui::ViewController>& vc) {
        auto list = std::dynamic_pointer_cast<KSWarnUnitsViewController>(vc);
        if (list) list->delegate = KSMgrWarnController::getInstance();
    });
}
