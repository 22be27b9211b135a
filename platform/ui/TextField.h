#pragma once

#include <optional>
#include <string>

#include "platform/ui/Control.h"

namespace ui {

// One line of editable text. The text is optional so that the form checks can
// tell a field never filled from one emptied; secure entry shows bullets.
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
    // Runs when typing or pasting meets the limit and text is left out, so
    // that the page can say where the text stopped.
    void setOnLimit(Action a) { m_onLimit = std::move(a); }
    // Runs when return is typed ("\n").
    void setOnReturn(Action a) { m_onReturn = std::move(a); }
    // The text as drawn: bullets for secure entry.
    std::string displayText() const;

    bool canBecomeFirstResponder() const override { return enabled(); }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) override;
    void draw(Canvas& c) override;

private:
    std::optional<std::string> m_text;
    std::string m_placeholder;
    bool m_secure = false;
    bool m_bordered = false;
    size_t m_maxLength = 0;
    TextStyle m_style;
    Action m_onReturn;
    Action m_onLimit;
};

}  // namespace ui
