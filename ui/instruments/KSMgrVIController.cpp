/*
 * Shows the selected vehicle's meter boards as pages of a horizontal scroll view, with a title bar
 * above and page dots below. meterBoardViewArray has one slot per page, but views are placed just
 * for the current page and its neighbours, and one board at a time is watched for live values
 * through beginMonitor and endMonitor. Changes heard while the tab is hidden set flags that
 * viewDidAppear works off. Changes refused because the boards are busy are queued and made again
 * when they answer. Callbacks hold the controller weakly.
 */
#include "ui/instruments/KSMgrVIController.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "client/facade/DOZERUZSkinIdxInfo.h"
#include "client/facade/DOZERUZSkinInfo.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "platform/mainloop/MainLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Motion.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SideMenuContainer.h"
#include "platform/ui/StringFormat.h"
#include "platform/ui/TextLayout.h"
#include "ui/diagnosis/KSUnitSearchViewController.h"
#include "ui/instruments/KSMeterBoardFullScreenViewController.h"
#include "ui/instruments/KSMeterServices.h"
#include "ui/instruments/KSVIMeterBoardEditViewController.h"
#include "ui/instruments/KSVISkinSelViewController.h"
#include "ui/instruments/KSVITabServices.h"
#include "ui/instruments/KSVIUnitSelViewController.h"
#include "ui/instruments/KSVIUnitsViewController.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

namespace {

// Weak, so that getInstance does not keep the controller alive: it gives null before viewDidLoad
// has run and after the controller is gone.
std::weak_ptr<KSMgrVIController> g_instance;

std::string local(const char* key) { return StaticTools::getUILocalString(key); }

void alert(const char* key) { StaticTools::showAlertWithTitle(local(key), "", local("btn_sure")); }

constexpr double kPageControlHeight = 20;

// The tab's root view: it lays its parts out within whatever frame the tab
// page gets (above a tab bar, the page is shorter than the screen).
class TabPageView : public ui::View {
public:
    using ui::View::View;
    // Set in viewDidLoad with a weak pointer to the controller; a strong one would make a cycle,
    // since the controller owns this view.
    std::function<void()> onLayout;
    void layoutSubviews() override {
        if (onLayout) onLayout();
    }
};

}  // namespace

KSMgrVIController::KSMgrVIController(KSMeterServices* services)
    : m_services(services ? *services : KSMeterServices::shared()) {}

// Releases what is still running if the controller goes without viewDidDisappear having been
// called.
KSMgrVIController::~KSMgrVIController() {
    if (m_motionHandle) ui::Motion::shared().stopUpdates(m_motionHandle);
    if (m_monitorUnitBegun) m_services.endMonitorUnit();
    // firstLayout adds the listener and sets bInited, so the flag tells whether there is one to
    // remove. The raw pointer is used because shared_from_this no longer works in a destructor.
    if (bInited) KSVITabServices::shared().removeListener(this);
}

std::shared_ptr<KSMgrVIController> KSMgrVIController::getInstance() { return g_instance.lock(); }

double KSMgrVIController::now() const {
    ui::MainLoop* loop = ui::MainLoop::current();
    // Without a main loop the time stands at 0, so the gap between shakes never passes.
    return loop ? loop->clock().wallSeconds() : 0;
}

// The frames here are for a full screen and are replaced by layoutPage once the real bounds are
// known. The title bar is added last, so it lies over the scroll view.
void KSMgrVIController::loadView() {
    const double w = ui::Screen::kWidth, h = ui::Screen::kHeight;
    auto v = std::make_shared<TabPageView>(ui::Rect(0, 0, w, h));
    v->setBackgroundColor(ui::Color::black());
    titleBarView = std::make_shared<ui::View>(ui::Rect(0, 0, w, 64));
    myScrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, 64, w, h - 64 - kPageControlHeight));
    myScrollView->setPagingEnabled(true);
    pageControllerView = std::make_shared<ui::PageControl>(ui::Rect(0, h - kPageControlHeight, w, kPageControlHeight));
    v->addSubview(myScrollView);
    v->addSubview(pageControllerView);
    v->addSubview(titleBarView);
    setView(v);
}

