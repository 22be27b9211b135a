#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

namespace ui {

// Pages of which one shows above a tab bar of 49 points (TabBar); a tap on
// a tab, or the keyboard, selects its page (will/did disappear and appear as
// for a navigation).
class TabController : public ViewController {
public:
    static constexpr double kBarHeight = 49;
    struct Tab {
        std::string title;
        Image image;
        Image selectedImage;
    };

    void setPages(const std::vector<std::shared_ptr<ViewController>>& pages, const std::vector<Tab>& tabs);
    const std::vector<std::shared_ptr<ViewController>>& pages() const { return m_pages; }
    int selectedIndex() const { return m_selected; }
    std::shared_ptr<ViewController> selectedPage() const;
    // False for an index out of range.
    bool select(int index);
    // A tab chosen by the user (a tap on it, or the keyboard): asked of
    // shouldSelect, selected, then told to didSelect. False when refused.
    bool selectByUser(int index);
    // Asked before a tab's page is shown by a tap or a key.
    std::function<bool(int)> shouldSelect;
    std::function<void(int)> didSelect;
    void setBarHidden(bool hidden);
    std::shared_ptr<View> tabBar() const { return m_bar; }
    const std::vector<Tab>& tabs() const { return m_tabs; }

    void loadView() override;

protected:
    std::vector<std::shared_ptr<ViewController>> visibleChildren() const override;

private:
    void layoutPages();
    std::vector<std::shared_ptr<ViewController>> m_pages;
    std::vector<Tab> m_tabs;
    int m_selected = -1;
    std::shared_ptr<View> m_bar;
    bool m_barHidden = false;
};

}  // namespace ui
