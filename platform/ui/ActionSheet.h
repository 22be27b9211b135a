#pragma once

#include "platform/ui/AlertView.h"

namespace ui {

// Choices stacked along the bottom of the screen; answered like an alert,
// by the index of the button (in the order given).
class ActionSheet : public AlertView {
public:
    ActionSheet(std::string title, std::vector<std::string> buttons) : AlertView(std::move(title), "", std::move(buttons)) {
        setSheetStyle(true);
    }
};

}  // namespace ui