void KSMgrVIController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSMgrVIController>(shared_from_this());
    g_instance = me;
    std::weak_ptr<KSMgrVIController> weak = me;
    // Counting starts at load, so a shake in the first kShakeGap seconds changes nothing.
    preShrekTime = now();
    pageControllerView->setNumberOfPages(0);
    barView = KSNaviBarView::createWithTitle(local("KSMgrVIController_title"),
                                             {"btn_more_common", "btn_more_pressed", me,
                                              [weak] {
                                                  auto s = weak.lock();
                                                  // Climbs the chain of parents to the nearest side
                                                  // menu container; without one the button does
                                                  // nothing.
                                                  for (auto p = s ? s->parent() : nullptr; p; p = p->parent())
                                                      if (auto side = std::dynamic_pointer_cast<ui::SideMenuContainer>(p)) {
                                                          side->showMenu(true);
                                                          break;
                                                      }
                                              }},
                                             {"btn_menu_common", "btn_menu_pressed", me, [weak] {
                                                  if (auto s = weak.lock()) s->showSelfMenu();
                                              }});
    // layoutPage takes the top of the pages from this frame, so it has to match the bar.
    titleBarView->setFrame(barView->frame());
    titleBarView->addSubview(barView);
    // The title is a board's name, of any length: one line, ending in "…"
    // when it does not fit, never a second line cut off at the bar's foot.
    if (auto title = barView->titleLabel()) {
        ui::Rect f = title->frame();
        // One letter measured in a practically unbounded box gives the height of a single line in
        // the title's style.
        const double line = std::ceil(ui::TextLayout::measure(std::string(1, 'M'), {1e7, 1e7}, title->style()).height);
        // Keeps the line centred in the old frame: with a height of 44 and a line of 21, y moves
        // down 11.5. A line taller than the frame moves nothing, and the height stays 44.
        f.origin.y += std::max(0.0, (f.height() - line) / 2);
        f.size.height = std::min(f.height(), line);
        title->setFrame(f);
    }
    myScrollView->setDelegate(me);
    if (auto page = std::dynamic_pointer_cast<TabPageView>(view()))
        page->onLayout = [weak] {
            if (auto s = weak.lock()) s->layoutPage();
        };
    // The dots step a page as a drag does.
    pageControllerView->addAction(ui::ControlEvent::ValueChanged, ui::Action(weak, [weak] {
                                      if (auto s = weak.lock()) s->turnToPage(s->currentPage());
                                  }));
}

// Runs on each layout pass of the root view and once from firstLayout. The title keeps its place,
// the dots take the foot and the scroll view gets what lies between, never less than 0 high.
void KSMgrVIController::layoutPage() {
    const ui::Rect b = view()->bounds();
    const double top = titleBarView->frame().maxY();
    pageControllerView->setFrame(ui::Rect(0, b.height() - kPageControlHeight, b.width(), kPageControlHeight));
    myScrollView->setFrame(ui::Rect(0, top, b.width(), std::max(0.0, b.height() - top - kPageControlHeight)));
    // Until firstLayout is done there are no pages to move. Afterwards an unchanged size ends the
    // work here, so ordinary layout passes don't touch the scroll offset.
    if (!bInited || myScrollView->frame().size == scrollFrame.size) return;
    // A new page size: every placed board, the content and the offset follow.
    scrollFrame = myScrollView->frame();
    const double pw = scrollFrame.size.width, ph = scrollFrame.size.height;
    const int n = static_cast<int>(meterBoardViewArray.size());
    myScrollView->setContentSize({n * pw, ph});
    for (int i = 0; i < n; ++i)
        if (meterBoardViewArray[i]) meterBoardViewArray[i]->setFrame(ui::Rect(i * pw, 0, pw, ph));
    // The offset is in points, so it has to be worked out again to stay on the same page: page 2
    // lies at 640 with pages 320 wide and at 750 with pages 375 wide.
    myScrollView->setContentOffset({currentPage() * pw, 0});
}

// Moves the offset alone; the boards and the watch are switched in scrollViewDidScroll.
void KSMgrVIController::turnToPage(int page) { myScrollView->setContentOffset({page * scrollFrame.size.width, 0}); }

// Runs once, from the first viewWillAppear. The order matters: frames first, then the page size,
// then the boards, which are placed with that size.
void KSMgrVIController::firstLayout() {
    layoutPage();
    // layoutPage returned early because bInited is still false, so the page size is taken here;
    // without it the boards would be built with an empty frame.
    scrollFrame = myScrollView->frame();
    updateScrollViewContent();
    auto me = std::dynamic_pointer_cast<KSMgrVIController>(shared_from_this());
    KSVITabServices::shared().addListener(me);
    std::weak_ptr<KSMgrVIController> weak = me;
    m_services.observeBoardsReadable(weak, [weak] {
        if (auto s = weak.lock()) s->boardsReadable();
    });
    if (auto board = visibleBoard()) board->dataUpdated();
    // Set last: until now boardsReadable returns at once and layoutPage leaves the pages alone.
    bInited = true;
}

void KSMgrVIController::boardsReadable() {
    if (!bInited) return;
    if (!bShowed) {
        // Read when the tab shows again, as after any change out of sight;
        // a page sliding in may have drawn its meters while refused.
        bScrollViewUpdated = true;
        bDataUpdated = true;
        return;
    }
    // What a refused read left out comes in now: the pages and their count,
    // the header, the boards' meters (one drawn meanwhile is drawn again in
    // full). A watch refused is begun, so that the board shown is live
    // without a swipe.
    updateScrollViewContent();
    everyBoardDataUpdated();
    if (!m_monitorUnitBegun || visibleBoard() != m_monitored) {
        // Needed even when the watch was refused: beginMonitor had already told the board to
        // begin, and endMonitor closes that half.
        endMonitor();
        beginMonitor();
    }
}

void KSMgrVIController::viewWillAppear(bool) {
    if (!bInited) firstLayout();
    // The login handlers change this image only while the tab shows, so a login or logout made out
    // of sight is caught up here.
    if (barView && barView->leftTishiImageView())
        barView->leftTishiImageView()->setHidden(m_services.isLogined());
}

