/*
 * Runs a two-page screen for offline maps: a city list and a download manager side by side in a
 * paging scroll view, switched by swiping or by the segmented control. viewDidLoad creates the
 * service first and then the two child controllers, which read it through this page. Service
 * events arrive in onGetOfflineMapState and are passed to both children, whose cells come back to
 * fillCityStatus for status, progress and button. viewWillAppear and viewWillDisappear set and
 * clear the delegates, so events are taken only while the screen shows.
 */
#include "ui/shell/KSOtherOfflineMapController.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/ImageStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/KSOtherOfflineCityListViewController.h"
#include "ui/shell/KSOtherOfflineDownloadMgrViewController.h"
#include "ui/shell/StaticTools.h"

namespace {

std::string local(const char* key) { return StaticTools::getUILocalString(key); }

// Sets both states, since a reused button would otherwise show its former title while pressed.
void setButtonTitle(ui::Button& b, const char* key)
{
    b.setTitle(local(key), ui::StateNormal);
    b.setTitle(local(key), ui::StateHighlighted);
}

}  // namespace

KSOtherOfflineMapController::~KSOtherOfflineMapController()
{
    if (offlineMap) offlineMap->setDelegate(nullptr);
}

// Picks the unit by size and cuts the value off rather than rounding: 1023 gives "1023B", 1024
// gives "1K" and 1,048,575 gives "1023K". Zero and negative numbers fall into the first branch and
// are printed as bytes.
std::string KSOtherOfflineMapController::getDataSizeString(int n)
{
    char buf[32];
    if (n <= 1023)
        std::snprintf(buf, sizeof buf, "%dB", n);
    else if (n < 1048576)
        std::snprintf(buf, sizeof buf, "%dK", n / 1024);
    else if (n > 1073741823)
        std::snprintf(buf, sizeof buf, "%dG", n / 1073741824);
    else {
        // 5,500,000 gives m = 5 and r = 257,120, and 257,120 * 10 / 1,048,576 is 2, hence "5.2M".
        // A remainder below a tenth still prints its zero, so 1,048,577 gives "1.0M" while
        // 1,048,576 gives "1M".
        const int m = n / 1048576, r = n % 1048576;
        // Tenths of a megabyte, cut off: 1 to 1,048,575 bytes give 0 to 9.
        if (r == 0)
            std::snprintf(buf, sizeof buf, "%dM", m);
        else
            std::snprintf(buf, sizeof buf, "%d.%dM", m, static_cast<int>(static_cast<long long>(r) * 10 / 1048576));
    }
    return buf;
}

