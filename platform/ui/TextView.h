#pragma once

#include <string>

#include "platform/ui/Action.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/View.h"

namespace ui {

// Several lines of text, word-wrapped; editable ones take typed text as first
// responder, Return being a new line. The caret and the keys are a field's
// (TextField): a click puts the caret at the character clicked, Home and
// End go to the start and the end of the line.
class TextView : public View {
public:
    explicit TextView(const Rect& frame = {});
    const std::string& text() const { return m_text; }
    void setText(const std::string& t);
    bool editable() const { return m_editable; }
    void setEditable(bool on) { m_editable = on; }
    void setFont(const Font& f);
    void setTextColor(const Color& c);
    void setOnChange(Action a) { m_onChange = std::move(a); }
    // Typing and pasting stop at this many UTF-16 units, the unit the
    // stores count a text's room in (0: no limit); a character that does not
    // fit whole is not taken. Text set by code is not cut.
    void setMaxLength(size_t units) { m_maxLength = units; }
    size_t maxLength() const { return m_maxLength; }
    // The room of the stored field the text goes into, in UTF-16 units (0:
    // none): the text may run past it, whole, for the page to refuse to
    // keep until it is shortened (see TextField::setRoom).
    void setRoom(size_t units) { m_room = units; }
    size_t room() const { return m_room; }
    bool overRoom() const;
    // Height the text needs at the view's width.
    double contentHeight() const;

    // The caret and the selection (byte indexes into the text).
    const TextEditor& editor() const { return m_edit; }

    bool canBecomeFirstResponder() const override { return m_editable; }
    void insertText(const std::string& t) override;
    void deleteBackward() override;
    bool keyDown(Key key, unsigned mods) override;
    void touchesBegan(const std::vector<Touch>&, const TouchEvent&) override {}
    void touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void draw(Canvas& c) override;

private:
    // The box the text is laid out in, and how far it is scrolled up to show the caret.
    Rect textBox() const;
    double scrolledFor(const Rect& caret, const Rect& box) const;
    void changed();

    std::string m_text;
    bool m_editable = true;
    size_t m_maxLength = 0;
    size_t m_room = 0;
    TextStyle m_style;
    Action m_onChange;
    TextEditor m_edit;
};

}  // namespace ui