// Works off what was marked while the tab was hidden, then starts the watch and the shake
// detection that viewDidDisappear had stopped.
void KSMgrVIController::viewDidAppear(bool) {
    bShowed = true;
    // The pages come first, so that the updates below reach the boards now in the slots and not
    // ones about to be replaced.
    if (bScrollViewUpdated) updateScrollViewContent();
    if (bCurUnitUpdated)
        if (auto board = visibleBoard()) board->unitUpdated();
    if (bDataUpdated) everyBoardDataUpdated();
    bScrollViewUpdated = bCurUnitUpdated = bDataUpdated = false;
    // A board renamed on a page above (its detail in the editor, or My
    // boards) keeps its page: the header reads its title again.
    updateControllerTitle();
    beginMonitor();
    if (ui::MainLoop* loop = ui::MainLoop::current()) {
        // Ends any earlier subscription, so that a second appearance without a disappearance
        // between them does not leave two running.
        if (m_motionHandle) ui::Motion::shared().stopUpdates(m_motionHandle);
        std::weak_ptr<KSMgrVIController> weak = std::dynamic_pointer_cast<KSMgrVIController>(shared_from_this());
        m_motionHandle = ui::Motion::shared().startUpdates(
            *loop, kShakeInterval,
            [weak](const ui::Motion::Sample& s) {
                if (auto self = weak.lock()) self->onAcceleration(s.x, s.y, s.z);
            },
            weak);
    }
}

void KSMgrVIController::viewDidDisappear(bool) {
    // From here on the change handlers mark flags instead of rebuilding pages nobody sees.
    bShowed = false;
    endMonitor();
    if (m_motionHandle) ui::Motion::shared().stopUpdates(m_motionHandle);
    // Zero means no subscription, so neither the destructor nor the next appearance stops this one
    // again.
    m_motionHandle = 0;
}

// Drops the board views of a hidden tab but keeps the slots, so the page count and the current
// page survive. The flag makes viewDidAppear build the views again.
void KSMgrVIController::didReceiveMemoryWarning() {
    if (bShowed) return;
    for (auto& slot : meterBoardViewArray) {
        if (!slot) continue;
        slot->removeFromSuperview();
        slot = nullptr;
    }
    bScrollViewUpdated = true;
}

// Counts the filled slots, not the pages: with five pages and page 2 current, slots 1 to 3 are
// filled and the answer is 3.
int KSMgrVIController::boardViewCount() const {
    int n = 0;
    for (auto& slot : meterBoardViewArray) n += slot != nullptr;
    return n;
}

// Null when the page is out of range or its slot is empty, which happens while busy boards refuse
// the read; callers have to check.
std::shared_ptr<KSMeterBoardView> KSMgrVIController::visibleBoard() const {
    const int p = currentPage();
    if (p < 0 || p >= static_cast<int>(meterBoardViewArray.size())) return nullptr;
    return meterBoardViewArray[p];
}

// Pair it with endMonitor. There are two halves: the board itself is told to begin, and the
// services are asked to watch its unit.
void KSMgrVIController::beginMonitor() {
    if (meterBoardViewArray.empty()) return;
    auto board = visibleBoard();
    if (!board) return;
    board->beginMonitor();
    // The services may refuse. m_monitored is set all the same, and the false flag is how
    // boardsReadable and pagesChanged know that the watch has to be begun again.
    m_monitorUnitBegun = m_services.beginMonitorUnit(board->unitUuid(), this);
    m_monitored = board;
}

// May be called with no watch running.
void KSMgrVIController::endMonitor() {
    if (meterBoardViewArray.empty() && !m_monitored) return;
    // Ends the board that was begun, which need not be the visible one: the page may have moved or
    // the slot may have been refilled since.
    if (auto board = m_monitored ? m_monitored : visibleBoard()) board->endMonitor();
    if (m_monitorUnitBegun) m_services.endMonitorUnit();
    m_monitorUnitBegun = false;
    m_monitored = nullptr;
}

// The page count is settled first because it can move the current page, which the two later steps
// read.
void KSMgrVIController::updateScrollViewContent() {
    adjustScrollViewAndPageCtrl();
    adjustMeterViewsInScrollViewByPageIdx(currentPage());
    updateControllerTitle();
}

