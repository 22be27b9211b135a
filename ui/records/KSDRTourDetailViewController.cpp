/*
 * Runs the detail screen of one tour: it builds the pages, starts the download and, when
 * onFinished reports success, opens the tour as the related one, picks an item and fills the
 * pages. That order matters, because item support and samples are asked of the related tour. The
 * two flags m_downloadOpen and m_relOpen record what still has to be closed; goBack closes both,
 * and the destructor closes what is left. A choice in the item picker comes back through the
 * delegate method and reaches the statistics and the map page alike.
 */
#include "ui/records/KSDRTourDetailViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "ui/records/KSDRTourDetailMapViewController.h"
#include "ui/records/KSTourServices.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

namespace {
constexpr double kW = ui::Screen::kWidth;
constexpr double kH = ui::Screen::kHeight;
}  // namespace

KSDRTourDetailViewController::~KSDRTourDetailViewController() {
    // Left by another way than back: the facade must not keep this screen as
    // its delegate, nor the tour open.
    auto& s = KSTourServices::shared();
    // The end calls name no tour, so the flags matter: a screen that has nothing open must not
    // close what another one opened on the shared services.
    if (m_downloadOpen && s.endDownloadTour) s.endDownloadTour();
    if (m_relOpen && s.endRelTour) s.endRelTour();
}

void KSDRTourDetailViewController::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, kW, kH));
    v->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    setView(v);
    myNaviBarView = std::make_shared<ui::View>(ui::Rect(0, 0, kW, 64));
    myNaviBarView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    v->addSubview(myNaviBarView);
    mySegmentedController = std::make_shared<ui::SegmentedControl>(
        std::vector<std::string>{StaticTools::getUILocalString("KSDRTourDetailSegDesc"),
                                 StaticTools::getUILocalString("KSDRTourDetailSegStat"),
                                 StaticTools::getUILocalString("KSDRTourDetailSegMap")},
        ui::Rect(8, 70, kW - 16, 29));
    mySegmentedController->setSelectedIndex(0);
    v->addSubview(mySegmentedController);
    // The segments end at 70 + 29 = 99, and 6 more are left free. The statistics page computes its
    // own height with the same 105.
    myScrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, 105, kW, kH - 105));
    v->addSubview(myScrollView);
    // Below the bar, so that Back stays in reach and ends the download.
    waitView = std::make_shared<ui::View>(ui::Rect(0, 64, kW, kH - 64));
    waitView->setBackgroundColor(ui::Color::rgb255(0, 0, 0));
    waitView->setAlpha(0.5);
    waitView->setHidden(true);
    waitActivityIndicatorView =
        std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicator::Style::WhiteLarge, ui::Rect(0, 0, 60, 60));
    // The centre is given in waitView's coordinates, which begin at 64, hence half of the
    // remaining height.
    waitActivityIndicatorView->setCenter({kW / 2, (kH - 64) / 2});
    waitView->addSubview(waitActivityIndicatorView);
    // Added last, so that it covers the segments and pages while the tour is loading.
    v->addSubview(waitView);
}

void KSDRTourDetailViewController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSDRTourDetailViewController>(shared_from_this());
    std::weak_ptr<KSDRTourDetailViewController> weak = me;
    auto bar = KSNaviBarView::createWithTitle(
        StaticTools::getUILocalString("KSDRTourDetailViewController_title"),
        {"btn_return_common", "btn_return_pressed", me,
         [weak] {
             if (auto s = weak.lock()) s->goBack();
         }},
        {StaticTools::getUILocalString("btn_share_common"), StaticTools::getUILocalString("btn_share_pressed"), me,
         [weak] {
             if (auto s = weak.lock()) s->goShare();
         }});
    myNaviBarView->setFrame(bar->frame());
    myNaviBarView->addSubview(bar);
    // The pages are built and the download is started once, even if viewDidLoad should run again.
    if (!bInited) myInit();
    bInited = true;
}

