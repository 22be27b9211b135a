/*
 * Builds the fuel rows once and refills them on every update. fillData reads one record through
 * the subclass's readFigures and writes all rows from it, so the figures on screen belong to the
 * same read. The instant value alone has two unit labels, and the record decides which of them
 * shows.
 */
#include "ui/records/KSMgrFuelInfoViewController.h"

#include "ui/shell/StaticTools.h"

void KSMgrFuelInfoViewController::buildRows() {
    // This row must come first: the second unit label copies the frame of the unit label that
    // addRow hands back here.
    instantGasLabel = addRow("KSMgrFuelInfoInstant", "KSRecordsUnitLitrePerHour", &staticInstantGasUnitLabel);
    // The two units of the instant value share one place; one shows at a time.
    dynamicInstantGasUnitLabel = std::make_shared<ui::Label>(staticInstantGasUnitLabel->frame());
    dynamicInstantGasUnitLabel->setText(StaticTools::getUILocalString("KSRecordsUnitLitrePer100Km"));
    dynamicInstantGasUnitLabel->setTextColor(ui::Color::rgb255(100, 100, 100));
    // Hidden until fillData has a record to choose by; otherwise both units would be drawn over
    // each other.
    dynamicInstantGasUnitLabel->setHidden(true);
    view()->addSubview(dynamicInstantGasUnitLabel);
    avgGasLabel = addRow("KSMgrFuelInfoAverage", "KSRecordsUnitLitrePer100Km", &avgGasUnitLabel);
    dynamicGasUseLabel = addRow("KSMgrFuelInfoDriveFuel", "KSRecordsUnitLitre", &dynamicGasUseUnitLabel);
    staticGasUseLabel = addRow("KSMgrFuelInfoIdleFuel", "KSRecordsUnitLitre", &staticGasUseUnitLabel);
    dynamicGasSpendLabel = addRow("KSMgrFuelInfoDriveSpend", "KSRecordsUnitMoney", &dynamicGasSpendUnitLabel);
    staticGasSpendLabel = addRow("KSMgrFuelInfoIdleSpend", "KSRecordsUnitMoney", &staticGasSpendUnitLabel);
}

void KSMgrFuelInfoViewController::fillData() {
    fuelInfo.clear();
    const bool readOk = readFigures(&fuelInfo, selectedVehicle());
    // An update before the rows exist still refreshes fuelInfo but has no labels to fill.
    if (!instantGasLabel) return;
    showRead(readOk);
    // Any gasCalcKind other than 0 selects litres per 100 km, and 0 selects litres per hour. The
    // other label is hidden on every fill, since the kind can change between two reads.
    auto& instantUnit = fuelInfo.gasCalcKind != 0 ? dynamicInstantGasUnitLabel : staticInstantGasUnitLabel;
    (fuelInfo.gasCalcKind != 0 ? staticInstantGasUnitLabel : dynamicInstantGasUnitLabel)->setHidden(true);
    instantUnit->setHidden(false);
    // Gets the unit label picked above, so that value and visible unit are handled as a pair.
    showFuel(*instantGasLabel, instantUnit.get(), twoDecimals(fuelInfo.instantGas));
    showFuel(*avgGasLabel, avgGasUnitLabel.get(), twoDecimals(fuelInfo.avgGas));
    showFuel(*dynamicGasUseLabel, dynamicGasUseUnitLabel.get(), twoDecimals(fuelInfo.dynamicGasUse));
    showFuel(*staticGasUseLabel, staticGasUseUnitLabel.get(), twoDecimals(fuelInfo.staticGasUse));
    showCost(*dynamicGasSpendLabel, dynamicGasSpendUnitLabel.get(), fuelInfo.dynamicGasSpend,
             twoDecimals(fuelInfo.dynamicGasSpend));
    showCost(*staticGasSpendLabel, staticGasSpendUnitLabel.get(), fuelInfo.staticGasSpend,
             twoDecimals(fuelInfo.staticGasSpend));
    beginDateLabel->setText(beginText(fuelInfo.beginTime));
}
