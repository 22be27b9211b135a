#include "ui/diagnosis/KSWarnUnitLeafCondDetailNoSetTableViewController.h"

#include "ui/diagnosis/KSWarnTexts.h"

void KSWarnUnitLeafCondDetailNoSetTableViewController::buildRows() {
    addItemRows();
    itemValueLabel = addValueRow(true);
}

void KSWarnUnitLeafCondDetailNoSetTableViewController::updateDataToUI() {
    const DEZUVMonitorItem item = fillCommon(false);
    if (!leafCond) return;
    // A position with a relation of no area leaves the label as it was.
    if (item.valueMVK == 4 && KSWarnTexts::positionText(leafCond->rel, leafCond->satisfyValue).empty()) return;
    if (item.valueMVK < 0 || item.valueMVK > 4) return;
    itemValueLabel->setText(KSWarnTexts::shownValue(item, *leafCond));
}
