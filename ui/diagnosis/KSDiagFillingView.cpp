/*
 * Stretches each subview over the full bounds at each layout pass.
 */
#include "ui/diagnosis/KSDiagFillingView.h"

void KSDiagFillingView::layoutSubviews() {
    ui::View::layoutSubviews();
    for (const auto& sub : subviews()) sub->setFrame(bounds());
}
