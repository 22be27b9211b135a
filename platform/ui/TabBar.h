#pragma once

#include "platform/ui/View.h"

namespace ui {

class TabController;

// The bar of a tab controller's tabs: a picture and a title each, the
// selected one in the accent colour. A tap on a tab selects its page. For
// the keyboard the bar is one stop of Tab, with a ring on one of its tabs:
// Left and Right (Home and End) move the ring along it, Return or Space
// select the tab it is on; and from anywhere on the page Ctrl+Tab or
// Ctrl+PageDown select the next tab, Ctrl+Shift+Tab or Ctrl+PageUp the
// previous one, going round at the ends.
class TabBar : public View {
public:
    TabBar(const Rect& frame, TabController& owner);

    // The tab the ring is on while the bar has the focus.
    int keyTab() const { return m_keyTab; }
    // The tab at a point of the bar, or -1.
    int tabAt(Point p) const;
    Rect tabRect(int index) const;

    void draw(Canvas& c) override;
    void touchesBegan(const std::vector<Touch>&, const TouchEvent&) override {}
    void touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) override;
    bool takesKeyFocus() const override;
    void pressByKey() override;
    bool keyDown(Key key, unsigned mods) override;
    bool pageKeyDown(Key key, unsigned mods) override;
    Rect keyFocusRect() const override;
    void keyFocusChanged(bool focused) override;

private:
    int count() const;
    void selectTab(int index);

    TabController& m_owner;
    int m_keyTab = 0;
};

}  // namespace ui