// Fits the slots, the content width and the dots to the number of units in the selected vehicle.
// It places no boards: new slots stay empty until adjustMeterViewsInScrollViewByPageIdx fills
// those near the current page.
void KSMgrVIController::adjustScrollViewAndPageCtrl() {
    const _DEZUVUuid_t vehicle = m_services.curSelVehicle();
    if (!(vehicle == curVehicleUuid)) {
        for (auto& slot : meterBoardViewArray)
            if (slot) slot->removeFromSuperview();
        // A watched board stays alive in m_monitored after its slot is gone, so endMonitor can
        // still reach it.
        meterBoardViewArray.clear();
        pageControllerView->setNumberOfPages(0);
        pageControllerView->setCurrentPage(0);
        myScrollView->setContentOffset({0, 0});
    }
    curVehicleUuid = vehicle;
    // While the boards are busy (a picture going up) the count reads 0: the
    // pages stay as they are, and are read again once the boards answer.
    if (m_services.boardsBusy()) return;
    // A negative count is taken as no units.
    const int n = std::max(0, m_services.getUnitCntInVehicle(vehicle));
    const int m = static_cast<int>(meterBoardViewArray.size());
    if (n == m) return;
    const double pw = scrollFrame.size.width, ph = scrollFrame.size.height;
    if (n < m) {
        for (int i = n; i < m; ++i)
            if (meterBoardViewArray[i]) meterBoardViewArray[i]->removeFromSuperview();
        meterBoardViewArray.resize(n);
        myScrollView->setContentSize({n * pw, ph});
        // Read before the count is cut, so it is the page shown until now. Going from 4 pages to 2
        // with page 3 current leads to page 1.
        const int cur = pageControllerView->currentPage();
        pageControllerView->setNumberOfPages(n);
        if (cur >= n) pageControllerView->setCurrentPage(n - 1);
    } else {
        meterBoardViewArray.resize(n);
        myScrollView->setContentSize({n * pw, ph});
        pageControllerView->setNumberOfPages(n);
    }
    // With no pages left, n - 1 above is -1; the current page is brought back to 0.
    if (pageControllerView->currentPage() < 0) pageControllerView->setCurrentPage(0);
}

// Makes a new object from the skin in use now. Boards created in one pass share a single one.
std::shared_ptr<DOZERUZSkinInfo> KSMgrVIController::currentSkin() {
    auto skin = std::make_shared<DOZERUZSkinInfo>();
    m_services.getSkin(m_services.curVISkin(), skin.get());
    return skin;
}

// Keeps views for page p and the page on either side: with five pages and p 2, slots 1, 2 and 3.
// Views outside that range are taken out first, so that one of them can be used again below.
void KSMgrVIController::adjustMeterViewsInScrollViewByPageIdx(int p) {
    const int n = static_cast<int>(meterBoardViewArray.size());
    std::shared_ptr<DOZERUZSkinInfo> skin;
    const _DEZUVUuid_t vehicle = curVehicleUuid;
    std::shared_ptr<KSMeterBoardView> spare;
    for (int i = 0; i < n; ++i) {
        if ((i < p - 1 || i > p + 1) && meterBoardViewArray[i]) {
            meterBoardViewArray[i]->removeFromSuperview();
            // The watch ends before the view is let go or given to another unit.
            if (meterBoardViewArray[i] == m_monitored) endMonitor();
            // One view is kept for reuse, the last one found; any others taken out are released
            // here.
            spare = meterBoardViewArray[i];
            meterBoardViewArray[i] = nullptr;
        }
    }
    const double pw = scrollFrame.size.width, ph = scrollFrame.size.height;
    std::weak_ptr<KSMgrVIController> weak = std::dynamic_pointer_cast<KSMgrVIController>(shared_from_this());
    // The range is cut at both ends: page 0 gives slots 0 and 1, and with no pages the loop does
    // not run.
    for (int i = std::max(p - 1, 0); i <= std::min(p + 1, n - 1); ++i) {
        DOZERUZUnitIdxInfo info;
        auto& slot = meterBoardViewArray[i];
        // A page the busy boards refused to read keeps its board, or waits
        // for them to answer to get one.
        if (!m_services.getUnitIdxInfoInVehicle(&info, i, vehicle) && m_services.boardsBusy()) continue;
        // Compares units, not positions: after an insertion or a removal a slot may hold the view
        // of a unit that has moved to another page.
        if (slot && slot->unitUuid() == info.uuid) continue;
        if (slot) {
            slot->removeFromSuperview();
            if (slot == m_monitored) endMonitor();
            slot = nullptr;
        }
        const ui::Rect frame(i * pw, 0, pw, ph);
        std::shared_ptr<KSMeterBoardView> board;
        if (spare) {
            // A reused view needs no skin: applySkin gives a new one to all placed boards, and
            // this view was placed until this pass.
            board = std::move(spare);
            spare = nullptr;
            board->setFrame(frame);
        } else {
            board = std::make_shared<KSMeterBoardView>(frame, &m_services);
            // Read at most once per pass, and not at all when no view has to be made.
            if (!skin) skin = currentSkin();
            board->setSkinInfo(skin);
            board->setBackgroundColor(ui::Color::clear());
        }
        // The unit is set before dataUpdated, so that the board reads the new unit and not the one
        // it showed before.
        board->setUnitUuid(info.uuid);
        board->dataUpdated();
        board->setTestSingleTapTarget(weak);
        board->setTestSingleTapSelector([weak] {
            if (auto self = weak.lock()) self->fullScreenShow();
        });
        slot = board;
        myScrollView->addSubview(board);
    }
}

std::string KSMgrVIController::shareName() {
    DOZERUZUnitIdxInfo info;
    // A read refused (the boards answer none while a picture goes up): the
    // name the header shows.
    if (!m_services.getUnitIdxInfoInVehicle(&info, currentPage(), curVehicleUuid))
        return barView && barView->titleLabel() ? barView->titleLabel()->text() : std::string();
    // An untitled board is shared under its own fallback text, while the header falls back to the
    // tab's title.
    const std::string title = info.title.value_or("");
    return title.empty() ? local("KSVIMeterBoardTitle_NoTitle") : title;
}

