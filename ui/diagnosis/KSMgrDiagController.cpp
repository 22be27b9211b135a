/*
 * Runs the diagnosis tab: a title bar, a segmented control and a scroll view with three pages for
 * units, reports and clearing codes. The frame is laid out in loadView, but the pages are built
 * only when the tab first appears, and that is also when it starts listening to the tab services.
 * From then on login, logout and vehicle changes reload the unit and report tables, and some of
 * them set the badge on the left button. A weak global lets other screens reach the living tab
 * without keeping it alive.
 */
#include "ui/diagnosis/KSMgrDiagController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SideMenuContainer.h"
#include "platform/ui/TabController.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTabServices.h"
#include "ui/diagnosis/KSDiagUnitsViewController.h"
#include "ui/diagnosis/KSMgrDiagCleanDTCViewController.h"
#include "ui/diagnosis/KSMgrDiagReportViewController.h"
#include "ui/diagnosis/KSMgrDiagUnitViewController.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

namespace {
// Weak, so getInstance gives null once the tab is gone, and callers have to check.
std::weak_ptr<KSMgrDiagController> g_instance;
std::string local(const char* key) { return StaticTools::getUILocalString(key); }
}  // namespace

// The newest tab made here takes the global over, even if an older one still lives.
std::shared_ptr<KSMgrDiagController> KSMgrDiagController::create() {
    auto tab = std::make_shared<KSMgrDiagController>();
    g_instance = tab;
    return tab;
}

std::shared_ptr<KSMgrDiagController> KSMgrDiagController::getInstance() { return g_instance.lock(); }

KSMgrDiagController::~KSMgrDiagController() {
    // The flag is set right after addListener, so it tells whether there is a registration to take
    // back.
    if (bInited) KSDiagTabServices::shared().removeListener(this);
}

void KSMgrDiagController::loadView() {
    // A tab page: the tab bar takes the window's bottom, so the page (and the
    // pages of its scroll view, made from its height) ends above it, as the
    // tab controller frames it; a taller page would put its last rows under
    // the bar, out of a finger's reach.
    const double w = ui::Screen::kWidth, h = ui::Screen::kHeight - ui::TabController::kBarHeight;
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, w, h));
    v->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    setView(v);
    titleView = std::make_shared<ui::View>(ui::Rect(0, 0, w, 64));
    titleView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    v->addSubview(titleView);
    mySegmentedController = std::make_shared<ui::SegmentedControl>(
        std::vector<std::string>{local("KSMgrDiagSegUnits"), local("KSMgrDiagSegReports"), local("KSMgrDiagSegClearTC")},
        ui::Rect(10, 72, w - 20, 30));
    mySegmentedController->setSelectedIndex(0);
    v->addSubview(mySegmentedController);
    // The page area starts at 110: the segments begin at 72 and are 30 high, ending at 102, with a
    // gap of 8 below.
    myScrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, 110, w, h - 110));
    v->addSubview(myScrollView);
}

void KSMgrDiagController::viewDidLoad() {
    // A tab not made through create registers itself here, but never displaces one that is still
    // alive.
    if (!getInstance()) g_instance = std::dynamic_pointer_cast<KSMgrDiagController>(shared_from_this());
    auto me = shared_from_this();
    std::weak_ptr<KSMgrDiagController> weak = std::dynamic_pointer_cast<KSMgrDiagController>(me);
    // Turns a member function into a button callback that holds the tab weakly, so the bar, which
    // the tab owns, doesn't keep its owner alive in a cycle.
    auto call = [weak](void (KSMgrDiagController::*m)()) {
        return [weak, m] {
            if (auto s = weak.lock()) ((*s).*m)();
        };
    };
    barView = KSNaviBarView::createWithTitle(local("KSMgrDiagController_title"),
                                             {"btn_more_common", "btn_more_pressed", me, call(&KSMgrDiagController::showMenu)},
                                             {"btn_share_common", "btn_share_pressed", me, call(&KSMgrDiagController::onShare)});
    titleView->setFrame(barView->frame());
    titleView->addSubview(barView);
}

// The badge is set on every appearance, as the login state may have changed since the last one.
void KSMgrDiagController::viewWillAppear(bool) {
    if (!bInited) buildPages();
    setBadge(KSDiagServices::shared().isLogined());
}

void KSMgrDiagController::buildPages() {
    auto& scenes = ui::Scenes::shared();
    unitController = scenes.instantiateAs<KSMgrDiagUnitViewController>("Main", "KSMgrDiagUnitViewController");
    reportController = scenes.instantiateAs<KSMgrDiagReportViewController>("Main", "KSMgrDiagReportViewController");
    cleanDTCController = scenes.instantiateAs<KSMgrDiagCleanDTCViewController>("Main", "KSMgrDiagCleanDTCViewController");
    // If a page is missing, bInited stays false and nothing has been registered, so the next
    // appearance tries again from the start.
    if (!unitController || !reportController || !cleanDTCController) return;
    setUpPages({unitController, reportController, cleanDTCController});
    // sharedPageView finds the pages by these tags, so each must match its segment.
    unitController->view()->setTag(kUnitPageTag);
    reportController->view()->setTag(kReportPageTag);
    cleanDTCController->view()->setTag(kCleanPageTag);
    std::weak_ptr<KSMgrDiagController> weak = std::dynamic_pointer_cast<KSMgrDiagController>(shared_from_this());
    unitController->unitsChangedTarget = weak;
    // The callback holds the tab weakly, since the tab owns the unit page that stores it.
    unitController->unitsChangedSel = [weak] {
        if (auto s = weak.lock()) s->onUnitsChanged();
    };
    KSDiagTabServices::shared().addListener(std::dynamic_pointer_cast<KSMgrDiagController>(shared_from_this()));
    bInited = true;
}

