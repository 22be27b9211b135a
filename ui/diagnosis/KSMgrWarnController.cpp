/*
 * Runs the warning units tab: a table with one add row followed by the current vehicle's warning
 * units, a title bar with menu and share buttons, and a note for an empty list. create records the
 * page as the instance and registers it as a listener, so login, logout and vehicle changes reach
 * it. These events and the callbacks of the pages it pushes end in reload, which asks the services
 * again instead of patching rows. The views come from loadView and are wired in viewDidLoad, in
 * that order.
 */
#include "ui/diagnosis/KSMgrWarnController.h"

#include "client/facade/DEZUVWarnDashBoard.h"
#include "client/facade/DEZUVWarnUnitIdxInfo.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabController.h"
#include "platform/ui/SideMenuContainer.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTabServices.h"
#include "ui/diagnosis/KSUnitSearchViewController.h"
#include "ui/diagnosis/KSWarnUnitDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitEditViewController.h"
#include "ui/diagnosis/KSWarnUnitSelViewController.h"
#include "ui/shell/StaticTools.h"

namespace {
// Weak, so the record does not keep the page alive; getInstance returns null once the page is
// gone.
std::weak_ptr<KSMgrWarnController> g_instance;
}  // namespace

std::shared_ptr<KSMgrWarnController> KSMgrWarnController::create() {
    auto page = std::make_shared<KSMgrWarnController>();
    g_instance = page;
    // Registration needs a shared pointer to the finished object, so it is done here and not in a
    // constructor. m_listening tells the destructor that there is something to undo.
    KSDiagTabServices::shared().addListener(page);
    page->m_listening = true;
    return page;
}

std::shared_ptr<KSMgrWarnController> KSMgrWarnController::getInstance() { return g_instance.lock(); }

KSMgrWarnController::~KSMgrWarnController() {
    // The raw pointer is passed because shared_from_this can no longer give a shared pointer once
    // destruction has begun.
    if (m_listening) KSDiagTabServices::shared().removeListener(this);
}

void KSMgrWarnController::loadView() {
    // The base class has to go first: the view and contentView resized below are used without a
    // null check.
    KSDiagPageController::loadView();
    // A tab page: it ends above the tab bar, as the tab controller frames it,
    // and so does its table; else the last units lie under the bar, out of a
    // finger's reach.
    const double w = ui::Screen::kWidth, h = ui::Screen::kHeight - ui::TabController::kBarHeight;
    view()->setFrame(ui::Rect(0, 0, w, h));
    // The content keeps its top edge and takes the height that is left. With h at 600 and a top
    // edge at 64, it becomes 536 high and ends level with the view.
    contentView->setFrame(ui::Rect(0, contentView->frame().y(), w, h - contentView->frame().y()));
    view()->setBackgroundColor(ui::Color::white());
    // Made after contentView has its final frame, since the table takes its size from those
    // bounds.
    contentTableView = std::make_shared<ui::TableView>(contentView->bounds());
    KSDiagRegisterHeaderCell(*contentTableView, "SectionCell", StaticTools::getUILocalString("KSMgrWarnSectionUnits"),
                             true);
    KSDiagRegisterUnitCell(*contentTableView, "UnitCell", false);
    contentView->addSubview(contentTableView);
    // Below the add row, which stays: its "+" is the way the note names.
    emptyNote = KSEmptyListNote::addOver(*contentTableView, "KSMgrWarnUnitsEmpty");
    ui::Rect at = emptyNote->frame();
    at.origin.y += KSDiagCellHeight("SectionCell");
    emptyNote->setFrame(at);
}

void KSMgrWarnController::viewDidLoad() {
    // Covers a page that was not made through create. A live instance recorded earlier is left in
    // place.
    if (!getInstance()) g_instance = self<KSMgrWarnController>();
    auto me = shared_from_this();
    barView = KSNaviBarView::createWithTitle(StaticTools::getUILocalString("KSMgrWarnController_title"),
                                             {"btn_more_common", "btn_more_pressed", me, bind(&KSMgrWarnController::showMenu)},
                                             {"btn_share_common", "btn_share_pressed", me, bind(&KSMgrWarnController::onShare)});
    myNaviBarView->setFrame(barView->frame());
    myNaviBarView->addSubview(barView);
    auto page = self<KSMgrWarnController>();
    contentTableView->setDataSource(page);
    contentTableView->setDelegate(page);
    // Comes last, when the data source is set, and also decides whether the empty note is shown at
    // first.
    reload();
}

// Reads the login state again on each appearance, so the mark is right even if no login event has
// arrived.
void KSMgrWarnController::viewWillAppear(bool) { setBadge(KSDiagServices::shared().isLogined()); }

