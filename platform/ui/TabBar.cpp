/*
 * Draws a controller's tabs in equal widths and turns taps and keys into selections. The tabs and
 * the selected index live in the controller; the bar itself keeps only the tab that carries the
 * keyboard ring, which may differ from the selected one until it is pressed. Selections go through
 * the controller's selectByUser, which may refuse them.
 */
#include "platform/ui/TabBar.h"

#include <algorithm>

#include "platform/ui/TabController.h"
#include "platform/ui/Window.h"

namespace ui {

// The controller is held by reference, so it has to outlive any use of the bar.
TabBar::TabBar(const Rect& frame, TabController& owner) : View(frame), m_owner(owner) {}

int TabBar::count() const { return static_cast<int>(m_owner.tabs().size()); }

Rect TabBar::tabRect(int index) const {
    const int n = count();
    if (n <= 0 || index < 0 || index >= n) return {};
    const double w = bounds().width() / double(n);
    return Rect(w * double(index), 0, w, bounds().height());
}

int TabBar::tabAt(Point p) const {
    const int n = count();
    if (n <= 0 || !pointInside(p)) return -1;
    // With four tabs on a width of 320 each is 80 wide, so x = 170 gives tab 2. The clamp keeps a
    // point at the right edge from rounding up to a tab that is not there.
    return std::clamp(static_cast<int>(p.x / (bounds().width() / double(n))), 0, n - 1);
}

void TabBar::draw(Canvas& c) {
    const Rect b = bounds();
    c.setFillColor(Color::gray(0.97));
    c.fillRect(b);
    c.setFillColor(Color::gray(0.75));
    c.fillRect(Rect(0, 0, b.width(), 0.5));
    const auto& tabs = m_owner.tabs();
    if (tabs.empty()) return;
    const double w = b.width() / double(tabs.size());
    TextStyle s;
    s.font = Font::system(10);
    s.alignment = TextAlignment::Center;
    for (size_t i = 0; i < tabs.size(); ++i) {
        const bool on = int(i) == m_owner.selectedIndex();
        const Image& img = on && !tabs[i].selectedImage.isNull() ? tabs[i].selectedImage : tabs[i].image;
        if (!img.isNull()) {
            const Size is = img.size();
            // The height is capped at 30, so a picture starting at 4 ends by 34, above the title
            // at 35.
            c.drawImage(img, Rect(w * double(i) + (w - is.width) / 2, 4, is.width, std::min(is.height, 30.0)));
        }
        s.color = on ? Color::accent() : Color::gray(0.5);
        c.drawText(tabs[i].title, Rect(w * double(i), 35, w, 14), s);
    }
}

// The tab under the first touch when it lifts is the one selected, wherever that touch began.
void TabBar::touchesEnded(const std::vector<Touch>& touches, const TouchEvent&) {
    if (touches.empty()) return;
    const int i = tabAt(touches.front().locationIn(*this));
    if (i >= 0) m_owner.selectByUser(i);
}

bool TabBar::takesKeyFocus() const { return count() > 1; }

// The ring starts on the selected tab whenever focus arrives; max turns the -1 of no selection
// into 0.
void TabBar::keyFocusChanged(bool focused) {
    if (focused) m_keyTab = std::max(0, m_owner.selectedIndex());
}

void TabBar::pressByKey() { selectTab(m_keyTab); }

void TabBar::selectTab(int index) {
    // A refused selection leaves the ring where it was.
    if (m_owner.selectByUser(index)) m_keyTab = index;
    setNeedsDisplay();
}

bool TabBar::keyDown(Key key, unsigned mods) {
    const int n = count();
    if (n <= 0 || mods != ModNone) return false;
    switch (key) {
        // Adding n before the remainder keeps the value from going negative: with four tabs, Left
        // from 0 gives 3.
        case Key::Left: m_keyTab = (m_keyTab + n - 1) % n; break;
        case Key::Right: m_keyTab = (m_keyTab + 1) % n; break;
        case Key::Home: m_keyTab = 0; break;
        case Key::End: m_keyTab = n - 1; break;
        default: return false;
    }
    setNeedsDisplay();
    return true;
}

bool TabBar::pageKeyDown(Key key, unsigned mods) {
    const int n = count();
    if (n <= 1 || !(mods & ModCtrl)) return false;
    int step = 0;
    if (key == Key::Tab) step = (mods & ModShift) ? -1 : 1;
    else if (key == Key::PageDown && !(mods & ModShift)) step = 1;
    else if (key == Key::PageUp && !(mods & ModShift)) step = -1;
    // Only a bar a finger reaches: not one under a side menu or another page.
    Window* w = window();
    if (!step || !w || !w->reaches(*this)) return false;
    // Steps from the selected tab, not from the ring. With four tabs, one back from 0 is (0 - 1 +
    // 4) % 4 = 3.
    selectTab((std::max(0, m_owner.selectedIndex()) + step + n) % n);
    return true;
}

// The number of tabs may have shrunk since the ring was placed, hence the clamp; with no tabs
// tabRect answers an empty rectangle.
Rect TabBar::keyFocusRect() const { return tabRect(std::clamp(m_keyTab, 0, std::max(0, count() - 1))).insetBy(3, 3); }

}  // namespace ui
