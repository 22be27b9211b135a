#pragma once

#include "platform/ui/View.h"

// The view of a page inside a tab: its subviews follow its size.
class KSDiagFillingView : public ui::View {
public:
    using ui::View::View;
    void layoutSubviews() override;
};
