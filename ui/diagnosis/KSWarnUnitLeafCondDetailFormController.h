#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVWarnLeafCond.h"
#include "platform/ui/Label.h"
#include "ui/account/KSFormTableController.h"

// What the three pages of the leaf detail share: the leaf shown, the item's
// title, the relation's text and the value's caption with the item's unit.
class KSWarnUnitLeafCondDetailFormController : public KSFormTableController {
public:
    std::shared_ptr<DEZUVWarnLeafCond> leafCond;
    std::shared_ptr<ui::Label> itemTitleLabel;
    std::shared_ptr<ui::Label> condRelLabel;
    std::shared_ptr<ui::Label> itemValueTitleLabel;

    void setLeafCond(const std::shared_ptr<DEZUVWarnLeafCond>& leaf) { leafCond = leaf; }
    virtual void updateDataToUI() = 0;
    std::optional<std::string> updateDataToData() override { return std::nullopt; }

protected:
    // The item and relation rows.
    void addItemRows();
    // A value row: the caption label (itemValueTitleLabel) and its value
    // label, or no value label when the row holds a field.
    std::shared_ptr<ui::Label> addValueRow(bool withLabel);
    // Fills title, relation (only 1 to 5 when numbersOnly; another relation
    // leaves the label as it was) and caption; answers the leaf's item.
    DEZUVMonitorItem fillCommon(bool numbersOnly);
};
