#include "ui/records/KSPagerController.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Scenes.h"

void KSPagerController::setUpPages(const std::string& scene, const std::vector<std::string>& identifiers) {
    std::vector<std::shared_ptr<ui::ViewController>> pages;
    for (const auto& id : identifiers)
        if (auto page = ui::Scenes::shared().instantiate(scene, id)) pages.push_back(page);
    setUpPages(pages);
}

void KSPagerController::setUpPages(const std::vector<std::shared_ptr<ui::ViewController>>& pages) {
    if (!myScrollView) return;
    const double w = myScrollView->frame().width();
    const double h = myScrollView->frame().height();
    myScrollView->setContentSize({w * static_cast<double>(pages.size()), h});
    myScrollView->setPagingEnabled(true);
    myScrollView->setDelegate(std::dynamic_pointer_cast<KSPagerController>(shared_from_this()));
    m_pages.clear();
    for (size_t i = 0; i < pages.size(); ++i) {
        const auto& page = pages[i];
        addChild(page);
        auto v = page->view();
        v->setFrame(ui::Rect(static_cast<double>(i) * w, 0, w, h));
        myScrollView->addSubview(v);
        m_pages.push_back(page);
    }
    if (mySegmentedController) {
        std::weak_ptr<KSPagerController> weak = std::dynamic_pointer_cast<KSPagerController>(shared_from_this());
        mySegmentedController->addAction(ui::ControlEvent::ValueChanged, ui::Action(weak, [weak] {
                                             if (auto s = weak.lock()) s->segSelect();
                                         }));
    }
}

std::shared_ptr<ui::ViewController> KSPagerController::pageAt(int index) const {
    if (index < 0 || index >= pageCount()) return nullptr;
    return m_pages[static_cast<size_t>(index)].lock();
}

void KSPagerController::segSelect() {
    if (!myScrollView || !mySegmentedController) return;
    const int i = mySegmentedController->selectedIndex();
    if (i < 0) return;
    myScrollView->setContentOffset({i * myScrollView->bounds().width(), 0}, true);
}

void KSPagerController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView != myScrollView.get() || !mySegmentedController) return;
    const double w = scrollView.frame().width();
    if (!(w > 0)) return;
    const double page = std::fabs(scrollView.contentOffset().x) / w;
    mySegmentedController->setSelectedIndex(static_cast<int>(std::min(page, 1e6)));
}
