#include "platform/ui/TextView.h"

#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"

namespace ui {

TextView::TextView(const Rect& frame) : View(frame) {
    m_style.font = Font::system(15);
    m_style.lineBreak = LineBreak::WordWrap;
    setBackgroundColor(Color::white());
}

void TextView::setText(const std::string& t) {
    m_text = t;
    setNeedsDisplay();
}

void TextView::setFont(const Font& f) {
    m_style.font = f;
    setNeedsDisplay();
}

void TextView::setTextColor(const Color& c) {
    m_style.color = c;
    setNeedsDisplay();
}

double TextView::contentHeight() const {
    return TextLayout::measure(m_text, {bounds().width() - 10, 1e7}, m_style).height + 16;
}

void TextView::insertText(const std::string& t) {
    if (!m_editable || t.empty()) return;
    m_text += t;
    setNeedsDisplay();
    m_onChange();
}

void TextView::deleteBackward() {
    if (!m_editable || m_text.empty()) return;
    Utf8::popBack(m_text);
    setNeedsDisplay();
    m_onChange();
}

void TextView::touchesEnded(const std::vector<Touch>& touches, const TouchEvent&) {
    for (const auto& t : touches)
        if (pointInside(t.locationIn(*this))) becomeFirstResponder();
}

void TextView::draw(Canvas& c) {
    const Rect b = bounds();
    c.drawText(m_text, Rect(b.x() + 5, b.y() + 8, b.width() - 10, b.height() - 16), m_style);
}

}  // namespace ui
