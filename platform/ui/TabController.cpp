/*
 * Holds a row of pages, one tab for each by index, and shows the selected page's view behind the
 * bar. A change of page goes through select, which wraps the exchange of views in begin and end
 * appearance calls; selectByUser puts the shouldSelect and didSelect callbacks around it. The bar
 * is made in loadView, so methods that touch it call view() first.
 */
#include "platform/ui/TabController.h"

#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"

namespace ui {

void TabController::loadView() {
    auto v = std::make_shared<View>(Rect(0, 0, Screen::kWidth, Screen::kHeight));
    v->setBackgroundColor(Color::white());
    auto bar = std::make_shared<TabBar>(Rect(0, Screen::kHeight - kBarHeight, Screen::kWidth, kBarHeight), *this);
    v->addSubview(bar);
    m_bar = bar;
    setView(v);
}

void TabController::setPages(const std::vector<std::shared_ptr<ViewController>>& pages, const std::vector<Tab>& tabs) {
    view();
    const bool visible = isVisible();
    auto old = selectedPage();
    // The old page goes through the same steps as in select: begin, view removed, end. That has to
    // happen before the pages are detached and the list is cleared.
    if (old && visible) old->beginAppearance(false);
    if (old && old->isViewLoaded()) old->view()->removeFromSuperview();
    if (old && visible) old->endAppearance(false);
    for (auto& p : m_pages) p->removeFromParent();
    m_pages.clear();
    for (auto& p : pages) {
        // Null pages and pages that already have a parent are left out; the same test drops a page
        // listed twice, once addChild has given it a parent.
        if (!p || p->parent()) continue;
        addChild(p);
        m_pages.push_back(p);
    }
    m_tabs = tabs;
    // Keeps one tab per page, cutting surplus tabs or adding empty ones, because the bar takes its
    // count from the tabs.
    m_tabs.resize(m_pages.size());
    // With no selection, select(0) does not take page 0 for the current one and has no page to
    // send away.
    m_selected = -1;
    if (!m_pages.empty()) select(0);
    m_bar->setNeedsDisplay();
}

std::shared_ptr<ViewController> TabController::selectedPage() const {
    if (m_selected < 0 || static_cast<size_t>(m_selected) >= m_pages.size()) return nullptr;
    return m_pages[static_cast<size_t>(m_selected)];
}

std::vector<std::shared_ptr<ViewController>> TabController::visibleChildren() const {
    auto p = selectedPage();
    if (!p) return {};
    return {p};
}

void TabController::layoutPages() {
    auto page = selectedPage();
    if (!page) return;
    const Rect b = view()->bounds();
    // A hidden bar gives its 49 points to the page.
    page->view()->setFrame(Rect(0, 0, b.width(), b.height() - (m_barHidden ? 0 : kBarHeight)));
    m_bar->setFrame(Rect(0, b.height() - kBarHeight, b.width(), kBarHeight));
}

bool TabController::select(int index) {
    view();
    if (index < 0 || static_cast<size_t>(index) >= m_pages.size()) return false;
    // Choosing the current page again counts as success without appearance calls, so selectByUser
    // still tells didSelect about it.
    if (index == m_selected) return true;
    const bool visible = isVisible();
    auto from = selectedPage();
    auto to = m_pages[static_cast<size_t>(index)];
    // While the controller itself is not visible, the pages get no appearance calls from here;
    // only the views are exchanged.
    if (visible) {
        if (from) from->beginAppearance(false);
        to->beginAppearance(true);
    }
    if (from) from->view()->removeFromSuperview();
    m_selected = index;
    view()->insertSubviewBelow(to->view(), *m_bar);
    layoutPages();
    if (visible) {
        if (from) from->endAppearance(false);
        to->endAppearance(true);
    }
    m_bar->setNeedsDisplay();
    return true;
}

bool TabController::selectByUser(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_pages.size()) return false;
    // Only this path asks shouldSelect; a direct call of select cannot be refused by it.
    if (shouldSelect && !shouldSelect(index)) return false;
    if (!select(index)) return false;
    if (didSelect) didSelect(index);
    return true;
}

void TabController::setBarHidden(bool hidden) {
    m_barHidden = hidden;
    view();
    m_bar->setHidden(hidden);
    layoutPages();
}

}  // namespace ui
