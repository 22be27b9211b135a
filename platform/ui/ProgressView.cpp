/*
 * Draws a thin level bar: a grey track, then the tinted share of it from the left.
 */
#include "platform/ui/ProgressView.h"

#include <algorithm>
#include <cmath>

namespace ui {

ProgressView::ProgressView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

void ProgressView::setProgress(double p) {
    if (!std::isfinite(p)) return;
    m_progress = std::clamp(p, 0.0, 1.0);
    setNeedsDisplay();
}

void ProgressView::draw(Canvas& c) {
    const Rect b = bounds();
    const double h = std::min(b.height(), 2.0);
    // At most 2 points high and centred: bounds 10 high give a track from y 4 to 6.
    const Rect track(b.x(), b.midY() - h / 2, b.width(), h);
    c.setFillColor(Color::gray(0.85));
    c.fillRect(track);
    c.setFillColor(m_tint);
    c.fillRect(Rect(track.x(), track.y(), track.width() * m_progress, h));
}

}  // namespace ui
