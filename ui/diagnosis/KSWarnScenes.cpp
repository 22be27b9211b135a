/*
 * Registers the warning unit screens under the storyboard "mgr_warn", each under its class name.
 * The ids have to match the strings that screens pass when they instantiate one another, as the
 * action detail does for the leaf detail.
 */
#include "ui/diagnosis/KSWarnScenes.h"

#include "platform/ui/Scenes.h"
#include "ui/diagnosis/KSDiagScenes.h"
#include "ui/diagnosis/KSWarnUnitActionDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitActionEditViewController.h"
#include "ui/diagnosis/KSWarnUnitActionsEditViewController.h"
#include "ui/diagnosis/KSWarnUnitDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitEditViewController.h"
#include "ui/diagnosis/KSWarnUnitItemSelViewController.h"
#include "ui/diagnosis/KSWarnUnitLeafCondDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitLeafCondEditViewController.h"

namespace {
// Registers a factory, not an instance: a controller of type T is made each time the scene is
// asked for, so two openings never share fields.
template <class T>
void add(const char* id) {
    ui::Scenes::shared().registerScene("mgr_warn", id, [] { return std::make_shared<T>(); });
}
}  // namespace

void KSWarnScenes::registerAll() {
    // Brings in the diagnosis scenes too, so a caller needs only this one call for both sets.
    KSDiagScenes::registerAll();
    add<KSWarnUnitDetailViewController>("KSWarnUnitDetailViewController");
    add<KSWarnUnitEditViewController>("KSWarnUnitEditViewController");
    add<KSWarnUnitItemSelViewController>("KSWarnUnitItemSelViewController");
    add<KSWarnUnitActionsEditViewController>("KSWarnUnitActionsEditViewController");
    add<KSWarnUnitActionEditViewController>("KSWarnUnitActionEditViewController");
    add<KSWarnUnitActionDetailViewController>("KSWarnUnitActionDetailViewController");
    add<KSWarnUnitLeafCondEditViewController>("KSWarnUnitLeafCondEditViewController");
    add<KSWarnUnitLeafCondDetailViewController>("KSWarnUnitLeafCondDetailViewController");
}
