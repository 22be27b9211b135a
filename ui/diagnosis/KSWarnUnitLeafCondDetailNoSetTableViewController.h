#pragma once

#include "ui/diagnosis/KSWarnUnitLeafCondDetailFormController.h"

// The read-only page of a leaf: item, relation and the value as text.
class KSWarnUnitLeafCondDetailNoSetTableViewController : public KSWarnUnitLeafCondDetailFormController {
public:
    std::shared_ptr<ui::Label> itemValueLabel;
    void updateDataToUI() override;

protected:
    void buildRows() override;
};