// Shows the current board's title, or the tab's title when there is no board or the board has no
// name.
void KSMgrVIController::updateControllerTitle() {
    std::string title;
    if (!hasNoBoard()) {
        DOZERUZUnitIdxInfo info;
        // A read refused (the boards answer none while a picture goes up)
        // tells nothing new: the header keeps the name it shows.
        if (!m_services.getUnitIdxInfoInVehicle(&info, currentPage(), curVehicleUuid)) return;
        title = info.title.value_or("");
    }
    if (title.empty()) title = local("KSMgrVIController_title");
    if (barView && barView->titleLabel()) barView->titleLabel()->setText(title);
}

// Switches the current page, the placed boards, the watch and the header when the offset passes
// the middle between two pages.
void KSMgrVIController::scrollViewDidScroll(ui::ScrollView& sv) {
    // A zero width would be divided by below.
    if (sv.frame().size.width <= 0 || meterBoardViewArray.empty()) return;
    const double w = sv.frame().size.width;
    // Rounds to the nearest page: with a width of 320, an offset of 150 gives floor(-0.03) + 1 =
    // 0, and 170 gives floor(0.03) + 1 = 1.
    const int page = static_cast<int>(std::floor((sv.contentOffset().x - w / 2) / w) + 1);
    // An equal page number is not enough to stop: after a tap on the dots the page control is
    // already on the new page while the old board is still watched.
    if (page == currentPage() && visibleBoard() && visibleBoard() == m_monitored) return;
    // Taken before endMonitor, which clears m_monitored.
    const bool monitoring = m_monitored != nullptr || bShowed;
    endMonitor();
    pageControllerView->setCurrentPage(page);
    adjustMeterViewsInScrollViewByPageIdx(currentPage());
    if (monitoring) beginMonitor();
    updateControllerTitle();
}

void KSMgrVIController::onUpdated() {
    // In the background the update is dropped without being marked.
    if (KSVITabServices::shared().isBackground()) return;
    if (auto board = visibleBoard()) board->dataUpdated();
}

// Includes the neighbours, so that a page sliding in already shows the new data.
void KSMgrVIController::everyBoardDataUpdated() {
    for (auto& slot : meterBoardViewArray)
        if (slot) slot->dataUpdated();
}

// Brings the pages up to date after a change of account or vehicle. On a hidden tab it leaves a
// mark and viewDidAppear does the work; rewatch restarts the watch even if the visible board is
// the same.
void KSMgrVIController::rebuildOrMark(bool rewatch) {
    if (!bShowed) {
        bScrollViewUpdated = true;
        return;
    }
    updateScrollViewContent();
    // Another vehicle or account while the tab shows: the board now visible
    // is watched in place of the one that went with the old pages (after an
    // account swap, whose watch went with the old account, in any case).
    if (rewatch || visibleBoard() != m_monitored) {
        endMonitor();
        beginMonitor();
    }
}

void KSMgrVIController::onUserLoginedOnline(bool, const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) {
    rebuildOrMark(true);
    // Done while the tab shows; otherwise viewWillAppear sets it from isLogined.
    if (bShowed && barView && barView->leftTishiImageView()) barView->leftTishiImageView()->setHidden(true);
}

void KSMgrVIController::onUserOnline(const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) { rebuildOrMark(); }

void KSMgrVIController::onUserLogout() {
    rebuildOrMark(true);
    if (bShowed && barView && barView->leftTishiImageView()) barView->leftTishiImageView()->setHidden(false);
}

void KSMgrVIController::onVehicleSelChanged() { rebuildOrMark(); }

// The arguments are not looked at: a change in any vehicle's status refreshes all placed boards,
// or marks them when the tab is hidden.
void KSMgrVIController::onVehicleStatusUpdated(const _DEZUVUuid_t&, const std::shared_ptr<DEZUVConnectStatusContent>&) {
    if (bShowed)
        everyBoardDataUpdated();
    else
        bDataUpdated = true;
}

// Puts the unit in at the page now shown, or at 0 when there is none. Success just marks the pages
// as changed; the caller or viewDidAppear rebuilds them.
void KSMgrVIController::insertAtVisiblePage(const _DEZUVUuid_t& unitUuid) {
    if (m_services.insertUnitToVehicle(unitUuid, m_services.curSelVehicle(), hasNoBoard() ? 0 : currentPage())) {
        bScrollViewUpdated = true;
        return;
    }
    // Refused only because the boards are busy: the board goes in once they
    // answer, and its page shows then.
    if (m_services.boardsBusy(unitUuid))
        return retryWhenBoardsAnswer([unitUuid](KSMgrVIController& s) {
            // Goes through the whole method again, so boards that are busy once more lead to
            // another wait. The flag tells whether the unit was taken and the pages need a
            // rebuild.
            s.insertAtVisiblePage(unitUuid);
            if (s.bScrollViewUpdated) s.pagesChanged();
        });
    // A board the vehicle did not take gets no page, and the person is told
    // why the board they chose does not show.
    alert("DEZUV_Ret_failed");
}

