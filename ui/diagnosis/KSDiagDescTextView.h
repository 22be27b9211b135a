#pragma once

#include <functional>

#include "platform/ui/TextView.h"

// A text view that says when its editing begins and ends, so that a form can
// show the button that ends it only meanwhile.
class KSDiagDescTextView : public ui::TextView {
public:
    using ui::TextView::TextView;
    std::function<void(bool editing)> onEditingChanged;

    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
};