// Works out what to show from the status first, then applies it to whichever parts the cell has.
// The cases choose either the label or the button, so these two, which overlap in makeCityCell,
// are not shown together. Paused, newer-offered and unlisted statuses get a button; its title
// differs, but a press runs the same download call.
void KSOtherOfflineMapController::fillCityStatus(const CityCellParts& parts, int cityId,
                                                 const std::optional<CMapOfflineUpdateElement>& element)
{
    const int status = element ? element->status : 0;
    const int ratio = element ? element->ratio : 0;
    bool labelShown = false, progressShown = false;
    const char* buttonKey = nullptr;
    std::string text;
    switch (status) {
        case kMapOfflineStatusDownloading:
            labelShown = true;
            // A full ratio counts as finished even while the status still says downloading, so the
            // bar is hidden at 100.
            if (ratio >= 100) {
                text = local("OfflineMapCityStatusFinished");
            } else {
                char buf[16];
                // Pads to two digits: 7 becomes "07" and 45 stays "45".
                std::snprintf(buf, sizeof buf, "%02d", ratio);
                text = local("OfflineMapCityStatusDownloading") + " " + buf + "%";
                progressShown = true;
            }
            break;
        case kMapOfflineStatusWaiting:
            labelShown = true;
            text = local("OfflineMapCityStatusDownloadWaiting");
            break;
        case kMapOfflineStatusPaused:
            buttonKey = "OfflineMapCityBtnResume";
            break;
        case kMapOfflineStatusFinished:
            labelShown = true;
            text = local("OfflineMapCityStatusFinished");
            break;
        case kMapOfflineStatusNewerOffered:
            buttonKey = "OfflineMapCityBtnUpdate";
            break;
        default:
            buttonKey = "OfflineMapCityBtnDownload";
            break;
    }
    if (parts.statusLabel) {
        parts.statusLabel->setHidden(!labelShown);
        if (labelShown) parts.statusLabel->setText(text);
    }
    if (parts.progress) {
        parts.progress->setHidden(!progressShown);
        // Turns percent into a fraction: a ratio of 45 sets 0.45.
        if (progressShown) parts.progress->setProgress(ratio / 100.0);
    }
    if (parts.button) {
        parts.button->setHidden(buttonKey == nullptr);
        if (buttonKey) {
            setButtonTitle(*parts.button, buttonKey);
            // A reused cell acts for the city it shows now.
            parts.button->removeAllActions();
            // startActions keeps the start action alive; the closure below only borrows it through
            // a weak pointer.
            auto action = getStartActionByCityId(cityId);
            parts.button->addAction(ui::ControlEvent::TouchUpInside,
                                    ui::Action(action, [weak = std::weak_ptr<KSOtherOfflineStartAction>(action)] {
                                        if (auto a = weak.lock()) a->download();
                                    }));
        }
    }
}

// Builds the city cell for both pages, which pass their own tags for the status label and the
// button; 100, 101 and 104 are fixed. Label and button share the right edge kWidth - 15: 170 +
// (kWidth - 185) for one, (kWidth - 95) + 80 for the other.
std::shared_ptr<ui::TableViewCell> KSOtherOfflineMapController::makeCityCell(int statusTag, int buttonTag)
{
    auto cell = std::make_shared<ui::TableViewCell>("CityCell");
    cell->setSelectionColor(std::nullopt);
    auto name = std::make_shared<ui::Label>(ui::Rect(15, 4, 150, 22));
    name->setTag(100);
    cell->contentView()->addSubview(name);
    auto size = std::make_shared<ui::Label>(ui::Rect(15, 26, 150, 16));
    size->setFont(ui::Font::system(12));
    size->setTextColor(ui::Color::gray(0.45));
    size->setTag(101);
    cell->contentView()->addSubview(size);
    auto status = std::make_shared<ui::Label>(ui::Rect(170, 4, ui::Screen::kWidth - 185, 22));
    status->setFont(ui::Font::system(13));
    status->setAlignment(ui::TextAlignment::Right);
    status->setTag(statusTag);
    cell->contentView()->addSubview(status);
    auto button = std::make_shared<ui::Button>(ui::Rect(ui::Screen::kWidth - 95, 7, 80, 30));
    button->setTitleColor(ui::Color::accent());
    button->setTag(buttonTag);
    cell->contentView()->addSubview(button);
    auto progress = std::make_shared<ui::ProgressView>(ui::Rect(170, 32, ui::Screen::kWidth - 185, 4));
    progress->setTint(ui::Color::accent());
    progress->setTag(104);
    cell->contentView()->addSubview(progress);
    return cell;
}

// Gives one start action per city, made at the first request and reused later. It is handed a raw
// pointer to the service, so a cached action must not be used after offlineMap has been replaced.
std::shared_ptr<KSOtherOfflineStartAction> KSOtherOfflineMapController::getStartActionByCityId(int cityId)
{
    auto& slot = startActions[cityId];
    if (!slot) {
        slot = std::make_shared<KSOtherOfflineStartAction>();
        slot->cityId = cityId;
        slot->offlineMap = offlineMap.get();
        slot->parentController = std::static_pointer_cast<KSOtherOfflineMapController>(shared_from_this());
    }
    return slot;
}