// Gives the pages their tour and starts the download, but does not fill them: that waits for
// onFinished. A page that could not be created is left out, and later uses test its pointer.
void KSDRTourDetailViewController::myInit() {
    auto me = std::dynamic_pointer_cast<KSDRTourDetailViewController>(shared_from_this());
    descController = ui::Scenes::shared().instantiateAs<KSDRTourDetailDescTableViewController>(
        "mgr_dr", "KSDRTourDetailDescTableViewController");
    statController =
        ui::Scenes::shared().instantiateAs<KSDRTourDetailStatViewController>("mgr_dr", "KSDRTourDetailStatViewController");
    mapController = KSDRTourDetailMapViewController::getInstance();
    // The one map page may still hang in a detail screen that is going.
    if (mapController) mapController->removeFromParent();
    std::vector<std::shared_ptr<ui::ViewController>> pages;
    if (descController) {
        descController->setTourInfo(tourInfo);
        pages.push_back(descController);
    }
    if (statController) {
        statController->setTourInfo(tourInfo);
        statController->setParentController(me);
        pages.push_back(statController);
    }
    if (mapController) {
        mapController->setTourInfo(tourInfo);
        mapController->setParentController(me);
        pages.push_back(mapController);
    }
    setUpPages(pages);
    showWait(true);
    auto& s = KSTourServices::shared();
    const _DEZUVUuid_t tour = tourInfo ? tourInfo->tourId : _DEZUVUuid_t{};
    // The services receive a bare pointer to this object. An accepted request must therefore be
    // matched by endDownloadTour before the object dies, and m_downloadOpen remembers that duty.
    if (s.beginDownloadTour && s.beginDownloadTour(vehicleUuid, tour, this)) {
        m_downloadOpen = true;
    } else {
        // A refused request gets the general failure text when the user is logged in online, and
        // the offline text otherwise.
        alertKey(s.isOnlineLogined() ? "DEZUV_Ret_failed" : "User_Info_Offline");
        showWait(false);
    }
}

void KSDRTourDetailViewController::showWait(bool on) {
    if (!waitView) return;
    waitView->setHidden(!on);
    if (on) waitActivityIndicatorView->startAnimating();
    else waitActivityIndicatorView->stopAnimating();
}

void KSDRTourDetailViewController::alertKey(const std::string& key) {
    StaticTools::showAlertWithTitle(StaticTools::getUILocalString(key), std::string(),
                                    StaticTools::getUILocalString("btn_sure"));
}

// Ends the download whatever the result, and hides the wait view first in each case. Result 0
// fills the pages, -21 shows the network text, and another value shows the general failure text.
void KSDRTourDetailViewController::onFinished(int result) {
    showWait(false);
    auto& s = KSTourServices::shared();
    if (result == 0) {
        // The tour was downloaded for the list's vehicle: it is opened for
        // that vehicle too, whichever is current now.
        const _DEZUVUuid_t tour = tourInfo ? tourInfo->tourId : _DEZUVUuid_t{};
        // The old flag is kept when a repeated call is refused, so that a tour opened earlier
        // still gets closed.
        if (s.beginRelTour) m_relOpen = s.beginRelTour(vehicleUuid, tour) || m_relOpen;
        std::shared_ptr<DEZUVMonitorItem> item;
        const int n = s.getMonitorItemCnt ? s.getMonitorItemCnt() : 0;
        for (int i = 0; i < n; ++i) {
            auto candidate = s.getMonitorItemByIdx(i);
            if (!candidate) continue;
            // Stored before the support test, so there is a fallback. Of items A, B and C with
            // only B supported, B is taken; with none supported the loop ends on C; with no
            // readable item it stays null.
            item = candidate;
            if (s.isSupportItemInRelTour(candidate->itemId)) break;
        }
        if (statController) statController->setCurSelItem(item);
        if (mapController) mapController->setCurSelItem(item);
        if (descController) descController->updateDataToUI();
        if (statController) statController->updateDataToUI();
        if (mapController) mapController->updateDataToUI();
    } else if (result == -21) {
        alertKey("DEZUV_Ret_net_error");
    } else {
        alertKey("DEZUV_Ret_failed");
    }
    // Comes after the related tour was opened and the pages were filled from it.
    if (s.endDownloadTour) s.endDownloadTour();
    m_downloadOpen = false;
}