// The vehicle is passed in and kept for the retry, so a selection changed while waiting does not
// move the removal to another vehicle. After a direct success the pages are left to the caller;
// after a wait they are rebuilt here.
void KSMgrVIController::removeFromVehicle(const _DEZUVUuid_t& unitUuid, const _DEZUVUuid_t& vehicle) {
    if (m_services.removeUnitInVehicle(unitUuid, vehicle)) return;
    if (m_services.boardsBusy(unitUuid))
        return retryWhenBoardsAnswer([unitUuid, vehicle](KSMgrVIController& s) {
            s.removeFromVehicle(unitUuid, vehicle);
            s.pagesChanged();
        });
    alert("DEZUV_Ret_failed");
}

void KSMgrVIController::resetInVehicle(const _DEZUVUuid_t& unitUuid, const _DEZUVUuid_t& vehicle) {
    if (KSVITabServices::shared().clearUnitInVehicle(unitUuid, vehicle)) return;
    if (m_services.boardsBusy(unitUuid))
        return retryWhenBoardsAnswer([unitUuid, vehicle](KSMgrVIController& s) {
            // After a wait the boards' data is read again, at once or when the tab next shows; the
            // pages themselves do not change.
            s.resetInVehicle(unitUuid, vehicle);
            if (s.bShowed) s.everyBoardDataUpdated();
            else s.bDataUpdated = true;
        });
    alert("DEZUV_Ret_failed");
}

// Unlike rebuildOrMark, it also begins a watch again that the services had refused, even if the
// visible board is the same.
void KSMgrVIController::pagesChanged() {
    if (!bShowed) {
        bScrollViewUpdated = true;
        return;
    }
    bScrollViewUpdated = false;
    updateScrollViewContent();
    if (!m_monitorUnitBegun || visibleBoard() != m_monitored) {
        endMonitor();
        beginMonitor();
    }
}

// Holds a change the busy boards refused and makes it once they answer. If the controller is gone
// by then, nothing is done.
void KSMgrVIController::retryWhenBoardsAnswer(std::function<void(KSMgrVIController&)> call) {
    std::weak_ptr<KSMgrVIController> weak = std::dynamic_pointer_cast<KSMgrVIController>(shared_from_this());
    // Each wait's token is held until its call is made.
    auto slot = std::make_shared<std::weak_ptr<void>>();
    // The callback has to know its own token to drop it, but the token exists only after this call
    // returns; slot carries it across. It is weak there, so the callback does not keep its own
    // token alive.
    auto token = m_services.whenBoardsAnswer([weak, slot, call = std::move(call)] {
        auto s = weak.lock();
        if (!s) return;
        // The finished wait is dropped before the call, which may add a new one if the boards are
        // busy again.
        std::erase(s->m_boardWaits, slot->lock());
        call(*s);
    });
    *slot = token;
    // Keeps the wait alive for as long as the controller is.
    m_boardWaits.push_back(std::move(token));
}

// Also heard while the tab shows: a board the busy boards took in late.
void KSMgrVIController::uintsChangedInVIUnitsViewController(KSVIUnitsViewController&) { pagesChanged(); }

void KSMgrVIController::viUnitSelViewController(KSVIUnitSelViewController&, const _DEZUVUuid_t& unitUuid) {
    insertAtVisiblePage(unitUuid);
}

// The editor tells of its board before it hands over the board's picture,
// which makes the boards answer no reads while it goes up: the pages and the
// header read the board now rather than when the tab shows again.
void KSMgrVIController::viMeterBoardEditViewControllerAddedUnit(KSVIMeterBoardEditViewController&,
                                                                const _DEZUVUuid_t& unitUuid) {
    insertAtVisiblePage(unitUuid);
    // The flag shows that the unit was taken; while an insertion is still waiting there is nothing
    // new to read.
    if (!bScrollViewUpdated) return;
    updateScrollViewContent();
    // The work is done, so viewDidAppear need not rebuild the pages again.
    bScrollViewUpdated = false;
}

void KSMgrVIController::viMeterBoardEditViewControllerUpdatedUnit(KSVIMeterBoardEditViewController&,
                                                                  const _DEZUVUuid_t&) {
    // The editor is opened on the visible board, so that is the one refreshed, whatever unit is
    // passed.
    if (auto board = visibleBoard()) board->unitUpdated();
    updateControllerTitle();
}

// The search page lies over this tab, so a mark is enough: viewDidAppear reads the pages again.
void KSMgrVIController::unitAddedInSearchViewController(KSUnitSearchViewController&) { bScrollViewUpdated = true; }

void KSMgrVIController::applySkin(const _DEZUVUuid_t& skinUuid) {
    // A skin not taken is said; the boards keep the one in use.
    if (!KSVITabServices::shared().setCurVISkin(skinUuid)) return alert("DEZUV_Ret_failed");
    // One object serves all placed boards; a board made later gets its skin through currentSkin.
    auto skin = std::make_shared<DOZERUZSkinInfo>();
    m_services.getSkin(skinUuid, skin.get());
    for (auto& slot : meterBoardViewArray)
        if (slot) slot->setSkinInfo(skin);
}

