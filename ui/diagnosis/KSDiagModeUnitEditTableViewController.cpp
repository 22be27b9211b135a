/*
 * Shows the modeDB of dashBoard and changes it in place. A tap first stores the fields of this
 * page, then opens a sub-page filled from the same content; the sub-page's report comes back
 * through a delegate method that writes it into modeDB and refreshes the labels. Without a modeDB
 * the page shows zero items and no condition, and reports are dropped.
 */
#include "ui/diagnosis/KSDiagModeUnitEditTableViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/StringFormat.h"
#include "ui/diagnosis/KSDiagModeUnitEditBeginCondViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemsViewController.h"

// The order of these calls fixes the row numbers, and didSelectRow compares them with the Row
// constants, so a row moved here must move in the enum too.
void KSDiagModeUnitEditTableViewController::buildRows() {
    addTitleRow("KSDiagModeUnitEdit_Title");
    itemStateLabel = addLabelRow("KSDiagModeUnitEdit_CheckItems");

    // One value, on two lines where it needs them: the condition with its
    // seconds reads as a phrase ("7 s after connecting") in the room beside
    // "Start condition", rather than a cut name and the seconds apart.
    beginCondTitleLabel = addLabelRow("KSDiagModeUnitEdit_StartCond");
    beginCondTitleLabel->setNumberOfLines(2);

    vehicleTypeLabel = addLabelRow("KSDiagModeUnitEdit_VehicleType");
    addShareAndDescRows("KSDiagModeUnitEdit_Share", "KSDiagModeUnitEdit_Desc");
}

void KSDiagModeUnitEditTableViewController::updateDataToUI() {
    // The labels are written below, so the view that holds them is loaded first.
    if (!isViewLoaded()) view();
    updateSharedFieldsToUI();
    auto mode = dashBoard ? dashBoard->modeDB : nullptr;
    // What the person chose: each value ticked within an item, or an item
    // without values chosen whole; not the items that group them.
    int items = 0;
    if (mode && mode->checkItems)
        for (const auto& item : *mode->checkItems) {
            // An item with three sub items adds 3 and one without any adds 1, so the two together
            // show as 4.
            const size_t values = item && item->subItems ? item->subItems->size() : 0;
            items += values > 0 ? static_cast<int>(values) : 1;
        }
    itemStateLabel->setText(ui::format("KSDiagModeUnitEditStatCheckItemFormatter", items));
    const int cond = mode ? mode->startCond : 0;
    // A condition of 2 or 3 can only have come from mode, so mode is not null inside this branch.
    if (cond == 2 || cond == 3) {
        beginCondTitleLabel->setText(ui::format(
            cond == 2 ? "KSDiagUnitDetailStartCondConnectedTime" : "KSDiagUnitDetailStartCondLoopTime",
            static_cast<int>(mode->startParam)));
    } else {
        // Condition 0, which also stands for a missing mode, and unknown values give no key and
        // leave the label empty.
        const char* key = cond == 1 ? "DEZUV_DMUSC_ConnectStarted" : cond == 4 ? "DEZUV_DMUSC_ExistTC"
                                                                  : cond == 5 ? "DEZUV_DMUSC_Manual"
                                                                              : nullptr;
        beginCondTitleLabel->setText(key ? local(key) : std::string());
    }
}

void KSDiagModeUnitEditTableViewController::didSelectRow(int row) {
    cancelEditStatus();
    // Must come before a sub-page opens: its report ends in updateDataToUI, which refills the
    // shared fields from the stored content.
    updateDataToData();
    // This table is embedded in the editor page, so the parent's navigation controller does the
    // push. Without one, the tap still stores the fields but opens nothing.
    auto parent = parentController.lock();
    auto nav = parent ? parent->navigationController() : nullptr;
    if (!nav) return;
    auto me = std::dynamic_pointer_cast<KSDiagModeUnitEditTableViewController>(shared_from_this());
    auto mode = dashBoard ? dashBoard->modeDB : nullptr;
    std::shared_ptr<ui::ViewController> next;
    if (row == kRowCheckItems) {
        auto screen = ui::Scenes::shared().instantiateAs<KSDiagModeUnitEditCheckItemsViewController>(
            "mgr_diag", "KSDiagModeUnitEditCheckItemsViewController");
        if (!screen) return;
        screen->delegate = std::static_pointer_cast<KSDiagModeUnitEditCheckItemsViewControllerDelegate>(me);
        // The sub-page gets its own lists of ids, so its edits do not touch mode until it reports;
        // without a mode the lists stay empty.
        if (mode) mode->getAlreadSeledRootItemIds(&screen->alreadedSel.rootIds, &screen->alreadedSel.leafIds);
        next = screen;
    } else if (row == kRowStartCond) {
        auto screen = ui::Scenes::shared().instantiateAs<KSDiagModeUnitEditBeginCondViewController>(
            "mgr_diag", "KSDiagModeUnitEditBeginCondViewController");
        if (!screen) return;
        screen->delegate = std::static_pointer_cast<KSDiagModeUnitEditBeginCondViewControllerDelegate>(me);
        if (mode) {
            screen->startCond = mode->startCond;
            screen->startParam = static_cast<int>(mode->startParam);
        }
        next = screen;
    } else if (row == kRowVehicleType) {
        next = makeVehicleTypePicker();
    }
    // The title, share and description rows have no sub-page and leave next null.
    if (next) nav->pushViewController(next, true);
}

void KSDiagModeUnitEditTableViewController::diagModeUnitEditCheckItemsViewControllerSeled(
    KSDiagModeUnitEditCheckItemsViewController*, const KSDiagCheckIds& chosen) {
    // The new items are stored before the refresh, because the count on the label is computed from
    // them.
    if (dashBoard && dashBoard->modeDB) dashBoard->modeDB->setRootItemIds(chosen.rootIds, chosen.leafIds);
    updateDataToUI();
}

void KSDiagModeUnitEditTableViewController::diagModeUnitEditBeginCondViewControllerUpdated(
    KSDiagModeUnitEditBeginCondViewController*, int startCond, int startParam) {
    if (dashBoard && dashBoard->modeDB) {
        dashBoard->modeDB->startCond = startCond;
        // Under conditions 1, 4 and 5 the page hands back the seconds it was given, so 2000 stays
        // stored and appears again if condition 2 is chosen later.
        dashBoard->modeDB->startParam = static_cast<uint32_t>(startParam);
    }
    updateDataToUI();
}
