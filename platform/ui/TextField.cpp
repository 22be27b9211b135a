#include "platform/ui/TextField.h"

#include <algorithm>

#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"

namespace ui {

namespace {
// A measure without a width limit: one line as long as the text is.
constexpr double kUnlimited = 1e7;
// Room kept right of the caret when the text slides left.
constexpr double kCaretRoom = 3;
// The bullet secure entry shows for each character.
const std::string kBullet = "\u2022";

// Text pasted into one line: its line breaks and tabs become spaces.
std::string oneLine(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
        out += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
    }
    return out;
}
}  // namespace

TextField::TextField(const Rect& frame) : Control(frame) { m_style.font = Font::system(15); }

void TextField::setText(std::optional<std::string> t) {
    m_text = std::move(t);
    m_edit.reset(textOrEmpty());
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
    for (size_t i = Utf8::length(*m_text); i > 0; --i) dots += kBullet;
    return dots;
}

bool TextField::overRoom() const { return m_room != 0 && Utf8::utf16Length(textOrEmpty()) > m_room; }

void TextField::replaceText(const std::string& t) {
    const bool wasOver = overRoom();
    m_text = t;
    setNeedsDisplay();
    sendActions(ControlEvent::EditingChanged);
    if (!wasOver && overRoom()) m_onLimit();
}

void TextField::insertText(const std::string& text) {
    std::string t = textOrEmpty();
    bool changed = false;
    bool cut = false;
    // Typed text up to a return goes in at the caret, as far as the limit
    // leaves room: a character that does not fit whole ends it, so nothing
    // is half taken.
    std::string run;
    for (char ch : text) {
        if (ch != '\n' && ch != '\r') {
            run += ch;
            continue;
        }
        if (m_edit.insert(t, run, m_maxLength)) changed = true;
        cut = cut || m_edit.leftOut();
        run.clear();
        if (changed) replaceText(t);
        changed = false;
        m_onReturn();
        t = textOrEmpty();
    }
    if (m_edit.insert(t, run, m_maxLength)) changed = true;
    cut = cut || m_edit.leftOut();
    if (changed) {
        replaceText(t);
    } else if (!m_text) {
        // Typed into, the field is filled in, if only with nothing.
        m_text = t;
        setNeedsDisplay();
    }
    if (cut) m_onLimit();
}

void TextField::deleteBackward() {
    if (!m_text) return;
    std::string t = *m_text;
    if (m_edit.deleteBackward(t)) replaceText(t);
}

bool TextField::keyDown(Key key, unsigned mods) {
    if (!isFirstResponder()) return false;
    std::string t = textOrEmpty();
    // A password is not handed to other programs.
    const auto done = m_edit.keyDown(t, key, mods, false, !m_secure, m_maxLength, oneLine);
    if (done == TextEditor::KeyResult::NotTaken) return false;
    const bool paste = key == Key::V;
    if (paste && !m_text) m_text = std::string();
    if (done == TextEditor::KeyResult::Changed) {
        replaceText(t);
    } else {
        setNeedsDisplay();
    }
    if (paste && m_edit.leftOut()) m_onLimit();
    return true;
}

void TextField::selectAll() {
    m_edit.selectAll(textOrEmpty());
    setNeedsDisplay();
}

void TextField::didBecomeFirstResponder() {
    // The caret at the end, the text from its start: a click puts it elsewhere.
    m_edit.reset(textOrEmpty());
    m_scrollX = 0;
    setNeedsDisplay();
    sendActions(ControlEvent::EditingDidBegin);
}

void TextField::didResignFirstResponder() {
    setNeedsDisplay();
    sendActions(ControlEvent::EditingDidEnd);
}

double TextField::textOriginX(double full, bool editing) const {
    const Rect inner = bounds().insetBy(m_bordered ? 8 : 0, 0);
    // Too long for the field: edited it slides to show the caret, at rest
    // it shows its start.
    if (full > inner.width() - (editing ? kCaretRoom : 0)) return inner.x() - (editing ? m_scrollX : 0);
    switch (m_style.alignment) {
        case TextAlignment::Right: return inner.maxX() - full;
        case TextAlignment::Center: return inner.x() + (inner.width() - full) / 2;
        default: return inner.x();
    }
}

void TextField::touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) {
    // A finger that dragged the form is no tap on the field.
    const bool tapped = tracking();
    Control::touchesEnded(touches, event);
    if (!tapped) return;
    for (const auto& t : touches) {
        const Point p = t.locationIn(*this);
        if (!pointInside(p)) continue;
        const bool editing = isFirstResponder();
        const std::string shown = displayText();
        TextStyle left = m_style;
        left.alignment = TextAlignment::Left;
        const double full = shown.empty() ? 0 : TextLayout::measure(shown, {kUnlimited, kUnlimited}, left).width;
        // Where the click fell in the text as it is drawn now.
        const double x0 = textOriginX(full, editing);
        size_t at = TextLayout::indexAt(shown, {p.x - x0, 1}, kUnlimited, left);
        if (m_secure) at = Utf8::prefix(textOrEmpty(), at / kBullet.size()).size();
        if (!editing) becomeFirstResponder();
        if (isFirstResponder()) {
            m_edit.setCaret(textOrEmpty(), at);
            setNeedsDisplay();
        }
    }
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
    // Being edited, the text slides so that the caret and the text before
    // it show; the start slides out on the left.
    TextStyle whole = s;
    whole.alignment = TextAlignment::Left;
    const double full = shown.empty() ? 0 : c.measureText(shown, {kUnlimited, kUnlimited}, s).width;
    // The caret and the selection in the drawn text (bullets for secure entry).
    auto shownIndex = [&](size_t byte) {
        const std::string t = textOrEmpty();
        return m_secure ? Utf8::length(t.substr(0, std::min(byte, t.size()))) * kBullet.size() : byte;
    };
    auto offsetOf = [&](size_t byte) {
        return shown.empty() ? 0.0 : TextLayout::caretAt(shown, shownIndex(byte), kUnlimited, whole).x();
    };
    const double caretAt = offsetOf(m_edit.caret());
    const bool overflows = full > inner.width() - kCaretRoom;
    if (overflows) {
        const double room = inner.width() - kCaretRoom;
        if (caretAt - m_scrollX > room) m_scrollX = caretAt - room;
        if (caretAt - m_scrollX < 0) m_scrollX = caretAt;
        m_scrollX = std::clamp(m_scrollX, 0.0, full - room);
    } else {
        m_scrollX = 0;
    }
    const double x0 = textOriginX(full, true);
    if (m_edit.hasSelection()) {
        const double a = x0 + offsetOf(m_edit.selectionStart()), e = x0 + offsetOf(m_edit.selectionEnd());
        c.save();
        c.clipRect(inner);
        c.setFillColor(Color::rgb255(179, 215, 255));
        c.fillRect(Rect(a, y, e - a, m.height));
        c.restore();
    }
    double caretX = x0 + caretAt + 1;
    if (overflows) {
        c.save();
        c.clipRect(inner);
        c.drawText(shown, Rect(x0, y, full + 1, m.height), whole);
        c.restore();
    } else {
        if (!draw.empty()) c.drawText(draw, Rect(inner.x(), y, inner.width(), m.height), s);
        // The caret after the text's end stays inside a right-aligned field.
        if (s.alignment == TextAlignment::Right) caretX = std::min(caretX, inner.maxX() - 2);
    }
    c.setFillColor(Color::accent());
    c.fillRect(Rect(caretX, y, 2, m.height));
}

}  // namespace ui