// Takes a position in the skin list, as the picker and the shake give it; a position that can't be
// read changes nothing.
void KSMgrVIController::skinUpdate(int skinIndex) {
    DOZERUZSkinIdxInfo info;
    if (!KSVITabServices::shared().getSkinIdxInfo(&info, skinIndex)) return;
    applySkin(info.uuid);
}

// Moves on to the next skin when the device is shaken. One axis beyond the threshold is enough, in
// either direction.
void KSMgrVIController::onAcceleration(double x, double y, double z) {
    if (!(std::fabs(x) > kShakeG || std::fabs(y) > kShakeG || std::fabs(z) > kShakeG)) return;
    auto& t = KSVITabServices::shared();
    if (!t.isShakeChangeSkin()) return;
    const double at = now();
    // One shake yields many samples over the threshold; the gap keeps them from running through
    // several skins.
    if (!(at - preShrekTime > kShakeGap)) return;
    const int count = t.getSkinCnt();
    if (count <= 0) return;
    const _DEZUVUuid_t cur = m_services.curVISkin();
    // Stays 0 if the skin in use is not in the list, and the step below then goes on from the
    // first entry.
    int index = 0;
    DOZERUZSkinIdxInfo info;
    for (int i = 0; i < count; ++i) {
        // Emptied for each entry, so nothing is left over from the one before.
        info.clear();
        if (t.getSkinIdxInfo(&info, i) && info.uuid == cur) {
            index = i;
            break;
        }
    }
    // Wraps at the end: with three skins, index 2 is followed by 0. A single skin is followed by
    // itself.
    const int next = index + 1 >= count ? 0 : index + 1;
    skinUpdate(next);
    // Set even when the skin was not taken, so a refusal is not repeated with the next sample.
    preShrekTime = at;
}

// The right button's rectangle in the root view's coordinates, or an empty one without the button.
ui::Rect KSMgrVIController::menuAnchor() {
    if (!barView || !barView->rightBtn()) return {};
    const auto& button = barView->rightBtn();
    return ui::Rect(button->convertPoint({0, 0}, view().get()), button->bounds().size);
}

void KSMgrVIController::showSelfMenu() {
    static const char* const kKeys[] = {"KSVICtrlMenu_StyleChange", "KSVICtrlMenu_CreateMB", "KSVICtrlMenu_EditMB",
                                        "KSVICtrlMenu_DelMB",       "KSVICtrlMenu_ResetMB",  "btn_my_vehicle_viunit_mgr",
                                        "btn_share"};
    std::weak_ptr<KSMgrVIController> weak = std::dynamic_pointer_cast<KSMgrVIController>(shared_from_this());
    std::vector<ui::PopupMenu::Item> items;
    // The tag is the position in kKeys and the case number in selfMenuClick, so a new or moved
    // entry has to be changed in both places and in this count.
    for (int tag = 0; tag < 7; ++tag)
        items.push_back({local(kKeys[tag]), ui::Action(weak, [weak, tag] {
                             if (auto s = weak.lock()) s->selfMenuClick(tag);
                         }),
                         ui::TextAlignment::Left});
    auto menu = std::make_shared<ui::PopupMenu>(std::move(items));
    menu->showFrom(*view(), menuAnchor());
}

// A null unitUuid opens the editor for a new board. The pointer is read before the push and is not
// kept.
void KSMgrVIController::openEditor(const _DEZUVUuid_t* unitUuid) {
    auto nav = navigationController();
    auto editor = ui::Scenes::shared().instantiateAs<KSVIMeterBoardEditViewController>(
        "mgr_vi", "KSVIMeterBoardEditViewController");
    if (!nav || !editor) return;
    editor->delegate = std::dynamic_pointer_cast<KSVIMeterBoardEditViewControllerDelegate>(shared_from_this());
    if (unitUuid) editor->unitUuid = *unitUuid;
    nav->pushViewController(editor, true);
}