void KSDRTourDetailViewController::drTourDetailStatItemSelViewController(KSDRTourDetailStatItemSelViewController&,
                                                                         uint32_t seledItemId) {
    if (!statController) return;
    // Choosing the item already on show changes nothing, so no samples are fetched again.
    if (statController->curSelItem && statController->curSelItem->itemId == seledItemId) return;
    auto& s = KSTourServices::shared();
    // If the item cannot be looked up, null is stored and the statistics page goes blank instead
    // of keeping the former item.
    statController->setCurSelItem(s.getMonitorItemById ? s.getMonitorItemById(seledItemId) : nullptr);
    statController->updateDataToUI();
    if (mapController) {
        // Taken from the statistics page, so that both pages hold the very same item.
        mapController->setCurSelItem(statController->curSelItem);
        mapController->updateDataToUI();
    }
}

void KSDRTourDetailViewController::segSelect() {
    KSPagerController::segSelect();
    // On the map page touches move the map; the segments are the way back.
    if (myScrollView && mySegmentedController)
        myScrollView->setScrollEnabled(mySegmentedController->selectedIndex() != 2);
}

// Covers reaching the map page by swiping. Scrolling is only switched off here; segSelect switches
// it on again. The address test leaves other scroll views alone.
void KSDRTourDetailViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    KSPagerController::scrollViewDidEndDecelerating(scrollView);
    if (&scrollView == myScrollView.get() && mySegmentedController && mySegmentedController->selectedIndex() == 2)
        myScrollView->setScrollEnabled(false);
}

// The map page is told of the app's move to the background as if it were disappearing, and of the
// return as if it were appearing, so one pair of methods serves both cases.
void KSDRTourDetailViewController::viewDidEntryBackground() {
    if (mapController) mapController->viewWillDisappear(false);
}

void KSDRTourDetailViewController::viewDidEntryForeground() {
    if (mapController) mapController->viewWillAppear(false);
}

// Closes tour and download before the pop and clears both flags, so that the destructor does not
// end them a second time.
void KSDRTourDetailViewController::goBack() {
    auto& s = KSTourServices::shared();
    if (s.endRelTour) s.endRelTour();
    if (s.endDownloadTour) s.endDownloadTour();
    m_relOpen = false;
    m_downloadOpen = false;
    // The pop may drop the last other reference to this screen while the call is still running.
    auto keep = shared_from_this();
    if (auto nav = navigationController()) nav->popViewController(true);
}

void KSDRTourDetailViewController::goShare() {
    auto& share = KSTourServices::shared().share;
    if (!share) return;
    const std::vector<std::string> segments = {"KSDRTourDetailSegDesc", "KSDRTourDetailSegStat", "KSDRTourDetailSegMap"};
    // Anything but 1 or 2 becomes 0, which keeps the index inside the three names and matches the
    // default branch below.
    const int segment = selectedSegment() == 1 || selectedSegment() == 2 ? selectedSegment() : 0;
    const std::string text = KSRecordsShareText("KSDRTourDetailViewController_title", segments, segment);
    switch (segment) {
        case 1:
            if (statController) share(*statController->view(), *this, text);
            break;
        case 2:
            // Here the map view itself is shared, not the page around it; without one nothing is
            // shared.
            if (mapController && mapController->mapView) share(*mapController->mapView, *this, text);
            break;
        default:
            if (descController) share(*descController->view(), *this, text);
            break;
    }
}
