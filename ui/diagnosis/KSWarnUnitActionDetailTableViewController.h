#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/facade/DEZUVWarnAction.h"
#include "platform/ui/Label.h"
#include "ui/account/KSFormTableController.h"

// The read-only form of the action detail: kind, reminder text, relation.
class KSWarnUnitActionDetailTableViewController : public KSFormTableController {
public:
    std::shared_ptr<DEZUVWarnAction> warnAction;
    std::shared_ptr<ui::Label> warnKindLabel;
    std::shared_ptr<ui::Label> tishiContentLabel;
    std::shared_ptr<ui::Label> condRelLabel;

    void updateDataToUI();
    std::optional<std::string> updateDataToData() override { return std::nullopt; }

protected:
    void buildRows() override;
    // "Conditions" is longer than the default title column leaves it.
    bool titlesTakeTheirRoom() const override { return true; }
};
