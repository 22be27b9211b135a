/*
 * Builds the drive rows once and refills them on every update. fillData reads one record through
 * the subclass's readFigures, then turns each number into text through the subclass's format
 * hooks, so pages share the layout and differ in source and style. The unit labels kept by
 * buildRows are needed again on each fill.
 */
#include "ui/records/KSMgrDRInfoViewController.h"

#include "ui/shell/StaticTools.h"

void KSMgrDRInfoViewController::buildRows() {
    distLabel = addRow("KSMgrDRInfoDistance", "KSRecordsUnitKm");
    // No time is known yet, so the unit starts as the one for zero seconds; fillData sets it anew.
    timeMiniteLabel = addRow("KSMgrDRInfoTime", timeUnitKey(0), &timeUnitLabel);
    driveGasUseLabel = addRow("KSMgrDRInfoDriveFuel", "KSRecordsUnitLitre", &driveGasUseUnitLabel);
    idleGasUseLabel = addRow("KSMgrDRInfoIdleFuel", "KSRecordsUnitLitre", &idleGasUseUnitLabel);
    driveGasSpendLabel = addRow("KSMgrDRInfoDriveSpend", "KSRecordsUnitMoney", &driveGasSpendUnitLabel);
    idleGasSpendLabel = addRow("KSMgrDRInfoIdleSpend", "KSRecordsUnitMoney", &idleGasSpendUnitLabel);
}

void KSMgrDRInfoViewController::fillData() {
    drInfo.clear();
    const bool readOk = readFigures(&drInfo, selectedVehicle());
    // An update can come before the rows are built; drInfo is then fresh, but there is no label to
    // write to.
    if (!distLabel) return;
    showRead(readOk);
    distLabel->setText(distanceText(drInfo.driveDistance));
    const int seconds = drInfo.driveTime + drInfo.idlingTime;
    timeMiniteLabel->setText(timeText(seconds));
    // The unit may depend on the length, so it is chosen from the same seconds as the text.
    if (timeUnitLabel) timeUnitLabel->setText(StaticTools::getUILocalString(timeUnitKey(seconds)));
    showFuel(*driveGasUseLabel, driveGasUseUnitLabel.get(), figureText(drInfo.driveFuel));
    showFuel(*idleGasUseLabel, idleGasUseUnitLabel.get(), figureText(drInfo.idlingFuel));
    showCost(*driveGasSpendLabel, driveGasSpendUnitLabel.get(), drInfo.driveFuelSpend, figureText(drInfo.driveFuelSpend));
    showCost(*idleGasSpendLabel, idleGasSpendUnitLabel.get(), drInfo.idlingFuelSpend,
             figureText(drInfo.idlingFuelSpend));
    beginDateLabel->setText(beginText(drInfo.beginTime));
}