// Carries out one entry of the menu. Pages that are needed but missing, such as a navigation
// controller or a scene, end the action silently.
void KSMgrVIController::selfMenuClick(int tag) {
    auto nav = navigationController();
    auto self = shared_from_this();
    const bool logined = m_services.isLogined();
    auto board = visibleBoard();
    switch (tag) {
        case 0: {
            auto picker = ui::Scenes::shared().instantiateAs<KSVISkinSelViewController>("mgr_viskin",
                                                                                        "KSVISkinSelViewController");
            if (!nav || !picker) return;
            std::weak_ptr<KSMgrVIController> weak = std::dynamic_pointer_cast<KSMgrVIController>(self);
            picker->seledTarget = weak;
            picker->seledSelector = [weak](int index) {
                if (auto s = weak.lock()) s->skinUpdate(index);
            };
            nav->pushViewController(picker, true);
            return;
        }
        case 1:
            showAddUnitMenu();
            return;
        case 2:
            if (!logined) return alert("NoOperator_DemoUser");
            if (hasNoBoard()) return alert("KSVINoUnitTitle");
            // There can be pages and still no board here, while busy boards leave the slot empty.
            if (board) openEditor(&board->unitUuid());
            return;
        case 3:
            if (hasNoBoard()) return alert("KSVINoUnitTitle");
            if (!logined) return alert("NoOperator_DemoUser");
            {
                std::weak_ptr<KSMgrVIController> weak = std::dynamic_pointer_cast<KSMgrVIController>(self);
                // The deletion waits for the person's answer; delConfirm then takes the board
                // visible at that moment.
                StaticTools::showAlertWithContent(local("DelTishi"), self, [weak] {
                    if (auto s = weak.lock()) s->delConfirm();
                });
            }
            return;
        case 4:
            if (hasNoBoard()) return alert("KSVINoUnitTitle");
            if (board) resetInVehicle(board->unitUuid(), curVehicleUuid);
            return;
        case 5: {
            auto list = ui::Scenes::shared().instantiateAs<KSVIUnitsViewController>("mgr_vi", "KSVIUnitsViewController");
            if (!nav || !list) return;
            list->delegate = std::dynamic_pointer_cast<KSVIUnitsViewControllerDelegate>(self);
            list->vehicleUuid = m_services.curSelVehicle();
            nav->pushViewController(list, true);
            return;
        }
        case 6:
            // Without a board the tab shares itself, and its message says
            // so; a board's message names the board, as the header does.
            if (board)
                StaticTools::toShareWithView(*board, *this, ui::format("KSVIShareBoardFormat", shareName()));
            else
                StaticTools::toShareWithView(*view(), *this, local("KSVIShareNoBoard"));
            return;
        default:
            return;
    }
}

void KSMgrVIController::showAddUnitMenu() {
    if (!m_services.isLogined()) return alert("NoOperator_DemoUser");
    std::weak_ptr<KSMgrVIController> weak = std::dynamic_pointer_cast<KSMgrVIController>(shared_from_this());
    // Builds an entry that calls a member function through the weak pointer, so an open menu does
    // not keep the controller alive.
    auto item = [&](const char* key, void (KSMgrVIController::*fn)()) {
        return ui::PopupMenu::Item{local(key), ui::Action(weak, [weak, fn] {
                                       if (auto s = weak.lock()) ((*s).*fn)();
                                   }),
                                   ui::TextAlignment::Left};
    };
    auto menu = std::make_shared<ui::PopupMenu>(std::vector<ui::PopupMenu::Item>{
        item("AddUnitFromNet", &KSMgrVIController::onMenuAddUnitFormNet),
        item("AddUnitFromMyUnits", &KSMgrVIController::onMenuAddUnitFromMyUnits),
        item("AddUnitCreate", &KSMgrVIController::onMenuAddUnitCreate)});
    menu->showFrom(*view(), menuAnchor());
}

void KSMgrVIController::onMenuAddUnitFormNet() {
    auto nav = navigationController();
    auto store = ui::Scenes::shared().instantiateAs<KSUnitSearchViewController>("DownLoad", "KSUnitSearchViewController");
    if (!nav || !store) return;
    // As delegate, this controller is told of an added unit and marks its pages for the next
    // appearance.
    store->delegate = std::dynamic_pointer_cast<KSUnitSearchViewControllerDelegate>(shared_from_this());
    store->setSearchKind(0);
    nav->pushViewController(store, true);
}

void KSMgrVIController::onMenuAddUnitFromMyUnits() {
    auto nav = navigationController();
    auto picker = ui::Scenes::shared().instantiateAs<KSVIUnitSelViewController>("mgr_vi", "KSVIUnitSelViewController");
    if (!nav || !picker) return;
    picker->delegate = std::dynamic_pointer_cast<KSVIUnitSelViewControllerDelegate>(shared_from_this());
    // Tells the picker which vehicle it chooses for; the choice comes back through
    // viUnitSelViewController.
    picker->curVehicleUuid = m_services.curSelVehicle();
    nav->pushViewController(picker, true);
}

void KSMgrVIController::onMenuAddUnitCreate() { openEditor(nullptr); }

// The watch ends before its unit is removed and begins on whatever board then holds the page. With
// units A, B and C and B deleted on page 1, the last slot is cut, slot 1 still holds B's view, and
// the comparison of units replaces it with one for C. A refused removal leaves the pages alone,
// and the same board is watched again.
void KSMgrVIController::delConfirm() {
    auto board = visibleBoard();
    endMonitor();
    if (board) removeFromVehicle(board->unitUuid(), curVehicleUuid);
    updateScrollViewContent();
    beginMonitor();
}

// Called by a single tap on a board. The unit and the mode are set before the push, so the page
// has them when it comes up.
void KSMgrVIController::fullScreenShow() {
    auto board = visibleBoard();
    auto nav = navigationController();
    auto full = ui::Scenes::shared().instantiateAs<KSMeterBoardFullScreenViewController>(
        "mgr_vi", "KSMeterBoardFullScreenViewController");
    if (!board || !nav || !full) return;
    full->setUnitUuid(board->unitUuid());
    full->setShowMode(0);
    nav->pushViewController(full, false);
}
