#include "platform/ui/TabController.h"

#include "platform/ui/Screen.h"

namespace ui {

namespace {
class TabBar : public View {
public:
    TabController* owner = nullptr;
    std::vector<TabController::Tab> tabs;
    int selected = -1;
    using View::View;
    void draw(Canvas& c) override {
        const Rect b = bounds();
        c.setFillColor(Color::gray(0.97));
        c.fillRect(b);
        c.setFillColor(Color::gray(0.75));
        c.fillRect(Rect(0, 0, b.width(), 0.5));
        if (tabs.empty()) return;
        const double w = b.width() / double(tabs.size());
        TextStyle s;
        s.font = Font::system(10);
        s.alignment = TextAlignment::Center;
        for (size_t i = 0; i < tabs.size(); ++i) {
            const bool on = int(i) == selected;
            const Image& img = on && !tabs[i].selectedImage.isNull() ? tabs[i].selectedImage : tabs[i].image;
            if (!img.isNull()) {
                const Size is = img.size();
                c.drawImage(img, Rect(w * double(i) + (w - is.width) / 2, 4, is.width, std::min(is.height, 30.0)));
            }
            s.color = on ? Color::accent() : Color::gray(0.5);
            c.drawText(tabs[i].title, Rect(w * double(i), 35, w, 14), s);
        }
    }
    void touchesBegan(const std::vector<Touch>&, const TouchEvent&) override {}
    void touchesEnded(const std::vector<Touch>& touches, const TouchEvent&) override {
        if (touches.empty() || tabs.empty() || !owner) return;
        const Point p = touches.front().locationIn(*this);
        if (!pointInside(p)) return;
        const int i = int(p.x / (bounds().width() / double(tabs.size())));
        if (owner->shouldSelect && !owner->shouldSelect(i)) return;
        if (owner->select(i) && owner->didSelect) owner->didSelect(i);
    }
};
}  // namespace

void TabController::loadView() {
    auto v = std::make_shared<View>(Rect(0, 0, Screen::kWidth, Screen::kHeight));
    v->setBackgroundColor(Color::white());
    auto bar = std::make_shared<TabBar>(Rect(0, Screen::kHeight - kBarHeight, Screen::kWidth, kBarHeight));
    bar->owner = this;
    v->addSubview(bar);
    m_bar = bar;
    setView(v);
}

void TabController::setPages(const std::vector<std::shared_ptr<ViewController>>& pages, const std::vector<Tab>& tabs) {
    view();
    const bool visible = isVisible();
    auto old = selectedPage();
    if (old && visible) old->beginAppearance(false);
    if (old && old->isViewLoaded()) old->view()->removeFromSuperview();
    if (old && visible) old->endAppearance(false);
    for (auto& p : m_pages) p->removeFromParent();
    m_pages.clear();
    for (auto& p : pages) {
        if (!p || p->parent()) continue;
        addChild(p);
        m_pages.push_back(p);
    }
    m_tabs = tabs;
    m_tabs.resize(m_pages.size());
    auto bar = std::static_pointer_cast<TabBar>(m_bar);
    bar->tabs = m_tabs;
    m_selected = -1;
    if (!m_pages.empty()) select(0);
    bar->setNeedsDisplay();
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
    page->view()->setFrame(Rect(0, 0, b.width(), b.height() - (m_barHidden ? 0 : kBarHeight)));
    m_bar->setFrame(Rect(0, b.height() - kBarHeight, b.width(), kBarHeight));
}

bool TabController::select(int index) {
    view();
    if (index < 0 || static_cast<size_t>(index) >= m_pages.size()) return false;
    if (index == m_selected) return true;
    const bool visible = isVisible();
    auto from = selectedPage();
    auto to = m_pages[static_cast<size_t>(index)];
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
    auto bar = std::static_pointer_cast<TabBar>(m_bar);
    bar->selected = index;
    bar->setNeedsDisplay();
    return true;
}

void TabController::setBarHidden(bool hidden) {
    m_barHidden = hidden;
    view();
    m_bar->setHidden(hidden);
    layoutPages();
}

}  // namespace ui
