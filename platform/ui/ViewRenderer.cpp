/*
 * Paints a view tree by mutual recursion: render places a view in its superview's coordinates and
 * applies its alpha, drawContent paints it and calls render for the subviews. Each save is paired
 * with a restore, so siblings start from the same canvas state.
 */
#include "platform/ui/ViewRenderer.h"

namespace ui {

void ViewRenderer::render(View& v, Canvas& c) {
    if (v.hidden() || v.alpha() <= 0.001) return;
    c.save();
    c.translate(v.frame().x(), v.frame().y());
    const bool layer = v.alpha() < 0.999;
    if (layer) c.beginLayer(v.alpha());
    drawContent(v, c);
    if (layer) c.endLayer();
    c.restore();
}

void ViewRenderer::drawContent(View& v, Canvas& c) {
    const Rect local(0, 0, v.bounds().width(), v.bounds().height());
    const double radius = v.cornerRadius();
    c.save();
    if (v.clipsToBounds()) {
        c.beginPath();
        c.addRoundedRect(local, radius);
        c.clipPath();
    }
    if (const auto& bg = v.backgroundColor(); bg && bg->a > 0) {
        c.setFillColor(*bg);
        c.beginPath();
        c.addRoundedRect(local, radius);
        c.fillPath();
    }
    c.save();
    // Bounds origin is the scroll offset: with bounds y at 100, a subview at y 120 lands at 20.
    c.translate(-v.bounds().x(), -v.bounds().y());
    c.save();
    v.draw(c);
    c.restore();
    // Only what shows: subviews outside a clipping view are skipped.
    const Rect visible = v.bounds();
    const auto subs = v.subviews();
    for (const auto& s : subs) {
        if (v.clipsToBounds() && !s->frame().intersects(visible)) continue;
        render(*s, c);
    }
    c.restore();
    c.restore();
    if (v.borderWidth() > 0) {
        c.save();
        c.setStrokeColor(v.borderColor());
        c.setLineWidth(v.borderWidth());
        c.beginPath();
        // The stroke is centred on its path, so half the width keeps it inside: border 2 and
        // radius 8 give inset 1, radius 7.
        const double inset = v.borderWidth() / 2;
        c.addRoundedRect(local.insetBy(inset, inset), radius > inset ? radius - inset : 0);
        c.strokePath();
        c.restore();
    }
}

}  // namespace ui
