#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Action.h"
#include "platform/ui/View.h"

namespace ui {

// A menu of text items shown from an anchor rectangle, tinted with the accent
// colour. A tap on an item closes the menu and runs its action; a tap
// elsewhere only closes it. The menu lies wholly inside the window: below
// the anchor when it fits there, else above it when it fits there, else as
// near the anchor as the window allows. A menu taller than the window (less
// a margin) shows what fits and scrolls: a drag moves its rows, a tap still
// chooses the row under the finger. By the keyboard (Window::pressKey): Up,
// Down, Tab and Shift+Tab move a ring through the items (round at the
// ends), Home and End to the first and the last, Return or Space choose the
// item with the ring, Escape closes the menu.
class PopupMenu : public View {
public:
    struct Item {
        std::string title;
        Action action;
        TextAlignment alignment = TextAlignment::Left;
    };

    explicit PopupMenu(std::vector<Item> items);
    const std::vector<Item>& items() const { return m_items; }
    void setTint(const Color& c) { m_tint = c; setNeedsDisplay(); }

    // Anchor in `inView`'s coordinates.
    void showFrom(const View& inView, const Rect& anchor);
    void choose(int index);
    void close();
    // The part of the window the menu covers (its own coordinates are the window's).
    Rect menuRect() const { return m_menu; }
    // Where row i is drawn now, scrolled; it may lie outside menuRect().
    Rect rowRect(int index) const;
    // How far the rows are scrolled up, and the most they can be.
    double scrollOffset() const { return m_offset; }
    double maxScrollOffset() const;
    void setScrollOffset(double offset);
    // The menu scrolls so that row i is wholly shown.
    void scrollRowToVisible(int index);
    // The item the keyboard is on (-1: none), shown by the ring.
    int keyItem() const { return m_keyItem; }
    void setKeyItem(int index);

    bool keyDown(Key key, unsigned mods) override;
    Rect keyFocusRect() const override;

    void draw(Canvas& c) override;
    void touchesBegan(const std::vector<Touch>& touches, const TouchEvent& event) override;
    void touchesMoved(const std::vector<Touch>& touches, const TouchEvent& event) override;
    void touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) override;
    void touchesCancelled(const std::vector<Touch>&, const TouchEvent&) override { m_dragging = false; }
    // A menu taller than the window scrolls by the wheel too, wherever the pointer is.
    bool wheelScroll(double points) override;

    static constexpr double kRowHeight = 40;
    // The least width; a longer item widens the menu.
    static constexpr double kWidth = 150;
    // Room on either side of an item's text.
    static constexpr double kTextInset = 12;
    // Kept free between the menu and the window's edges.
    static constexpr double kMargin = 4;
    // A finger that moves this far is a drag, not a tap.
    static constexpr double kDragSlop = 8;

private:
    static TextStyle itemStyle();
    double itemsWidth() const;
    double contentHeight() const { return kRowHeight * static_cast<double>(m_items.size()); }

    std::vector<Item> m_items;
    Color m_tint = Color::accent();
    Rect m_menu;
    bool m_shown = false;
    double m_offset = 0;
    // The finger down: where, and the offset then; a drag once it moved.
    Point m_downAt;
    double m_downOffset = 0;
    bool m_down = false;
    bool m_dragging = false;
    int m_keyItem = -1;
};

}  // namespace ui
