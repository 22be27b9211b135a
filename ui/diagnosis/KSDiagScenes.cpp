/*
 * Registers factories for the diagnosis screens so that pages can be created by identifier, as
 * KSDiagPageController::instantiate does. registerAll has to run before the first such lookup.
 */
#include "ui/diagnosis/KSDiagScenes.h"

#include "platform/ui/Scenes.h"
#include "ui/account/KSAccountScenes.h"
#include "ui/diagnosis/KSDiagModeUnitDetailViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditBeginCondViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemSelViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemsViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"
#include "ui/diagnosis/KSDiagModeUnitReportViewController.h"
#include "ui/diagnosis/KSDiagModeUnitViewController.h"

namespace {
template <class T>
void add(const char* id) {
    // Each request makes a new page, owned by a shared_ptr from the start, which the pages' use of
    // shared_from_this depends on. T needs a default constructor.
    ui::Scenes::shared().registerScene("mgr_diag", id, [] { return std::make_shared<T>(); });
}
}  // namespace

void KSDiagScenes::registerAll() {
    KSAccountScenes::registerAll();
    // The compiler does not check the string against the type; a misspelt identifier shows up only
    // when a lookup fails at run time.
    add<KSDiagModeUnitDetailViewController>("KSDiagModeUnitDetailViewController");
    add<KSDiagModeUnitViewController>("KSDiagModeUnitViewController");
    add<KSDiagModeUnitEditViewController>("KSDiagModeUnitEditViewController");
    add<KSDiagModeUnitEditBeginCondViewController>("KSDiagModeUnitEditBeginCondViewController");
    add<KSDiagModeUnitEditCheckItemsViewController>("KSDiagModeUnitEditCheckItemsViewController");
    add<KSDiagModeUnitEditCheckItemSelViewController>("KSDiagModeUnitEditCheckItemSelViewController");
    add<KSDiagModeUnitReportViewController>("KSDiagModeUnitReportViewController");
}
