/*
 * Shows an action's kind, reminder text and condition relation as three plain label rows. The
 * owner sets warnAction first and then calls updateDataToUI().
 */
#include "ui/diagnosis/KSWarnUnitActionDetailTableViewController.h"

#include "ui/diagnosis/KSWarnTexts.h"

void KSWarnUnitActionDetailTableViewController::buildRows() {
    warnKindLabel = addLabelRow("KSWarnUnitActionEdit_Kind");
    lastCell()->setAccessory(ui::CellAccessory::None);
    tishiContentLabel = addLabelRow("KSWarnUnitActionEdit_Content");
    lastCell()->setAccessory(ui::CellAccessory::None);
    condRelLabel = addLabelRow("KSWarnUnitActionEdit_CondRel");
    lastCell()->setAccessory(ui::CellAccessory::None);
    // With no accessory on these rows, the labels are widened by 20 to the right.
    for (auto& l : {warnKindLabel, tishiContentLabel, condRelLabel}) {
        ui::Rect f = l->frame();
        l->setFrame(ui::Rect(f.x(), f.y(), f.width() + 20, f.height()));
    }
}

void KSWarnUnitActionDetailTableViewController::updateDataToUI() {
    // The labels are made in buildRows(), so the view is loaded before they are written to.
    if (!isViewLoaded()) view();
    if (!warnAction) return;
    // An unknown kind leaves the label as it was.
    if (const char* key = KSWarnTexts::kindKey(warnAction->tixingKind)) warnKindLabel->setText(KSWarnTexts::text(key));
    tishiContentLabel->setText(warnAction->tixingContent.value_or(std::string()));
    if (warnAction->cond)
        if (const char* key = KSWarnTexts::condRelKey(warnAction->cond->rel)) condRelLabel->setText(KSWarnTexts::text(key));
}
