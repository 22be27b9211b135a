#pragma once

#include <string>

#include "platform/ui/View.h"

namespace ui {

// Text in one line (tail truncation) or wrapped over several (numberOfLines 0),
// centred vertically in the bounds.
class Label : public View {
public:
    explicit Label(const Rect& frame = {}, std::string text = {});

    const std::string& text() const { return m_text; }
    void setText(const std::string& t);
    const TextStyle& style() const { return m_style; }
    void setFont(const Font& f);
    void setTextColor(const Color& c);
    void setAlignment(TextAlignment a);
    // 1 (the default) for one truncated line, 0 for as many wrapped lines as fit.
    int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int n);

    void draw(Canvas& c) override;
    Size sizeThatFits(Size limit) const override;

private:
    TextStyle effectiveStyle() const;
    std::string m_text;
    TextStyle m_style;
    int m_lines = 1;
};

}  // namespace ui
