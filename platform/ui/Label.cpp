/*
 * Shows a text with one style for the whole label. The setters store and ask for a redraw, while
 * the line break is worked out from the line count at each use, so drawing and sizeThatFits() go
 * by the same rule.
 */
#include "platform/ui/Label.h"

#include "platform/ui/TextLayout.h"

namespace ui {

Label::Label(const Rect& frame, std::string text) : View(frame), m_text(std::move(text)) {
    m_style.font = Font::system(17);
    setUserInteractionEnabled(false);
}

void Label::setText(const std::string& t) {
    if (t == m_text) return;
    m_text = t;
    setNeedsDisplay();
}

void Label::setFont(const Font& f) {
    m_style.font = f;
    setNeedsDisplay();
}

void Label::setTextColor(const Color& c) {
    m_style.color = c;
    setNeedsDisplay();
}

void Label::setAlignment(TextAlignment a) {
    m_style.alignment = a;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int n) {
    // A negative count is kept as 0, which wraps.
    m_lines = n < 0 ? 0 : n;
    setNeedsDisplay();
}

TextStyle Label::effectiveStyle() const {
    TextStyle s = m_style;
    // Any count but 1 wraps; the number itself sets no limit on the lines here.
    s.lineBreak = m_lines == 1 ? LineBreak::TailTruncation : LineBreak::WordWrap;
    return s;
}

void Label::draw(Canvas& c) {
    if (m_text.empty()) return;
    const Rect b = bounds();
    const TextStyle s = TextLayout::fitted(m_text, {b.width(), b.height()}, effectiveStyle());
    const Size measured = c.measureText(m_text, {b.width(), b.height()}, s);
    // A text 20 high in bounds 40 high starts 10 down.
    const double y = b.y() + (b.height() - measured.height) / 2;
    c.drawText(m_text, Rect(b.x(), y, b.width(), measured.height), s);
}

Size Label::sizeThatFits(Size limit) const { return TextLayout::measure(m_text, limit, effectiveStyle()); }

}  // namespace ui
