#include "ui/records/KSMgrFuelInfoViewController.h"

#include "ui/shell/StaticTools.h"

void KSMgrFuelInfoViewController::buildRows() {
    instantGasLabel = addRow("KSMgrFuelInfoInstant", "KSRecordsUnitLitrePerHour", &staticInstantGasUnitLabel);
    // The two units of the instant value share one place; one shows at a time.
    dynamicInstantGasUnitLabel = std::make_shared<ui::Label>(staticInstantGasUnitLabel->frame());
    dynamicInstantGasUnitLabel->setText(StaticTools::getUILocalString("KSRecordsUnitLitrePer100Km"));
    dynamicInstantGasUnitLabel->setTextColor(ui::Color::rgb255(100, 100, 100));
    dynamicInstantGasUnitLabel->setHidden(true);
    view()->addSubview(dynamicInstantGasUnitLabel);
    avgGasLabel = addRow("KSMgrFuelInfoAverage", "KSRecordsUnitLitrePer100Km");
    dynamicGasUseLabel = addRow("KSMgrFuelInfoDriveFuel", "KSRecordsUnitLitre");
    staticGasUseLabel = addRow("KSMgrFuelInfoIdleFuel", "KSRecordsUnitLitre");
    dynamicGasSpendLabel = addRow("KSMgrFuelInfoDriveSpend", "KSRecordsUnitMoney");
    staticGasSpendLabel = addRow("KSMgrFuelInfoIdleSpend", "KSRecordsUnitMoney");
}

void KSMgrFuelInfoViewController::fillData() {
    fuelInfo.clear();
    const bool readOk = readFigures(&fuelInfo, selectedVehicle());
    if (!instantGasLabel) return;
    showRead(readOk);
    staticInstantGasUnitLabel->setHidden(fuelInfo.gasCalcKind != 0);
    dynamicInstantGasUnitLabel->setHidden(fuelInfo.gasCalcKind == 0);
    instantGasLabel->setText(twoDecimals(fuelInfo.instantGas));
    avgGasLabel->setText(twoDecimals(fuelInfo.avgGas));
    dynamicGasUseLabel->setText(twoDecimals(fuelInfo.dynamicGasUse));
    staticGasUseLabel->setText(twoDecimals(fuelInfo.staticGasUse));
    dynamicGasSpendLabel->setText(twoDecimals(fuelInfo.dynamicGasSpend));
    staticGasSpendLabel->setText(twoDecimals(fuelInfo.staticGasSpend));
    beginDateLabel->setText(beginText(fuelInfo.beginTime));
}
