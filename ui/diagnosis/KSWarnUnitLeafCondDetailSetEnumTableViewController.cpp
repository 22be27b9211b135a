/*
 * Shows an enumeration leaf with its value row on top and passes a tap on that row to the parent
 * page.
 */
#include "ui/diagnosis/KSWarnUnitLeafCondDetailSetEnumTableViewController.h"

#include "ui/diagnosis/KSWarnTexts.h"
#include "ui/diagnosis/KSWarnUnitLeafCondDetailViewController.h"

void KSWarnUnitLeafCondDetailSetEnumTableViewController::buildRows() {
    // Added first because didSelectRow expects the value at row 0, and lastCell gives its cell
    // only until addItemRows adds more.
    itemValueLabel = addValueRow(true);
    satisfyValueSelCell = lastCell();
    satisfyValueSelCell->setAccessory(ui::CellAccessory::DisclosureIndicator);
    // addValueRow turned the selection colour off.
    satisfyValueSelCell->setSelectionColor(ui::Color::gray(0.85));
    addItemRows();
}

void KSWarnUnitLeafCondDetailSetEnumTableViewController::updateDataToUI() {
    const DEZUVMonitorItem item = fillCommon(false);
    if (!leafCond) return;
    itemValueLabel->setText(KSWarnTexts::numberText(item, leafCond->satisfyValue));
}

void KSWarnUnitLeafCondDetailSetEnumTableViewController::didSelectRow(int row) {
    if (row != 0) return;
    if (auto p = parentController.lock()) p->selEnmuValue();
}
