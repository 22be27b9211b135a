#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

// The dashed separator under a report box's title: 10 points drawn, 2
// skipped, as thick as the view is high.
class KSDiagModeUnitReportSpanLineView : public ui::View {
public:
    using ui::View::View;
    ui::Color myColor = ui::Color::gray(0.5);

    void draw(ui::Canvas& c) override;
};
