#pragma once

#include <memory>

#include "platform/ui/TableViewCell.h"
#include "ui/diagnosis/KSWarnUnitLeafCondDetailFormController.h"

class KSWarnUnitLeafCondDetailViewController;

// The enumeration page of a settable leaf: the value's row (row 0) opens
// the detail's menu of the enumeration's values.
class KSWarnUnitLeafCondDetailSetEnumTableViewController : public KSWarnUnitLeafCondDetailFormController {
public:
    std::weak_ptr<KSWarnUnitLeafCondDetailViewController> parentController;
    std::shared_ptr<ui::Label> itemValueLabel;
    std::shared_ptr<ui::TableViewCell> satisfyValueSelCell;

    void updateDataToUI() override;
    void didSelectRow(int row) override;

protected:
    void buildRows() override;
};
