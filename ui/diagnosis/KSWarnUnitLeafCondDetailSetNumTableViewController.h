#pragma once

#include <optional>
#include <string>

#include "platform/ui/TextField.h"
#include "ui/diagnosis/KSWarnUnitLeafCondDetailFormController.h"

// The number page of a settable leaf (integer or real item): the value in a
// field, taken into the leaf by updateDataToData.
class KSWarnUnitLeafCondDetailSetNumTableViewController : public KSWarnUnitLeafCondDetailFormController {
public:
    std::shared_ptr<ui::TextField> itemValueTextValue;
    void updateDataToUI() override;
    // nullopt when the typed value went into the leaf (a double for a real
    // item, the text's integer for an integer item); else the message (an
    // empty field's, or the one naming the item's range), leaf unchanged.
    std::optional<std::string> updateDataToData() override;

protected:
    void buildRows() override;
};
