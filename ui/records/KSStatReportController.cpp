/*
 * Runs one statistics search over a date range and shows the answer in pages under a title bar.
 * Both dates have to be set before the view loads, because loading derives the grouping from them
 * once. The first appearance starts the search, and its answer fills the pages and closes it.
 * m_searchOpen and m_searchVehicle carry the open search between these steps, so that the answer,
 * the back button and endOpenSearch end it for the vehicle it was begun with.
 */
#include "ui/records/KSStatReportController.h"

#include "client/facade/DEZUVGlobalMgr.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/records/KSReportServices.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

namespace {
constexpr double kPerDayUpTo = 8640000;      // 100 days
constexpr double kPerMonthUpTo = 259200000;  // 3,000 days
}  // namespace

void KSStatReportController::setBeginDate(double date) { beginDate = DEZUVGlobalMgr::formatStatBeginDate(date); }

void KSStatReportController::setEndDate(double date) { endDate = DEZUVGlobalMgr::formatStatEndDate(date); }

// Works in seconds with inclusive limits. 100 whole days run to a last second, so x is 8639999 and
// stays per day; 101 days give 8726399 and go per month. A negative x also answers 2.
int KSStatReportController::searchTimeSpanFor(double begin, double end) {
    const double x = end - begin;
    if (x <= kPerDayUpTo) return 2;
    if (x <= kPerMonthUpTo) return 1;
    return 0;
}

// An unset date counts as 0, so two unset dates group per day. The setters do not come here: a
// date changed after layoutOnce leaves the grouping as it was.
void KSStatReportController::buildSearchParam() {
    searchSampleTimeSpan = searchTimeSpanFor(beginDate.value_or(0), endDate.value_or(0));
}

void KSStatReportController::loadView() {
    const double w = ui::Screen::kWidth, h = ui::Screen::kHeight;
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, w, h));
    v->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    setView(v);
    myNaviBarView = std::make_shared<ui::View>(ui::Rect(0, 0, w, 64));
    myNaviBarView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    v->addSubview(myNaviBarView);
    addPagerViews(*v, segmentKeys());
    // The wait view covers the pages but not the bar: back stays in reach
    // while the search runs, and ends it.
    waitView = std::make_shared<ui::View>(ui::Rect(0, 64, w, h - 64));
    waitView->setBackgroundColor(ui::Color::rgb255(0, 0, 0));
    waitView->setAlpha(0.5);
    waitView->setHidden(true);
    waitActivityIndicatorView =
        std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::WhiteLarge, ui::Rect(0, 0, 60, 60));
    // In the wait view's own coordinates, which start 64 below the screen's top, so the indicator
    // sits at h / 2 of the whole screen.
    waitActivityIndicatorView->setCenter({w / 2, h / 2 - 64});
    waitView->addSubview(waitActivityIndicatorView);
    v->addSubview(waitView);
}

void KSStatReportController::viewDidLoad() {
    // The handlers hold the controller weakly, since its own view holds the bar and a strong
    // capture would keep both alive for good. The locked s keeps it alive until goBack returns,
    // even if the pop drops the last other reference.
    std::weak_ptr<KSStatReportController> weak = std::dynamic_pointer_cast<KSStatReportController>(shared_from_this());
    auto bar = KSNaviBarView::createWithTitle(
        StaticTools::getUILocalString(titleKey()),
        {"btn_return_common", "btn_return_pressed", weak.lock(),
         [weak] {
             if (auto s = weak.lock()) s->goBack();
         }},
        {StaticTools::getUILocalString("btn_share_common"), StaticTools::getUILocalString("btn_share_pressed"),
         weak.lock(), [weak] {
             if (auto s = weak.lock()) s->goShare();
         }});
    myNaviBarView->setFrame(bar->frame());
    myNaviBarView->addSubview(bar);
    layoutOnce();
}

void KSStatReportController::layoutOnce() {
    if (bInited) return;
    setUpPages(sceneName(), pageIdentifiers());
    buildSearchParam();
    // Shown before the first appearance, so that a logged-in user does not see unfilled pages
    // while the search has yet to start.
    showWait(KSReportServices::shared().isLogined());
    bInited = true;
}

void KSStatReportController::showWait(bool on) {
    if (!waitView) return;
    waitView->setHidden(!on);
    if (on) waitActivityIndicatorView->startAnimating();
    else waitActivityIndicatorView->stopAnimating();
}

void KSStatReportController::alertKey(const std::string& key) {
    StaticTools::showAlertWithTitle(StaticTools::getUILocalString(key), std::string(),
                                    StaticTools::getUILocalString("btn_sure"));
}

void KSStatReportController::viewDidAppear(bool animated) {
    KSPagerController::viewDidAppear(animated);
    if (isStartuped) return;
    // Set before any outcome is known: coming back to this screen neither repeats the search nor
    // retries one that failed.
    isStartuped = true;
    auto& services = KSReportServices::shared();
    if (!services.isLogined()) {
        showWait(false);
        alertKey("NoOperator_DemoUser");
        return;
    }
    showWait(true);
    const _DEZUVUuid_t vehicle = services.getCurSelVehicle();
    if (!beginSearch(vehicle)) {
        alertKey(services.isOnlineLogined() ? "DEZUV_Ret_failed" : "User_Info_Offline");
        showWait(false);
        return;
    }
    // Marked open only after a successful start, so endOpenSearch leaves a refused search alone.
    m_searchOpen = true;
    m_searchVehicle = vehicle;
}

void KSStatReportController::endOpenSearch() {
    if (!m_searchOpen) return;
    m_searchOpen = false;
    endSearch(m_searchVehicle);
}

void KSStatReportController::onFinished(int result) {
    showWait(false);
    // The answer is the searched vehicle's, whichever is selected by now.
    const _DEZUVUuid_t vehicle = m_searchOpen ? m_searchVehicle : KSReportServices::shared().getCurSelVehicle();
    // 12 is handled like 0: the samples are read and counted while the search is still open.
    if (result == 0 || result == 12) {
        if (fillPages(vehicle) == 0) alertKey(emptyKey());
    } else if (result == -21) {
        alertKey("DEZUV_Ret_net_error");
    } else {
        // A failed search is not an empty range.
        alertKey("DEZUV_Ret_failed");
    }
    m_searchOpen = false;
    endSearch(vehicle);
}

void KSStatReportController::goBack() {
    // endSearch is called even with no search open, then for the selected vehicle, so a report's
    // endSearch must cope with that. Clearing the flag keeps endOpenSearch from ending it twice.
    const _DEZUVUuid_t vehicle = m_searchOpen ? m_searchVehicle : KSReportServices::shared().getCurSelVehicle();
    m_searchOpen = false;
    endSearch(vehicle);
    if (auto nav = navigationController()) nav->popViewController(true);
}

void KSStatReportController::goShare() {
    // Nothing to share before the search answered.
    if (waitView && !waitView->hidden()) return;
    const int n = pageCount();
    if (n == 0) return;
    int i = selectedSegment();
    // A selection outside 0 to n - 2 shares the last page: with 3 pages, 0 and 1 stand, while -1
    // and 2 both give 2. A single page gives 0.
    if (i < 0 || i > n - 2) i = n - 1;
    auto page = pageAt(i);
    auto& share = KSReportServices::shared().share;
    if (page && share) share(*page->view(), *this, KSRecordsShareText(titleKey(), segmentKeys(), i));
}
