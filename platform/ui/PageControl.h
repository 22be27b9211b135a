#pragma once

#include "platform/ui/Control.h"

namespace ui {

// Dots for the pages of a paged view; a tap on the left or right half steps
// one page and sends value-changed, and so do Left and Right while the dots
// have the keyboard's focus (they are a stop of Tab when there are pages to
// step through).
class PageControl : public Control {
public:
    using Control::Control;
    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int n);
    int currentPage() const { return m_current; }
    void setCurrentPage(int p);
    bool hidesForSinglePage() const { return m_hidesForSingle; }
    void setHidesForSinglePage(bool on) { m_hidesForSingle = on; setNeedsDisplay(); }
    void touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) override;
    bool takesKeyFocus() const override;
    void pressByKey() override {}
    bool keyDown(Key key, unsigned mods) override;
    void draw(Canvas& c) override;

private:
    void step(int by);
    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSingle = false;
};

}  // namespace ui
