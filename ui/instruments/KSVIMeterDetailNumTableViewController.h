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

    // The largest scale factor a meter of an item of this range draws: its
    // largest reading (whole part, at least 1), so that a reading reaches 1.
    static long long maxUnitMultiple(double itemLowest, double itemHighest);
    // The most decimals that show a digit of a reading divided by the
    // factor: those the factor moves behind the point, and the item's own.
    static int maxDecimals(int unitMultiple, int itemDecimals);

protected:
    void buildRows() override;
    int graphicTypeRow() const override { return 9; }

private:
    bool isReal() const { return monitorItem && monitorItem->valueMVK != 0; }
};
