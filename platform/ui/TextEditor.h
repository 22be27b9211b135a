#pragma once

#include <functional>
#include <string>

#include "platform/ui/Key.h"

namespace ui {

// A caret and a selection in a UTF-8 text, and what the keys do there: they
// move and cut by whole characters (code points), and what is typed or
// pasted replaces the selection as far as a limit in UTF-16 units leaves
// room, never taking half a character. The text itself is the field's; it
// is handed in with each call.
class TextEditor {
public:
    // Byte indexes into the text, on a character's start (or its end).
    size_t caret() const { return m_caret; }
    size_t anchor() const { return m_anchor; }
    bool hasSelection() const { return m_caret != m_anchor; }
    size_t selectionStart() const { return m_caret < m_anchor ? m_caret : m_anchor; }
    size_t selectionEnd() const { return m_caret < m_anchor ? m_anchor : m_caret; }
    std::string selected(const std::string& text) const;

    // The text was set from outside: the caret at its end, nothing selected.
    void reset(const std::string& text);
    // The caret put at a byte index (a click), the selection grown to it
    // when `extend`.
    void setCaret(const std::string& text, size_t at, bool extend = false);
    void selectAll(const std::string& text);

    // Edits, true when the text changed. `maxUnits` 0 is no limit; text
    // that does not fit leaves the text and the selection as they were.
    bool insert(std::string& text, const std::string& typed, size_t maxUnits);
    // Whether the last insert left some of its text out for the limit.
    bool leftOut() const { return m_leftOut; }
    bool deleteBackward(std::string& text);
    bool deleteForward(std::string& text);
    // Left, Right, Home and End (of the line, in a text of several lines
    // when `lines`); with `extend` (Shift) the selection grows. False for another key.
    bool move(const std::string& text, Key key, bool extend, bool lines);

    // What an editing key did: not one of them, the caret or selection
    // moved (or went to the clipboard), or the text changed.
    enum class KeyResult { NotTaken, Moved, Changed };
    // The editing keys shared by one line and several: the caret keys
    // (Shift selects; Home and End go along the line when `lines`), Delete,
    // and Ctrl+A, C, X and V with the desktop's clipboard. Nothing goes to
    // the clipboard unless `copyable`; a paste is what `pasteAs` makes of
    // the clipboard's text, within `maxUnits`.
    KeyResult keyDown(std::string& text, Key key, unsigned mods, bool lines, bool copyable, size_t maxUnits,
                      const std::function<std::string(const std::string&)>& pasteAs);

private:
    void clamp(const std::string& text);
    bool eraseSelection(std::string& text);
    size_t m_caret = 0;
    size_t m_anchor = 0;
    bool m_leftOut = false;
};

}  // namespace ui
