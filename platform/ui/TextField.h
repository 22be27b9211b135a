#pragma once

#include <optional>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/TextEditor.h"

namespace ui {

// One line of editable text. The text is optional so that the form checks can
// tell a field never filled from one emptied; secure entry shows bullets.
// Being edited it has a caret, put by a click at the character clicked and
// moved by Left, Right, Home and End (Shift grows a selection); typing goes
// in at the caret, Backspace and Delete remove before and after it, Ctrl+A
// selects all (typing or Backspace then replaces it), Ctrl+C, Ctrl+X and
// Ctrl+V copy, cut and paste by the desktop's clipboard (Clipboard; a
// secure field gives nothing to it), a paste on one line and within the limit.
class TextField : public Control {
public:
    explicit TextField(const Rect& frame = {});

    const std::optional<std::string>& text() const { return m_text; }
    // The text, or "" when unset.
    std::string textOrEmpty() const { return m_text.value_or(std::string()); }
    void setText(std::optional<std::string> t);
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(const std::string& p);
    bool secureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool on);
    void setFont(const Font& f);
    void setTextColor(const Color& c);
    void setAlignment(TextAlignment a);
    void setBordered(bool on);
    // Typing and pasting stop at this many UTF-16 units, the unit the
    // stores count a text's room in (0: no limit); a character that does not
    // fit whole is not taken. Text set by code is not cut.
    void setMaxLength(size_t units) { m_maxLength = units; }
    size_t maxLength() const { return m_maxLength; }
    // The room of the stored field the text goes into, in UTF-16 units (0:
    // none). Unlike the length limit it leaves nothing typed out: the text
    // may run past it, whole, for the page to refuse to keep until it is
    // shortened (a text cut to fit could read as another one, as an email
    // address does).
    void setRoom(size_t units) { m_room = units; }
    size_t room() const { return m_room; }
    // The text holds more UTF-16 units than its room.
    bool overRoom() const;
    // Runs when typing or pasting meets the limit and text is left out, or
    // takes the text past its room, so that the page can say where the text
    // must stop.
    void setOnLimit(Action a) { m_onLimit = std::move(a); }
    // Runs when return is typed ("\n").
    void setOnReturn(Action a) { m_onReturn = std::move(a); }
    bool hasOnReturn() const { return static_cast<bool>(m_onReturn.fn); }
    // The text as drawn: bullets for secure entry.
    std::string displayText() const;

    // The caret and the selection (byte indexes into the text).
    const TextEditor& editor() const { return m_edit; }
    // The whole text selected, so that typing replaces it.
    void selectAll();

    bool canBecomeFirstResponder() const override { return enabled(); }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    bool keyDown(Key key, unsigned mods) override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) override;
    void draw(Canvas& c) override;

private:
    // Where the text starts in the field (its first character's left edge),
    // `full` wide, edited or at rest.
    double textOriginX(double full, bool editing) const;
    void replaceText(const std::string& t);

    std::optional<std::string> m_text;
    std::string m_placeholder;
    bool m_secure = false;
    bool m_bordered = false;
    size_t m_maxLength = 0;
    size_t m_room = 0;
    TextStyle m_style;
    Action m_onReturn;
    TextEditor m_edit;
    // How far the text being edited has slid left to show the caret.
    double m_scrollX = 0;
    Action m_onLimit;
};

}  // namespace ui
