/*
 * Frames a tab whose title, scene, pages and segments come from its subclass. loadView builds the
 * pager views and the title strip, viewDidLoad fills the strip with the bar and starts listening,
 * and the first viewWillAppear sets up the lazy pages and has the subclass make its first ones.
 * Later appearances only refresh the hint mark, which the login and logout events also move in
 * between.
 */
#include "ui/records/KSRecordsTabController.h"

#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SideMenuContainer.h"
#include "platform/ui/TabController.h"
#include "ui/records/KSDateRangeParamController.h"
#include "ui/records/KSReportServices.h"
#include "ui/shell/StaticTools.h"

KSRecordsTabController::~KSRecordsTabController() {
    auto& s = KSReportServices::shared();
    // Only a tab that registered is removed, and by plain pointer, since shared_from_this is
    // unusable here.
    if (m_listening && s.removeListener) s.removeListener(this);
}

void KSRecordsTabController::loadView() {
    const double w = ui::Screen::kWidth, h = ui::Screen::kHeight - ui::TabController::kBarHeight;
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, w, h));
    v->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    setView(v);
    // The segments start at y 70, so they clear the title strip, which ends at 64.
    addPagerViews(*v, segmentKeys());
    titleView = std::make_shared<ui::View>(ui::Rect(0, 0, w, 64));
    // The bar's white title and pictures need the dark bar colour of the
    // other tabs; the page's light grey would swallow them.
    titleView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    v->addSubview(titleView);
}

void KSRecordsTabController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSRecordsTabController>(shared_from_this());
    std::weak_ptr<KSRecordsTabController> weak = me;
    barView = KSNaviBarView::createWithTitle(StaticTools::getUILocalString(titleKey()),
                                             {"btn_more_common", "btn_more_pressed", me,
                                              [weak] {
                                                  if (auto s = weak.lock()) s->showMenu();
                                              }},
                                             {"btn_share_common", "btn_share_pressed", me, [weak] {
                                                  if (auto s = weak.lock()) s->onShare();
                                              }});
    // The strip takes over the bar's frame in place of its provisional height of 64.
    titleView->setFrame(barView->frame());
    titleView->addSubview(barView);
    auto& s = KSReportServices::shared();
    if (s.addListener) {
        s.addListener(me);
        m_listening = true;
    }
}

void KSRecordsTabController::viewWillAppear(bool) {
    // The first layout: the scroll view has its size now.
    if (!bInited) {
        // Runs once, guarded by bInited: a second setup would empty the slots, and pages still
        // held as children would be made again. It must precede loadFirstPages, because loadPage
        // answers null while there are no slots.
        setUpLazyPages(sceneName(), pageIdentifiers(), contentHeight());
        loadFirstPages();
        bInited = true;
    }
    auto& s = KSReportServices::shared();
    // A missing isLogined callback counts as logged out, so the mark shows.
    setHint(!(s.isLogined && s.isLogined()));
}

void KSRecordsTabController::setHint(bool shown) {
    if (barView && barView->leftTishiImageView()) barView->leftTishiImageView()->setHidden(!shown);
}

void KSRecordsTabController::pageLoaded(int, const std::shared_ptr<ui::ViewController>& page) {
    if (auto range = std::dynamic_pointer_cast<KSDateRangeParamController>(page))
        range->setParentController(shared_from_this());
}

void KSRecordsTabController::showMenu() {
    // Climbs the parents and opens the nearest side menu container; with none above the tab,
    // nothing happens.
    for (auto p = parent(); p; p = p->parent())
        if (auto side = std::dynamic_pointer_cast<ui::SideMenuContainer>(p)) {
            side->showMenu(true);
            return;
        }
}

std::shared_ptr<ui::ViewController> KSRecordsTabController::sharedPage() const {
    const int n = pageCount();
    int i = selectedSegment();
    // With 3 pages, both -1 and 5 become 2. With no pages the index becomes -1, for which pageAt
    // answers null.
    if (i < 0 || i >= n) i = n - 1;
    return pageAt(i);
}

void KSRecordsTabController::onShare() {
    auto page = sharedPage();
    auto& share = KSReportServices::shared().share;
    // A lazy page not yet made is null, and then nothing is shared. The text gets the raw segment,
    // so where sharedPage fell back to the last page it carries the title alone.
    if (page && share) share(*page->view(), *this, KSRecordsShareText(titleKey(), segmentKeys(), selectedSegment()));
}

void KSRecordsTabController::onUserLoginedOnline(bool, const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) {
    setHint(false);
}

void KSRecordsTabController::onUserLogout() { setHint(true); }