const CMapOfflineCity* KSOtherOfflineMapController::getSearchRecordAtCityId(int cityId)
{
    auto list = offlineCityListViewController.lock();
    return list ? list->getSearchRecordAtCityId(cityId) : nullptr;
}

void KSOtherOfflineMapController::updateCellByCityId(int cityId)
{
    if (auto list = offlineCityListViewController.lock()) list->updateCellByCityId(cityId);
    if (auto mgr = offlineDownloadMgrViewController.lock()) mgr->updateCellByCityId(cityId);
}

// Leaves the download page out: that page calls this after deleting its own row and needs no
// second refresh.
void KSOtherOfflineMapController::onRemoveCityId(int cityId)
{
    if (auto list = offlineCityListViewController.lock()) list->updateCellByCityId(cityId);
}

void KSOtherOfflineMapController::loadView()
{
    auto v = KSScreenParts::makeRoot(*this, ui::Color::rgb255(236, 240, 241), &titleView);
    mySegmentCtrl = std::make_shared<ui::SegmentedControl>(
        std::vector<std::string>{local("OfflineMapSegmentCityList"), local("OfflineMapSegmentDownloadMgr")},
        ui::Rect(10, 72, ui::Screen::kWidth - 20, 29));
    mySegmentCtrl->setTint(ui::Color::accent());
    mySegmentCtrl->setSelectedIndex(0);
    myScrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, 108, ui::Screen::kWidth, ui::Screen::kHeight - 108));
    myScrollView->setPagingEnabled(true);
    // The map view only carries the service's delegate wiring; it is not shown.
    mapView = std::make_shared<CMapView>(ui::Rect(0, 0, 0, 0));
    mapView->setHidden(true);
    v->addSubview(mapView);
    v->addSubview(myScrollView);
    v->addSubview(mySegmentCtrl);
    v->addSubview(titleView);
}

void KSOtherOfflineMapController::viewDidLoad()
{
    auto self = std::static_pointer_cast<KSOtherOfflineMapController>(shared_from_this());
    std::weak_ptr<KSOtherOfflineMapController> weak = self;
    barView = KSNaviBarView::createWithTitle(local("KSOtherOfflineMapController_title"),
                                             {"btn_return_common", "btn_return_pressed", self, [weak] {
                                                  if (auto s = weak.lock()) s->goBack();
                                              }},
                                             {"btn_delete_normal", "btn_delete_pressed", self, [weak] {
                                                  if (auto s = weak.lock()) s->finishEditMyOfflineMap();
                                              }});
    // The first page shown is the city list, where the delete button has no use; pageChanged
    // reveals it on page 1.
    if (barView->rightBtn()) barView->rightBtn()->setHidden(true);
    KSScreenParts::placeBar(*titleView, barView);

    // The order matters: cached start actions point at the old service, so they go before it is
    // replaced, and the list reads the catalogue from the new service in setOfflineMapController
    // below.
    startActions.clear();
    offlineMap = std::make_unique<CMapOfflineService>();

    auto list = ui::Scenes::shared().instantiateAs<KSOtherOfflineCityListViewController>(
        "other", "KSOtherOfflineCityListViewController");
    if (!list) list = std::make_shared<KSOtherOfflineCityListViewController>();
    addChild(list);
    myScrollView->addSubview(list->view());
    list->setOfflineMapController(self);
    offlineCityListViewController = list;

    auto mgr = ui::Scenes::shared().instantiateAs<KSOtherOfflineDownloadMgrViewController>(
        "other", "KSOtherOfflineDownloadMgrViewController");
    if (!mgr) mgr = std::make_shared<KSOtherOfflineDownloadMgrViewController>();
    mgr->offlineMapController = self;
    addChild(mgr);
    myScrollView->addSubview(mgr->view());
    offlineDownloadMgrViewController = mgr;

    mySegmentCtrl->addAction(ui::ControlEvent::ValueChanged, ui::Action(self, [weak] {
                                 if (auto s = weak.lock()) s->segmentValueChanged();
                             }));
    myScrollView->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self));
    layoutPages();
}

