/*
 * Shows word-wrapped text and, when it is editable, edits it through a TextEditor that works on
 * m_text and keeps the caret and the selection as byte indexes into it. Typing, deleting and keys
 * go to the editor, and an edit that altered the text ends in changed(), which asks for a redraw
 * and then runs the change action. Drawing and clicks lay the text out at the same width and shift
 * it by the same amount, so a click lands on the character seen under it.
 */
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

// The editor is reset because its caret and selection were indexes into the old text. The change
// action does not run for text set here.
void TextView::setText(const std::string& t) {
    m_text = t;
    m_edit.reset(m_text);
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

// The 10 and 16 are the margins textBox() takes off (5 at each side, 8 above and below) and must
// change with them: text measured 18 high needs a view 34 high.
double TextView::contentHeight() const {
    return TextLayout::measure(m_text, {bounds().width() - 10, 1e7}, m_style).height + 16;
}

bool TextView::overRoom() const { return m_room != 0 && Utf8::utf16Length(m_text) > m_room; }

void TextView::changed() {
    setNeedsDisplay();
    m_onChange();
}

void TextView::insertText(const std::string& t) {
    if (!m_editable || t.empty()) return;
    if (m_edit.insert(m_text, t, m_maxLength)) changed();
}

void TextView::deleteBackward() {
    if (!m_editable) return;
    if (m_edit.deleteBackward(m_text)) changed();
}

bool TextView::keyDown(Key key, unsigned mods) {
    if (!m_editable || !isFirstResponder()) return false;
    // Line breaks of any desktop become ours.
    const auto ourLines = [](const std::string& s) {
        std::string pasted;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\r') {
                // Of "\r\n" only the '\r' is dropped here, and the next round copies the '\n'; a
                // '\r' alone becomes '\n'. So "a\r\nb\rc" comes out as "a\nb\nc".
                if (i + 1 < s.size() && s[i + 1] == '\n') continue;
                pasted += '\n';
            } else {
                pasted += s[i];
            }
        }
        return pasted;
    };
    switch (m_edit.keyDown(m_text, key, mods, true, true, m_maxLength, ourLines)) {
        case TextEditor::KeyResult::NotTaken: return false;
        case TextEditor::KeyResult::Changed: changed(); return true;
        case TextEditor::KeyResult::Moved: setNeedsDisplay(); return true;
    }
    return true;
}

Rect TextView::textBox() const {
    const Rect b = bounds();
    return Rect(b.x() + 5, b.y() + 8, b.width() - 10, b.height() - 16);
}

// No scroll position is stored; it follows from the caret each time. In a box 100 high, a caret
// ending at 126 scrolls the text up by 26, and one ending at 80 leaves it at 0.
double TextView::scrolledFor(const Rect& caret, const Rect& box) const {
    // Once the text no longer fits, it scrolls up so that the caret's line
    // shows at the bottom of the box.
    return std::max(0.0, caret.maxY() - box.height());
}

void TextView::touchesEnded(const std::vector<Touch>& touches, const TouchEvent&) {
    for (const auto& t : touches) {
        const Point p = t.locationIn(*this);
        if (!pointInside(p)) continue;
        const bool editing = isFirstResponder();
        const Rect box = textBox();
        // Found before the focus changes, because the click was aimed at the text as drawn until
        // now: scrolled to the caret with focus, unscrolled without.
        const double scrolled =
            editing ? scrolledFor(TextLayout::caretAt(m_text, m_edit.caret(), box.width(), m_style), box) : 0;
        const size_t at = TextLayout::indexAt(m_text, {p.x - box.x(), p.y - box.y() + scrolled}, box.width(), m_style);
        // Focus comes before the caret: didBecomeFirstResponder() resets the editor, which would
        // lose a caret set earlier. Focus is then checked again, since a view that is not editable
        // is refused it.
        if (!editing) becomeFirstResponder();
        if (isFirstResponder()) {
            m_edit.setCaret(m_text, at);
            setNeedsDisplay();
        }
    }
}

void TextView::didBecomeFirstResponder() {
    m_edit.reset(m_text);
    setNeedsDisplay();
}

void TextView::didResignFirstResponder() { setNeedsDisplay(); }

void TextView::draw(Canvas& c) {
    const Rect box = textBox();
    if (!isFirstResponder()) {
        c.drawText(m_text, box, m_style);
        return;
    }
    const Rect caret = TextLayout::caretAt(m_text, m_edit.caret(), box.width(), m_style);
    const double scrolled = scrolledFor(caret, box);
    c.save();
    c.clipRect(box);
    if (m_edit.hasSelection()) {
        // The selection line by line: from its start to the end of each line, to its end on the last.
        const Rect a = TextLayout::caretAt(m_text, m_edit.selectionStart(), box.width(), m_style);
        const Rect e = TextLayout::caretAt(m_text, m_edit.selectionEnd(), box.width(), m_style);
        c.setFillColor(Color::rgb255(179, 215, 255));
        const double top = box.y() - scrolled;
        if (a.y() == e.y()) {
            c.fillRect(Rect(box.x() + a.x(), top + a.y(), e.x() - a.x(), a.height()));
        } else {
            c.fillRect(Rect(box.x() + a.x(), top + a.y(), box.width() - a.x(), a.height()));
            if (e.y() > a.maxY()) c.fillRect(Rect(box.x(), top + a.maxY(), box.width(), e.y() - a.maxY()));
            c.fillRect(Rect(box.x(), top + e.y(), e.x(), e.height()));
        }
    }
    // The rectangle starts higher by the scrolled amount and is taller by the same, so its bottom
    // stays at the box's bottom.
    c.drawText(m_text, Rect(box.x(), box.y() - scrolled, box.width(), box.height() + scrolled), m_style);
    c.setFillColor(Color::accent());
    // Keeps the two-point caret inside the clip: in a box 200 wide, a caret at x 200 is drawn at
    // 198.
    c.fillRect(Rect(box.x() + std::min(caret.x(), box.width() - 2), box.y() - scrolled + caret.y(), 2, caret.height()));
    c.restore();
}

}  // namespace ui
