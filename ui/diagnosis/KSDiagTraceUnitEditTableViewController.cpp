/*
 * Shows the fields of a trace unit and opens the sub-pages that change them. updateDataToUI turns
 * the trace part of dashBoard into row texts, mostly counts, and didSelectRow saves the typed
 * fields before it pushes a page. The sub-pages report back through the delegate methods, which
 * end in updateDataToUI, so the counts follow each change. dashBoard is shared with the editor
 * that sets it, and without its trace part the counts are zero and no sub-page opens.
 */
#include "ui/diagnosis/KSDiagTraceUnitEditTableViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/StringFormat.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCheckItemSelViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditRootCondViewController.h"

namespace {
// A missing condition and a condition without a list both count as 0.
int leafCount(const std::shared_ptr<DEZUVDiagTraceCond>& c) {
    return c && c->leafConds ? static_cast<int>(c->leafConds->size()) : 0;
}
}  // namespace

void KSDiagTraceUnitEditTableViewController::buildRows() {
    addTitleRow("KSDiagTraceUnitEdit_Title");
    checkItemLabel = addLabelRow("KSDiagTraceUnitEdit_CheckItems");
    beginCondLabel = addLabelRow("KSDiagTraceUnitEdit_BeginCond");
    endCondLabel = addLabelRow("KSDiagTraceUnitEdit_EndCond");
    vehicleTypeLabel = addLabelRow("KSDiagTraceUnitEdit_VehicleType");
    addShareAndDescRows("KSDiagTraceUnitEdit_Share", "KSDiagTraceUnitEdit_Desc");
}

void KSDiagTraceUnitEditTableViewController::updateDataToUI() {
    // The labels are null until buildRows has run, so the view is made to load before they are
    // written.
    if (!isViewLoaded()) view();
    auto trace = dashBoard ? dashBoard->traceDB : nullptr;
    updateSharedFieldsToUI();
    const int items = trace && trace->checkItems ? static_cast<int>(trace->checkItems->size()) : 0;
    checkItemLabel->setText(ui::format("KSDiagTraceUnitEditCheckItemStat_Format", items));
    beginCondLabel->setText(ui::format("KSDiagTraceUnitEditBeginCondStat_Format", leafCount(trace ? trace->beginCond : nullptr)));
    endCondLabel->setText(ui::format("KSDiagTraceUnitEditEndCondStat_Format", leafCount(trace ? trace->endCond : nullptr)));
}

void KSDiagTraceUnitEditTableViewController::didSelectRow(int row) {
    cancelEditStatus();
    // Only rows 1 to 4 lead to a page. Title (0), share (5) and description (6) stop here.
    if (row < kRowCheckItems || row > kRowVehicleType) return;
    // What was typed stays when the editor shows again.
    updateUIToData();
    auto parent = parentController.lock();
    auto nav = parent ? parent->navigationController() : nullptr;
    auto trace = dashBoard ? dashBoard->traceDB : nullptr;
    if (!nav || !trace) return;
    auto me = std::dynamic_pointer_cast<KSDiagTraceUnitEditTableViewController>(shared_from_this());
    std::shared_ptr<ui::ViewController> next;
    if (row == kRowCheckItems) {
        auto picker = ui::Scenes::shared().instantiateAs<KSDiagTraceUnitEditCheckItemSelViewController>(
            "mgr_diag", "KSDiagTraceUnitEditCheckItemSelViewController");
        if (!picker) return;
        picker->delegate = std::static_pointer_cast<KSDiagTraceUnitEditCheckItemSelViewControllerDelegate>(me);
        picker->selModeKind = 1;
        if (trace->checkItems) picker->rawSeledItemIds = *trace->checkItems;
        next = picker;
    } else if (row == kRowBeginCond || row == kRowEndCond) {
        auto screen = ui::Scenes::shared().instantiateAs<KSDiagTraceUnitEditRootCondViewController>(
            "mgr_diag", "KSDiagTraceUnitEditRootCondViewController");
        if (!screen) return;
        screen->delegate = std::static_pointer_cast<KSDiagTraceUnitEditRootCondViewControllerDelegate>(me);
        // This is a reference, so a condition created on the next line is stored in the trace
        // itself. The screen later writes its result into that same object.
        auto& cond = row == kRowBeginCond ? trace->beginCond : trace->endCond;
        if (!cond) cond = std::make_shared<DEZUVDiagTraceCond>();
        screen->rawtraceCond = cond;
        next = screen;
    } else {
        next = makeVehicleTypePicker();
    }
    // next may still be null here if no vehicle type picker could be made.
    if (next) nav->pushViewController(next, true);
}

void KSDiagTraceUnitEditTableViewController::diagTraceUnitEditCheckItemSelViewControllerSeledItems(
    KSDiagTraceUnitEditCheckItemSelViewController&, const std::vector<uint32_t>& itemIds) {
    if (!dashBoard || !dashBoard->traceDB) return;
    dashBoard->traceDB->checkItems = std::make_shared<std::vector<uint32_t>>(itemIds);
    // checkItemsShowed runs parallel to checkItems with one flag for each id. Picking the ids 7, 9
    // and 12 gives {1, 1, 1}, and flags set before are not carried over.
    dashBoard->traceDB->checkItemsShowed = std::make_shared<std::vector<uint32_t>>(itemIds.size(), 1u);
    updateDataToUI();
}

void KSDiagTraceUnitEditTableViewController::diagTraceUnitEditRootCondViewControllerCondUpdated(
    KSDiagTraceUnitEditRootCondViewController&, const std::shared_ptr<DEZUVDiagTraceCond>&) {
    // The screen has already written into the condition it was given, so only the counts need
    // refreshing.
    updateDataToUI();
}
