#include "ui/records/KSMgrDRInfoViewController.h"

void KSMgrDRInfoViewController::buildRows() {
    distLabel = addRow("KSMgrDRInfoDistance", "KSRecordsUnitKm");
    timeMiniteLabel = addRow("KSMgrDRInfoTime", timeUnitKey());
    driveGasUseLabel = addRow("KSMgrDRInfoDriveFuel", "KSRecordsUnitLitre");
    idleGasUseLabel = addRow("KSMgrDRInfoIdleFuel", "KSRecordsUnitLitre");
    driveGasSpendLabel = addRow("KSMgrDRInfoDriveSpend", "KSRecordsUnitMoney");
    idleGasSpendLabel = addRow("KSMgrDRInfoIdleSpend", "KSRecordsUnitMoney");
}

void KSMgrDRInfoViewController::fillData() {
    drInfo.clear();
    readFigures(&drInfo, selectedVehicle());
    if (!distLabel) return;
    distLabel->setText(distanceText(drInfo.driveDistance));
    timeMiniteLabel->setText(timeText(drInfo.driveTime + drInfo.idlingTime));
    driveGasUseLabel->setText(figureText(drInfo.driveFuel));
    idleGasUseLabel->setText(figureText(drInfo.idlingFuel));
    driveGasSpendLabel->setText(figureText(drInfo.driveFuelSpend));
    idleGasSpendLabel->setText(figureText(drInfo.idlingFuelSpend));
    beginDateLabel->setText(beginText(drInfo.beginTime));
}
