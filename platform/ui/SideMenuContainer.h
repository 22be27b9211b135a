#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace ui {

// The root container: the main controller fills the screen; the menu lies
// under it on the left and shows when the main one slides right. A tap on
// the slid main view closes the menu. While the main view slides, a tap
// reaches neither: the second tap of a double tap on a menu row (which opens
// a page and closes the menu) would open the page again; keys wait for it to
// stand (Window::holdKeys). Opened by a key, the menu has its first stop
// focused once it stands; while it shows, Up and Down move the focus through
// its stops as Shift+Tab and Tab do (from none, Down to the first and Up to
// the last), Return or Space press the one focused, and Escape closes the
// menu (the focus back on what opened it, when a key did).
class SideMenuContainer : public ViewController {
public:
    static constexpr double kMenuWidth = 260;
    static constexpr double kSlideSeconds = 0.25;

    SideMenuContainer(std::shared_ptr<ViewController> main, std::shared_ptr<ViewController> menu);
    std::shared_ptr<ViewController> mainController() const { return m_main; }
    std::shared_ptr<ViewController> menuController() const { return m_menu; }
    void setMainController(const std::shared_ptr<ViewController>& main);
    bool menuShown() const { return m_shown; }
    void showMenu(bool animated);
    void hideMenu(bool animated);
    void toggleMenu(bool animated) { m_shown ? hideMenu(animated) : showMenu(animated); }
    // The main view slides: while it does, the container takes every touch.
    bool isSliding() const { return m_fade != 0; }

    void loadView() override;

protected:
    std::vector<std::shared_ptr<ViewController>> visibleChildren() const override;

private:
    void slide(double to, bool animated);
    std::shared_ptr<ViewController> m_main;
    std::shared_ptr<ViewController> m_menu;
    std::shared_ptr<View> m_cover;
    bool m_shown = false;
    // Shown by a key: its first stop takes the focus once it stands.
    bool m_byKey = false;
    uint64_t m_fade = 0;
    std::shared_ptr<void> m_keyHold;
};

}  // namespace ui