// The badge is the hint for a user who is not logged in, so being logged in hides it. It does
// nothing before viewDidLoad has made the bar.
void KSMgrDiagController::setBadge(bool loggedIn) {
    if (barView && barView->leftTishiImageView()) barView->leftTishiImageView()->setHidden(loggedIn);
}

// Climbs the parents and opens the first side menu container it meets; without one the button does
// nothing.
void KSMgrDiagController::showMenu() {
    for (auto p = parent(); p; p = p->parent())
        if (auto side = std::dynamic_pointer_cast<ui::SideMenuContainer>(p)) {
            side->showMenu(true);
            return;
        }
}

// Null before loadView, or when no page carries the tag because the pages could not be built.
// onShare then shares nothing.
std::shared_ptr<ui::View> KSMgrDiagController::sharedPageView() const {
    if (!myScrollView) return nullptr;
    const int segment = selectedSegment();
    const int tag = segment == 0 ? kUnitPageTag : segment == 1 ? kReportPageTag : kCleanPageTag;
    return myScrollView->viewWithTag(tag);
}

void KSMgrDiagController::onShare() {
    // The message names the page shared and the vehicle whose it is.
    static const char* const kKeys[][2] = {{"KSMgrDiagShareUnits", "KSMgrDiagShareUnitsFormat"},
                                           {"KSMgrDiagShareReports", "KSMgrDiagShareReportsFormat"},
                                           {"KSMgrDiagShareClearTC", "KSMgrDiagShareClearTCFormat"}};
    const int segment = selectedSegment();
    // Segments 0 and 1 pick their own row and any other value the third, the same split as in
    // sharedPageView, so the text fits the page shown.
    const auto& keys = kKeys[segment == 0 ? 0 : segment == 1 ? 1 : 2];
    if (auto page = sharedPageView())
        StaticTools::toShareWithView(*page, *this,
                                     KSDiagVehicleShareText(keys[0], keys[1], KSDiagServices::shared().curSelVehicle()));
}

void KSMgrDiagController::showSelfMenu() {
    std::weak_ptr<KSMgrDiagController> weak = std::dynamic_pointer_cast<KSMgrDiagController>(shared_from_this());
    auto item = [&](const char* key, void (KSMgrDiagController::*m)()) {
        return ui::PopupMenu::Item{local(key), ui::Action(weak, [weak, m] {
                                       if (auto s = weak.lock()) ((*s).*m)();
                                   }),
                                   ui::TextAlignment::Left};
    };
    auto menu = std::make_shared<ui::PopupMenu>(std::vector<ui::PopupMenu::Item>{
        item("btn_my_diagunit_mgr", &KSMgrDiagController::onMgrMyUnit), item("btn_share", &KSMgrDiagController::onShare)});
    const auto& btn = barView->rightBtn();
    // The button lives in the bar's coordinates, the menu in the page's; the rectangle is
    // converted so that the menu opens at the button.
    menu->showFrom(*view(), btn->convertRect(btn->bounds(), view().get()));
}

void KSMgrDiagController::onMgrMyUnit() {
    auto list = ui::Scenes::shared().instantiateAs<KSDiagUnitsViewController>("mgr_diag", "KSDiagUnitsViewController");
    auto nav = navigationController();
    if (!list || !nav) return;
    // As the list's delegate this tab hears of edits when the user leaves the list, and reloads
    // both tables in uintsChangedInDiagUnitsViewController.
    list->delegate = std::dynamic_pointer_cast<KSMgrDiagController>(shared_from_this());
    nav->pushViewController(list, true);
}

// Services may report before the pages are built or before their tables are loaded, so each step
// is checked. The clearing page has no table and takes no part.
void KSMgrDiagController::reloadPages() {
    if (unitController && unitController->myTableView) unitController->myTableView->reloadData();
    if (reportController && reportController->myTableView) reportController->myTableView->reloadData();
}

// The change comes from the unit page itself, so only the reports beside it are reloaded.
void KSMgrDiagController::onUnitsChanged() {
    if (reportController && reportController->myTableView) reportController->myTableView->reloadData();
}

void KSMgrDiagController::uintsChangedInDiagUnitsViewController(KSDiagUnitsViewController&) { reloadPages(); }

// A failed login reloads the tables but leaves the badge as it was; only an online login and a
// logout change it here.
void KSMgrDiagController::onUserLoginedFailed(int) { reloadPages(); }
void KSMgrDiagController::onUserLoginedOnline(bool, const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) {
    reloadPages();
    setBadge(true);
}
void KSMgrDiagController::onUserOnline(const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) { reloadPages(); }
void KSMgrDiagController::onUserLogout() {
    reloadPages();
    setBadge(false);
}
// Both tables are reloaded for the newly selected vehicle; the badge follows the login alone and
// is left as it is.
void KSMgrDiagController::onVehicleSelChanged() { reloadPages(); }