// With a width of 375 the list lies at x 0, the manager at x 375 and the content is 750 wide; the
// content height of 10 is well below the frame's, which leaves nothing to scroll vertically.
void KSOtherOfflineMapController::layoutPages()
{
    const double w = myScrollView->frame().width(), h = myScrollView->frame().height();
    if (auto list = offlineCityListViewController.lock()) list->view()->setFrame(ui::Rect(0, 0, w, h));
    if (auto mgr = offlineDownloadMgrViewController.lock()) mgr->view()->setFrame(ui::Rect(w, 0, w, h));
    // Pages sideways only.
    myScrollView->setContentSize({2 * w, 10});
}

void KSOtherOfflineMapController::viewWillAppear(bool)
{
    // mapView and offlineMap are made in loadView and viewDidLoad, so the view has to be loaded
    // before they are used.
    view();
    mapView->setDelegate(this);
    offlineMap->setDelegate(this);
}

void KSOtherOfflineMapController::viewWillDisappear(bool)
{
    mapView->viewWillDisappear();
    mapView->setDelegate(nullptr);
    offlineMap->setDelegate(nullptr);
}

void KSOtherOfflineMapController::goBack() { KSScreenParts::popAnimated(*this); }

void KSOtherOfflineMapController::setDeletePictures(bool editing)
{
    auto right = barView ? barView->rightBtn() : nullptr;
    if (!right) return;
    right->setImage(ui::ImageStore::shared().image(editing ? "btn_finish_normal" : "btn_delete_normal"),
                    ui::StateNormal);
    right->setImage(ui::ImageStore::shared().image(editing ? "btn_finish_pressed" : "btn_delete_pressed"),
                    ui::StateSelected);
}

// Toggles in spite of its name: the same button starts editing and ends it, and its pictures
// follow the new state.
void KSOtherOfflineMapController::finishEditMyOfflineMap()
{
    auto mgr = offlineDownloadMgrViewController.lock();
    if (!mgr) return;
    mgr->view();
    const bool editing = !mgr->myTableView->editing();
    mgr->myTableView->setEditing(editing);
    setDeletePictures(editing);
}

void KSOtherOfflineMapController::segmentValueChanged()
{
    const int page = mySegmentCtrl->selectedIndex();
    myScrollView->setContentOffset({page * myScrollView->frame().width(), 0}, true);
    pageChanged(page);
}

void KSOtherOfflineMapController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView)
{
    if (&scrollView != myScrollView.get()) return;
    const double w = myScrollView->frame().width();
    // A width of 375 and an offset of 375 give page 1; the test on w avoids dividing by zero.
    const int page = w > 0 ? static_cast<int>(std::fabs(scrollView.contentOffset().x) / w) : 0;
    mySegmentCtrl->setSelectedIndex(page);
    pageChanged(page);
}

// Shows the delete button on page 1 only. Leaving that page also ends an edit in progress and puts
// the pictures back; otherwise the table would stay in editing mode with its button hidden.
void KSOtherOfflineMapController::pageChanged(int page)
{
    auto right = barView ? barView->rightBtn() : nullptr;
    if (!right) return;
    if (page == 1) {
        right->setHidden(false);
        return;
    }
    right->setHidden(true);
    auto mgr = offlineDownloadMgrViewController.lock();
    if (mgr && mgr->myTableView && mgr->myTableView->editing()) {
        mgr->myTableView->setEditing(false);
        setDeletePictures(false);
    }
}

void KSOtherOfflineMapController::onGetOfflineMapState(int type, int value)
{
    // Both pages get the event; the city list reloads on types other than progress, while the
    // download page ignores those.
    if (auto list = offlineCityListViewController.lock()) list->onGetOfflineMapState(type, value);
    if (auto mgr = offlineDownloadMgrViewController.lock()) mgr->onGetOfflineMapState(type, value);
}