void KSMgrWarnController::setBadge(bool loggedIn) {
    // The mark is hidden while logged in and visible otherwise. Before viewDidLoad there is no bar
    // and the call does nothing, which viewWillAppear makes up for.
    if (barView && barView->leftTishiImageView()) barView->leftTishiImageView()->setHidden(loggedIn);
}

void KSMgrWarnController::reload() {
    // Events may arrive before the view is loaded. They can be dropped then, as viewDidLoad reads
    // the current list anyway.
    if (!contentTableView) return;
    contentTableView->reloadData();
    auto& s = KSDiagServices::shared();
    // The note follows the unit count, not the row count, which is at least 1 for a vehicle
    // without units because of the add row.
    if (emptyNote) emptyNote->showIfEmpty(s.getWarnUnitCntInVehicle(s.curSelVehicle()) <= 0);
}

void KSMgrWarnController::showMenu() {
    // Climbs the parents to the nearest side menu container and opens its menu there. If there is
    // none, the tap has no effect.
    for (auto p = parent(); p; p = p->parent())
        if (auto side = std::dynamic_pointer_cast<ui::SideMenuContainer>(p)) {
            side->showMenu(true);
            return;
        }
}

void KSMgrWarnController::onShare() {
    if (contentTableView)
        StaticTools::toShareWithView(*contentTableView, *this,
                                     KSDiagVehicleShareText("KSMgrWarnShare", "KSMgrWarnShareFormat",
                                                            KSDiagServices::shared().curSelVehicle()));
}

void KSMgrWarnController::showAddUnitMenu() {
    std::weak_ptr<KSMgrWarnController> weak = self<KSMgrWarnController>();
    auto item = [&](const char* key, void (KSMgrWarnController::*action)()) {
        // The weak target keeps an open menu from holding on to this page.
        return ui::PopupMenu::Item{StaticTools::getUILocalString(key), ui::Action(weak, bind(action)),
                                   ui::TextAlignment::Left};
    };
    auto menu = std::make_shared<ui::PopupMenu>(std::vector<ui::PopupMenu::Item>{
        item("AddUnitFromNet", &KSMgrWarnController::onMenuAddUnitFormNet),
        item("AddUnitFromMyWarnings", &KSMgrWarnController::onMenuAddUnitFromMyUnits),
        item("AddUnitCreate", &KSMgrWarnController::onMenuAddUnitCreate)});
    // The table sits inside contentView, so its own frame would be relative to that view. Its
    // bounds are converted to the coordinates of the page's view, in which the menu is placed.
    menu->showFrom(*view(), KSDiagMenuAnchor(m_addAnchor, *view(),
                                             contentTableView->convertRect(contentTableView->bounds(), view().get())));
}

void KSMgrWarnController::onMenuAddUnitFormNet() {
    auto store = instantiate<KSUnitSearchViewController>("KSUnitSearchViewController", "DownLoad");
    if (!store) return;
    // The delegate is set before the push, so a unit added in the store comes back through
    // unitAddedInSearchViewController and reloads the list.
    store->delegate = self<KSMgrWarnController>();
    store->setSearchKind(3);
    push(store);
}

void KSMgrWarnController::onMenuAddUnitFromMyUnits() {
    auto picker = instantiate<KSWarnUnitSelViewController>("KSWarnUnitSelViewController", "mgr_warn");
    if (!picker) return;
    picker->delegate = self<KSMgrWarnController>();
    // Only tells the picker which vehicle is meant. The chosen unit is inserted by
    // warnUnitSelViewController at the end of this class.
    picker->setCurVehicleUuid(KSDiagServices::shared().curSelVehicle());
    push(picker);
}

void KSMgrWarnController::onMenuAddUnitCreate() {
    auto editor = instantiate<KSWarnUnitEditViewController>("KSWarnUnitEditViewController", "mgr_warn");
    if (!editor) return;
    editor->delegate = self<KSMgrWarnController>();
    editor->vehicleUuid = KSDiagServices::shared().curSelVehicle();
    push(editor);
}

int KSMgrWarnController::numberOfRows(ui::TableView&, int) {
    // The extra row is the add row, so unit n stands in row n + 1: with 3 units there are rows 0
    // to 3.
    return KSDiagServices::shared().getWarnUnitCntInVehicle(KSDiagServices::shared().curSelVehicle()) + 1;
}

