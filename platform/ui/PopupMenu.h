#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Action.h"
#include "platform/ui/View.h"

namespace ui {

// A menu of text items shown from an anchor rectangle, tinted with the accent
// colour. A tap on an item closes the menu and runs its action; a tap
// elsewhere only closes it.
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
    Rect menuRect() const { return m_menu; }

    void draw(Canvas& c) override;
    void touchesEnded(const std::vector<Touch>& touches, const TouchEvent& event) override;
    void touchesBegan(const std::vector<Touch>&, const TouchEvent&) override {}
    void touchesMoved(const std::vector<Touch>&, const TouchEvent&) override {}

    static constexpr double kRowHeight = 40;
    static constexpr double kWidth = 150;

private:
    std::vector<Item> m_items;
    Color m_tint = Color::accent();
    Rect m_menu;
    bool m_shown = false;
};

}  // namespace ui
