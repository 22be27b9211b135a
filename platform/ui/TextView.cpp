#include "platform/ui/TextView.h"

#include <algorithm>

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
    std::string fits = t;
    if (m_maxLength) {
        const size_t used = Utf8::utf16Length(m_text);
        fits = used >= m_maxLength ? std::string() : Utf8::prefixUtf16(t, m_maxLength - used);
        if (fits.empty()) return;
    }
    m_text += fits;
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

void TextView::didBecomeFirstResponder() { setNeedsDisplay(); }

void TextView::didResignFirstResponder() { setNeedsDisplay(); }

void TextView::draw(Canvas& c) {
    const Rect b = bounds();
    const Rect box(b.x() + 5, b.y() + 8, b.width() - 10, b.height() - 16);
    if (!isFirstResponder()) {
        c.drawText(m_text, box, m_style);
        return;
    }
    // Being edited, the text scrolls up so that the line with the caret (at
    // its end) shows at the bottom of the box once it no longer fits.
    const Rect caret = TextLayout::caretAtEnd(m_text, box.width(), m_style);
    const double scrolled = std::max(0.0, caret.maxY() - box.height());
    c.save();
    c.clipRect(box);
    c.drawText(m_text, Rect(box.x(), box.y() - scrolled, box.width(), box.height() + scrolled), m_style);
    c.setFillColor(Color::accent());
    c.fillRect(Rect(box.x() + std::min(caret.x(), box.width() - 2), box.y() - scrolled + caret.y(), 2, caret.height()));
    c.restore();
}

}  // namespace ui
