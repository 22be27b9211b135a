/*
 * Strokes one dashed line in myColor, ending one point short of the opposite corner.
 */
#include "ui/diagnosis/KSDiagModeUnitReportSpanLineView.h"

void KSDiagModeUnitReportSpanLineView::draw(ui::Canvas& c) {
    const ui::Rect f = frame();
    c.setStrokeColor(myColor);
    c.setLineWidth(f.height());
    c.setLineDash(0, {10, 2});
    c.strokeLine({0, 0}, {f.width() - 1, f.height() - 1});
}
