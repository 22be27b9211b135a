#pragma once

#include <memory>

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "ui/instruments/KSVIMeterDetailBaseTableViewController.h"

// The settings of a meter of a number-valued item: title and unit text beside
// the item's own, the range beside the item's, scale count, unit multiple,
// decimals beside the item's, the curve's seconds and divisions, the graphic
// type (row 9) and the five shown flags.
class KSVIMeterDetailNumTableViewController : public KSVIMeterDetailBaseTableViewController {
public:
    std::shared_ptr<ui::TextField> titleTextField, unitTextField, minValueTextField, maxValueTextField,
        mainScaleCntTextField, unitMulCntTextField, holdXiaoshuCntTextField, dynaMeterSecondXTextField,
        dynaMeterScaleCntXTextField;
    std::shared_ptr<ui::Label> baseTitleLabel, baseUnitLabel, baseMinValueLabel, baseMaxValueLabel,
        baseHoldXioshuCntLabel;

    // Read once, on the first updateDataToUI.
    std::shared_ptr<DEZUVMonitorItem> monitorItem;
    std::shared_ptr<DEZUVMonitorValue> baseMinValue, baseMaxValue;
    int baseXiaoshuBitCnt = 0;

    void updateDataToUI() override;
    std::optional<std::string> updateDataToLogic() override;

protected:
    void buildRows() override;
    int graphicTypeRow() const override { return 9; }

private:
    bool isReal() const { return monitorItem && monitorItem->valueMVK != 0; }
};