std::shared_ptr<ui::TableViewCell> KSMgrWarnController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    if (ip.row == 0) {
        auto cell = table.dequeueReusableCell("SectionCell");
        if (auto add = KSDiagCellButton(*cell, 100)) {
            // The cell is reused, and an action left from an earlier pass would open a second menu
            // on the same tap.
            add->removeAllActions();
            // The page owns the table and thus the button with this action, so strong pointers
            // here would keep the page and the button alive in a cycle.
            std::weak_ptr<KSMgrWarnController> weak = self<KSMgrWarnController>();
            std::weak_ptr<ui::Button> button = add;
            add->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak, button] {
                               auto s = weak.lock();
                               if (!s) return;
                               s->m_addAnchor = button;
                               s->showAddUnitMenu();
                           }));
        }
        return cell;
    }
    // A unit that went between the count and the read shows as an empty row.
    DEZUVWarnUnitIdxInfo info;
    auto cell = table.dequeueReusableCell("UnitCell");
    const bool read = KSDiagTabServices::shared().getWarnUnitIdxInfoInVehicle(&info, ip.row - 1,
                                                                              KSDiagServices::shared().curSelVehicle());
    KSDiagSetCellText(*cell, 100, read ? KSDiagUnitTitle(info.title, "KSWarnNoTitleUnit") : std::string());
    return cell;
}

double KSMgrWarnController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    return KSDiagCellHeight(ip.row == 0 ? "SectionCell" : "UnitCell");
}

void KSMgrWarnController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    // The add row is not a unit, and row - 1 would give the index -1. Its button has an action of
    // its own.
    if (ip.row < 1) return;
    const _DEZUVUuid_t vehicle = KSDiagServices::shared().curSelVehicle();
    auto info = std::make_shared<DEZUVWarnUnitIdxInfo>();
    KSDiagTabServices::shared().getWarnUnitIdxInfoInVehicle(info.get(), ip.row - 1, vehicle);
    auto board = std::make_shared<DEZUVWarnDashBoard>();
    KSDiagServices::shared().getWarnUnitDashBoard(info->uuid, board.get());
    auto page = instantiate<KSWarnUnitDetailViewController>("KSWarnUnitDetailViewController", "mgr_warn");
    if (!page) return;
    // Changes and deletions made on the detail page are reported to this delegate, which reloads
    // the list.
    page->delegate = self<KSMgrWarnController>();
    page->idxInfo = info;
    page->dashBoard = board;
    page->vehicleUuid = vehicle;
    push(page);
}

// A failed login refreshes the list but leaves the mark as it is.
void KSMgrWarnController::onUserLoginedFailed(int) { reload(); }
void KSMgrWarnController::onUserLoginedOnline(bool, const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) {
    reload();
    // The mark is cleared whatever the online flag says; the flag is not looked at.
    setBadge(true);
}
void KSMgrWarnController::onUserOnline(const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) { reload(); }
void KSMgrWarnController::onUserLogout() {
    reload();
    // Shows the mark at once instead of waiting for the next appearance of the page.
    setBadge(false);
}
void KSMgrWarnController::onVehicleSelChanged() { reload(); }

// This and the callbacks below ignore what they are given: the list is read afresh from the
// services, so the sender must have stored its change before calling.
void KSMgrWarnController::uintsChangedInWarnUnitsViewController(KSWarnUnitsViewController&) { reload(); }
void KSMgrWarnController::warnUnitEditControllerAdded(KSWarnUnitEditViewController*,
                                                      const std::shared_ptr<DEZUVWarnUnitIdxInfo>&,
                                                      const std::shared_ptr<DEZUVWarnDashBoard>&) {
    reload();
}
void KSMgrWarnController::warnUnitDetailControllerUpdated(KSWarnUnitDetailViewController*,
                                                          const std::shared_ptr<DEZUVWarnUnitIdxInfo>&,
                                                          const std::shared_ptr<DEZUVWarnDashBoard>&) {
    reload();
}
void KSMgrWarnController::warnUnitDetailControllerDeledUnit(KSWarnUnitDetailViewController*, const _DEZUVUuid_t&) {
    reload();
}
void KSMgrWarnController::unitAddedInSearchViewController(KSUnitSearchViewController&) { reload(); }

void KSMgrWarnController::warnUnitSelViewController(KSWarnUnitSelViewController&, const _DEZUVUuid_t& unit) {
    auto& s = KSDiagServices::shared();
    const _DEZUVUuid_t vehicle = s.curSelVehicle();
    // Passes the current number of warning units, the index just past the last one: 2 when there
    // are two. The table is reloaded only if the insertion succeeded.
    if (s.insertWarnUnitToVehicle(unit, vehicle, s.getWarnUnitCntInVehicle(vehicle))) reload();
}
