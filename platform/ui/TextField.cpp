#include "platform/ui/TextField.h"

#include <algorithm>

#include "platform/ui/Utf8.h"

namespace ui {

namespace {
// A measure without a width limit: one line as long as the text is.
constexpr double kUnlimited = 1e7;
}  // namespace

TextField::TextField(const Rect& frame) : Control(frame) { m_style.font = Font::system(15); }

void TextField::setText(std::optional<std::string> t) {
    m_text = std::move(t);
    setNeedsDisplay();
}

void TextField::setPlaceholder(const std::string& p) {
    m_placeholder = p;
    setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool on) {
    m_secure = on;
    setNeedsDisplay();
}

void TextField::setFont(const Font& f) {
    m_style.font = f;
    setNeedsDisplay();
}

void TextField::setTextColor(const Color& c) {
    m_style.color = c;
    setNeedsDisplay();
}

void TextField::setAlignment(TextAlignment a) {
    m_style.alignment = a;
    setNeedsDisplay();
}

void TextField::setBordered(bool on) {
    m_bordered = on;
    setNeedsDisplay();
}

std::string TextField::displayText() const {
    if (!m_text) return {};
    if (!m_secure) return *m_text;
    std::string dots;
    for (size_t i = Utf8::length(*m_text); i > 0; --i) dots += "\u2022";
    return dots;
}

void TextField::insertText(const std::string& text) {
    std::string t = m_text.value_or(std::string());
    bool changed = false;
    bool cut = false;
    // Typed text up to a return, taken as far as the limit leaves room: a
    // character that does not fit whole ends it, so nothing is half taken.
    auto take = [&](const std::string& run) {
        const size_t used = Utf8::utf16Length(t);
        const std::string fits =
            !m_maxLength ? run : used >= m_maxLength ? std::string() : Utf8::prefixUtf16(run, m_maxLength - used);
        cut = cut || fits.size() < run.size();
        if (fits.empty()) return;
        t += fits;
        changed = true;
    };
    std::string run;
    for (char ch : text) {
        if (ch == '\n' || ch == '\r') {
            take(run);
            run.clear();
            if (changed) {
                m_text = t;
                setNeedsDisplay();
                sendActions(ControlEvent::EditingChanged);
            }
            changed = false;
            m_onReturn();
            continue;
        }
        run += ch;
    }
    take(run);
    if (t != m_text.value_or(std::string()) || !m_text) {
        m_text = t;
        setNeedsDisplay();
        if (changed) sendActions(ControlEvent::EditingChanged);
    }
    if (cut) m_onLimit();
}

void TextField::deleteBackward() {
    if (!m_text || m_text->empty()) return;
    Utf8::popBack(*m_text);
    setNeedsDisplay();
    sendActions(ControlEvent::EditingChanged);
}

void TextField::didBecomeFirstResponder() {
    setNeedsDisplay();
    sendActions(ControlEvent::EditingDidBegin);
}

void TextField::didResignFirstResponder() {
    setNeedsDisplay();
    sendActions(ControlEvent::EditingDidEnd);
}

void TextField::touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) {
    // A finger that dragged the form is no tap on the field.
    const bool tapped = tracking();
    Control::touchesEnded(touches, event);
    if (!tapped) return;
    for (const auto& t : touches)
        if (pointInside(t.locationIn(*this))) becomeFirstResponder();
}

void TextField::draw(Canvas& c) {
    const Rect b = bounds();
    if (m_bordered) {
        c.setStrokeColor(Color::gray(0.8));
        c.setLineWidth(1);
        c.beginPath();
        c.addRoundedRect(b.insetBy(0.5, 0.5), 5);
        c.strokePath();
    }
    const Rect inner = b.insetBy(m_bordered ? 8 : 0, 0);
    const std::string shown = displayText();
    TextStyle s = m_style;
    std::string draw = shown;
    if (shown.empty()) {
        draw = m_placeholder;
        s.color = Color::gray(0.7);
    }
    const Size m = c.measureText(draw.empty() ? "M" : draw, {inner.width(), inner.height()}, s);
    const double y = inner.y() + (inner.height() - m.height) / 2;
    if (!isFirstResponder()) {
        // At rest a text too long for the field shows its start and an ellipsis.
        if (!draw.empty()) c.drawText(draw, Rect(inner.x(), y, inner.width(), m.height), s);
        return;
    }
    // Being edited, the text scrolls so that the caret at its end and the
    // text before it show; the start slides out on the left.
    constexpr double kCaretRoom = 3;
    const double full = shown.empty() ? 0 : c.measureText(shown, {kUnlimited, kUnlimited}, s).width;
    double caretX = inner.x() + full + 1;
    if (full > inner.width() - kCaretRoom) {
        TextStyle whole = s;
        whole.alignment = TextAlignment::Left;
        const double right = inner.maxX() - kCaretRoom;
        c.save();
        c.clipRect(inner);
        c.drawText(shown, Rect(right - full, y, full + 1, m.height), whole);
        c.restore();
        caretX = right + 1;
    } else {
        if (!draw.empty()) c.drawText(draw, Rect(inner.x(), y, inner.width(), m.height), s);
        // The caret follows the end of the text, wherever the alignment puts it.
        if (s.alignment == TextAlignment::Right) caretX = std::min(inner.maxX() - 2, inner.maxX() + 1);
        else if (s.alignment == TextAlignment::Center) caretX = inner.x() + (inner.width() + full) / 2 + 1;
    }
    c.setFillColor(Color::accent());
    c.fillRect(Rect(caretX, y, 2, m.height));
}

}  // namespace ui
