/*
 * Paints a label's text at a chosen height in its box. draw takes the place from
 * textRectForBounds, which measures with the same drawStyle that then paints, so the rectangle
 * fits what is drawn.
 */
#include "ui/shell/KSFreeLabel.h"

#include <algorithm>

KSFreeLabel::KSFreeLabel(const ui::Rect& frame, std::string text) : ui::Label(frame, std::move(text)) {}

std::shared_ptr<KSFreeLabel> KSFreeLabel::fromScene(const ui::Rect& frame) {
    auto label = std::make_shared<KSFreeLabel>(frame);
    label->m_verticalAlignment = 0;
    return label;
}

void KSFreeLabel::setVerticalAlignment(int alignment) {
    m_verticalAlignment = alignment;
    setNeedsDisplay();
}

ui::TextStyle KSFreeLabel::drawStyle() const {
    ui::TextStyle s = style();
    s.lineBreak = numberOfLines() == 1 ? ui::LineBreak::TailTruncation : ui::LineBreak::WordWrap;
    return s;
}

ui::Rect KSFreeLabel::textRectForBounds(const ui::Rect& b, ui::Canvas& canvas) const {
    const double th = std::min(b.height(), canvas.measureText(text(), {b.width(), b.height()}, drawStyle()).height);
    // The middle serves any alignment but 0 and 2: in a box 100 high at y 10, a text 20 high
    // starts at 50 (10 for 0, 90 for 2).
    double y = b.y() + (b.height() - th) / 2;
    if (m_verticalAlignment == 0) y = b.y();
    if (m_verticalAlignment == 2) y = b.y() + b.height() - th;
    return ui::Rect(b.x(), y, b.width(), th);
}

void KSFreeLabel::draw(ui::Canvas& c) {
    if (text().empty()) return;
    c.drawText(text(), textRectForBounds(bounds(), c), drawStyle());
}
