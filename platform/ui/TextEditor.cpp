/*
 * Editing works on two byte indexes, caret and anchor, with the selection lying between them in
 * either order. The text is the caller's and may have changed since the last call, so edits and
 * moves first pull both indexes back onto it. An edit then changes the text in place and leaves
 * the indexes together where the next character goes. keyDown turns keys into these same
 * operations and tells the caller what came of them.
 */
#include "platform/ui/TextEditor.h"

#include "platform/ui/Clipboard.h"
#include "platform/ui/Utf8.h"

namespace ui {

namespace {
// The start of the character the index falls in (an index past the end: the end).
size_t onCharacter(const std::string& text, size_t i) {
    // This return also keeps the loop from reading past the end. In "aé" (bytes 61 C3 A9) index 2
    // is on a continuation byte and steps back to 1.
    if (i >= text.size()) return text.size();
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    return i;
}
}  // namespace

std::string TextEditor::selected(const std::string& text) const {
    // Being const, this rounds copies of the ends and leaves the stored indexes as they are.
    const size_t a = onCharacter(text, selectionStart()), b = onCharacter(text, selectionEnd());
    return b > a ? text.substr(a, b - a) : std::string();
}

void TextEditor::clamp(const std::string& text) {
    m_caret = onCharacter(text, m_caret);
    m_anchor = onCharacter(text, m_anchor);
}

void TextEditor::reset(const std::string& text) { m_caret = m_anchor = text.size(); }

void TextEditor::setCaret(const std::string& text, size_t at, bool extend) {
    m_caret = onCharacter(text, at);
    if (!extend) m_anchor = m_caret;
    // When extending, the anchor was not touched above and may lie beyond a text that has since
    // become shorter.
    clamp(text);
}

void TextEditor::selectAll(const std::string& text) {
    m_anchor = 0;
    m_caret = text.size();
}

bool TextEditor::eraseSelection(std::string& text) {
    // Must come before the test: clamping can bring both indexes to one place, and then no
    // selection is left.
    clamp(text);
    if (!hasSelection()) return false;
    const size_t a = selectionStart();
    text.erase(a, selectionEnd() - a);
    m_caret = m_anchor = a;
    return true;
}

bool TextEditor::insert(std::string& text, const std::string& typed, size_t maxUnits) {
    clamp(text);
    const size_t a = selectionStart(), b = selectionEnd();
    std::string fits = typed;
    // With a limit of 5, "hello" with "ell" selected uses 5 - 3 = 2 units, so "abcd" is cut to
    // "abc" and the text becomes "habco", the caret at 4.
    if (maxUnits) {
        // The room the limit leaves once the selection is gone.
        const size_t used = Utf8::utf16Length(text) - Utf8::utf16Length(text.substr(a, b - a));
        // The comparison guards the unsigned subtraction: a text set by code may already be longer
        // than the limit.
        fits = used >= maxUnits ? std::string() : Utf8::prefixUtf16(typed, maxUnits - used);
    }
    // Set before the early return, so that leftOut() also answers for an insert that took nothing.
    m_leftOut = fits.size() < typed.size();
    if (fits.empty()) return false;
    text.replace(a, b - a, fits);
    m_caret = m_anchor = a + fits.size();
    return true;
}

bool TextEditor::deleteBackward(std::string& text) {
    if (eraseSelection(text)) return true;
    if (m_caret == 0) return false;
    const size_t from = Utf8::previous(text, m_caret);
    text.erase(from, m_caret - from);
    m_caret = m_anchor = from;
    return true;
}

bool TextEditor::deleteForward(std::string& text) {
    if (eraseSelection(text)) return true;
    if (m_caret >= text.size()) return false;
    const size_t to = Utf8::next(text, m_caret);
    // The caret stays put, since what goes lies after it.
    text.erase(m_caret, to - m_caret);
    return true;
}

bool TextEditor::move(const std::string& text, Key key, bool extend, bool lines) {
    clamp(text);
    size_t to = m_caret;
    switch (key) {
        case Key::Left:
            // A selection left without Shift: the caret at its start.
            to = hasSelection() && !extend ? selectionStart() : Utf8::previous(text, m_caret);
            break;
        case Key::Right: to = hasSelection() && !extend ? selectionEnd() : Utf8::next(text, m_caret); break;
        case Key::Home:
            to = 0;
            // In "ab\ncd" the caret at 5 finds the break at 2 and goes to 3. At 0 there is nothing
            // before it, and m_caret - 1 would wrap round and search the whole text.
            if (lines && m_caret > 0) {
                const size_t nl = text.rfind('\n', m_caret - 1);
                to = nl == std::string::npos ? 0 : nl + 1;
            }
            break;
        case Key::End:
            to = text.size();
            if (lines) {
                const size_t nl = text.find('\n', m_caret);
                to = nl == std::string::npos ? text.size() : nl;
            }
            break;
        default: return false;
    }
    m_caret = to;
    if (!extend) m_anchor = m_caret;
    return true;
}

TextEditor::KeyResult TextEditor::keyDown(std::string& text, Key key, unsigned mods, bool lines, bool copyable,
                                          size_t maxUnits,
                                          const std::function<std::string(const std::string&)>& pasteAs) {
    const bool ctrl = (mods & ModCtrl) != 0;
    switch (key) {
        case Key::Left:
        case Key::Right:
        case Key::Home:
        case Key::End:
            move(text, key, (mods & ModShift) != 0, lines);
            return KeyResult::Moved;
        // At the text's end nothing is deleted, yet the key counts as taken.
        case Key::Delete: return deleteForward(text) ? KeyResult::Changed : KeyResult::Moved;
        case Key::A:
            if (!ctrl) return KeyResult::NotTaken;
            selectAll(text);
            return KeyResult::Moved;
        case Key::C:
        case Key::X:
            if (!ctrl) return KeyResult::NotTaken;
            if (!copyable || !hasSelection()) return KeyResult::Moved;
            // Copied before the cut below, which removes the selection.
            Clipboard::shared().setText(selected(text));
            return key == Key::X && deleteBackward(text) ? KeyResult::Changed : KeyResult::Moved;
        case Key::V:
            if (!ctrl) return KeyResult::NotTaken;
            // Moved here can also mean that nothing fitted; leftOut() tells the two apart.
            // `pasteAs` must hold a function.
            return insert(text, pasteAs(Clipboard::shared().text()), maxUnits) ? KeyResult::Changed : KeyResult::Moved;
        default: return KeyResult::NotTaken;
    }
}

}  // namespace ui
