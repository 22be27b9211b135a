/*
 * Keeps a segmented control and a horizontally paged scroll view in step. The scroll view has to
 * exist first, since both setup paths return at once without it. Setup sizes the content, gives
 * m_pages one slot per page and connects the two views; from then on segSelect turns an index into
 * an offset, and scrollViewDidEndDecelerating turns an offset back into an index. In lazy mode
 * both also go through loadPagesAround, which fills empty slots. The slots are weak references, so
 * an empty one means a page not yet made or already gone.
 */
#include "ui/records/KSPagerController.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Scenes.h"
#include "platform/ui/StringFormat.h"
#include "ui/shell/StaticTools.h"

std::string KSRecordsShareText(const std::string& titleKey, const std::vector<std::string>& segmentKeys, int segment) {
    const std::string title = StaticTools::getUILocalString(titleKey);
    // The -1 that selectedSegment answers without a segmented control ends here too.
    if (segment < 0 || segment >= static_cast<int>(segmentKeys.size())) return ui::format("KSRecordsShareFormat", title);
    return ui::format("KSRecordsSharePageFormat", title,
                      StaticTools::getUILocalString(segmentKeys[static_cast<size_t>(segment)]));
}

void KSPagerController::addPagerViews(ui::View& root, const std::vector<std::string>& segmentKeys) {
    const double w = root.frame().width(), h = root.frame().height();
    std::vector<std::string> items;
    for (const auto& key : segmentKeys) items.push_back(StaticTools::getUILocalString(key));
    mySegmentedController = std::make_shared<ui::SegmentedControl>(items, ui::Rect(8, 70, w - 16, 29));
    mySegmentedController->setSelectedIndex(0);
    root.addSubview(mySegmentedController);
    myScrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, 105, w, h - 105));
    root.addSubview(myScrollView);
}

void KSPagerController::setUpPages(const std::string& scene, const std::vector<std::string>& identifiers) {
    std::vector<std::shared_ptr<ui::ViewController>> pages;
    // An identifier that yields no page leaves no gap: the pages after it move up one index.
    for (const auto& id : identifiers)
        if (auto page = ui::Scenes::shared().instantiate(scene, id)) pages.push_back(page);
    setUpPages(pages);
}

void KSPagerController::setUpPages(const std::vector<std::shared_ptr<ui::ViewController>>& pages) {
    if (!myScrollView) return;
    const double w = myScrollView->frame().width();
    const double h = myScrollView->frame().height();
    myScrollView->setContentSize({w * static_cast<double>(pages.size()), h});
    m_lazy = false;
    m_pages.clear();
    // place writes into the slot of its index, so the slots must exist before the loop.
    m_pages.resize(pages.size());
    for (size_t i = 0; i < pages.size(); ++i) place(static_cast<int>(i), pages[i]);
    connect();
}

void KSPagerController::setUpLazyPages(const std::string& scene, const std::vector<std::string>& identifiers,
                                       double contentHeight) {
    if (!myScrollView) return;
    const double w = myScrollView->frame().width();
    const double h = contentHeight < 0 ? myScrollView->frame().height() : contentHeight;
    myScrollView->setContentSize({w * static_cast<double>(identifiers.size()), h});
    m_lazy = true;
    m_lazyScene = scene;
    m_lazyIdentifiers = identifiers;
    // Emptied before the resize, because resize alone would keep the references of an earlier
    // setup.
    m_pages.clear();
    m_pages.resize(identifiers.size());
    connect();
}

void KSPagerController::connect() {
    myScrollView->setPagingEnabled(true);
    myScrollView->setDelegate(std::dynamic_pointer_cast<KSPagerController>(shared_from_this()));
    if (mySegmentedController) {
        // The pager owns the control, so a strong pointer captured in its action would keep the
        // pager alive through its own member.
        std::weak_ptr<KSPagerController> weak = std::dynamic_pointer_cast<KSPagerController>(shared_from_this());
        mySegmentedController->addAction(ui::ControlEvent::ValueChanged, ui::Action(weak, [weak] {
                                             if (auto s = weak.lock()) s->segSelect();
                                         }));
    }
}

void KSPagerController::place(int index, const std::shared_ptr<ui::ViewController>& page) {
    const double w = myScrollView->frame().width();
    const double h = myScrollView->frame().height();
    addChild(page);
    auto v = page->view();
    v->setFrame(ui::Rect(static_cast<double>(index) * w, 0, w, h));
    myScrollView->addSubview(v);
    m_pages[static_cast<size_t>(index)] = page;
}

// A slot whose page has gone counts as empty and is filled again in lazy mode. When the scene
// yields nothing the slot stays empty, so the next call tries again.
std::shared_ptr<ui::ViewController> KSPagerController::loadPage(int index) {
    if (index < 0 || index >= pageCount()) return nullptr;
    if (auto page = pageAt(index)) return page;
    if (!m_lazy || !myScrollView) return nullptr;
    auto page = ui::Scenes::shared().instantiate(m_lazyScene, m_lazyIdentifiers[static_cast<size_t>(index)]);
    if (!page) return nullptr;
    place(index, page);
    // Called after place, so the hook finds the page already a child, framed and in its slot.
    pageLoaded(index, page);
    return page;
}

void KSPagerController::loadPagesAround(int index) {
    const int n = pageCount();
    if (n == 0) return;
    // std::clamp needs its lower bound not above its upper one, hence the return for zero pages.
    // With 4 pages, index 9 becomes 3 and pages 2 and 3 are made.
    const int i = std::clamp(index, 0, n - 1);
    for (int p = std::max(0, i - 1); p <= std::min(n - 1, i + 1); ++p) loadPage(p);
}

std::shared_ptr<ui::ViewController> KSPagerController::pageAt(int index) const {
    if (index < 0 || index >= pageCount()) return nullptr;
    return m_pages[static_cast<size_t>(index)].lock();
}

void KSPagerController::segSelect() {
    if (!myScrollView || !mySegmentedController) return;
    const int i = mySegmentedController->selectedIndex();
    if (i < 0) return;
    // The page and its neighbours exist before the scroll reaches them.
    if (m_lazy) loadPagesAround(i);
    myScrollView->setContentOffset({i * myScrollView->bounds().width(), 0}, true);
}

void KSPagerController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView != myScrollView.get() || !mySegmentedController) return;
    const double w = scrollView.frame().width();
    // Written as a negation so that a NaN width is turned away along with zero and negative ones.
    if (!(w > 0)) return;
    const double page = std::fabs(scrollView.contentOffset().x) / w;
    // The cast drops the fraction: offset 640 at width 320 gives 2, offset 639 gives 1. The cap
    // keeps a huge quotient within int, where the cast would otherwise be undefined.
    const int index = static_cast<int>(std::min(page, 1e6));
    mySegmentedController->setSelectedIndex(index);
    if (m_lazy) loadPagesAround(index);
}
