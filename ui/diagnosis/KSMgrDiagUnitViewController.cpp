/*
 * Builds a flat table out of two groups of units and starts every way of adding to them. rowKind
 * turns a row number into a heading or a position in a group, readUnit fetches the unit behind it,
 * and the table callbacks rest on these two. Taps on a heading's button go through showAddMenu to
 * a store, picker or editor page, each given this page as its delegate before it is pushed. Their
 * callbacks come back to unitsChanged, which reloads the table and then informs the owner.
 */
#include "ui/diagnosis/KSMgrDiagUnitViewController.h"

#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "platform/ui/PopupMenu.h"
#include "ui/diagnosis/KSDiagFillingView.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "platform/ui/Screen.h"
#include "ui/diagnosis/KSDiagModeUnitDetailViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"
#include "ui/diagnosis/KSDiagModeUnitViewController.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTabServices.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitViewController.h"
#include "ui/diagnosis/KSDiagUnitSelViewController.h"
#include "ui/diagnosis/KSUnitSearchViewController.h"
#include "ui/shell/StaticTools.h"

namespace {
// Asked anew on each call and not cached, so after a switch of vehicle a reload is enough to show
// the other list.
_DEZUVUuid_t curVehicle() { return KSDiagServices::shared().curSelVehicle(); }
}  // namespace

void KSMgrDiagUnitViewController::loadView() {
    // A page inside the tab: no bar of its own, the table fills it.
    auto v = std::make_shared<KSDiagFillingView>(ui::Rect(0, 0, ui::Screen::kWidth, ui::Screen::kHeight - 110));
    v->setBackgroundColor(ui::Color::white());
    setView(v);
    myTableView = std::make_shared<ui::TableView>(v->bounds());
    // The last argument is true for both headings, unlike on the reports page: cellForRow looks
    // for an add button in these cells.
    KSDiagRegisterHeaderCell(*myTableView, "SectionModeCell", StaticTools::getUILocalString("KSDiagSectionModeUnits"),
                             true);
    KSDiagRegisterHeaderCell(*myTableView, "SectionTraceCell",
                             StaticTools::getUILocalString("KSDiagSectionTraceUnits"), true);
    KSDiagRegisterUnitCell(*myTableView, "UnitCell", false);
    v->addSubview(myTableView);
}

void KSMgrDiagUnitViewController::viewDidLoad() {
    auto me = self<KSMgrDiagUnitViewController>();
    // The table exists only once loadView has run. The first reload comes after both the data
    // source and the delegate are set, so it can ask for rows and heights.
    myTableView->setDataSource(me);
    myTableView->setDelegate(me);
    myTableView->reloadData();
}

// Maps a row to its kind by the number of mode units alone. With modeCount 2, row 0 is the mode
// heading, rows 1 and 2 are mode units 0 and 1, row 3 is the trace heading and row 4 is trace unit
// 4 - 2 - 2 = 0. With modeCount 0, row 1 is already the trace heading. There is no upper limit
// here: a row past the end still comes out as a trace unit, and the read has to tell whether it
// exists.
KSMgrDiagUnitViewController::RowKind KSMgrDiagUnitViewController::rowKind(int row, int modeCount, int* index) {
    *index = 0;
    if (row == 0) return RowKind::ModeHeader;
    if (row <= modeCount) {
        *index = row - 1;
        return RowKind::ModeUnit;
    }
    if (row == modeCount + 1) return RowKind::TraceHeader;
    *index = row - modeCount - 2;
    return RowKind::TraceUnit;
}

int KSMgrDiagUnitViewController::numberOfRows(ui::TableView&, int) {
    // One row per unit plus the two headings. rowKind counts on exactly this layout, so a further
    // heading or footer needs a change in both places.
    return KSDiagServices::shared().getUnitCntInVehicle(curVehicle()) + 2;
}

// Static and free of page state, so the reports page can use it too. kind is written before any
// return and may be used after a false result; info is only meant to be used when the result is
// true.
bool KSMgrDiagUnitViewController::readUnit(int row, RowKind* kind, DEZUVDiagUnitIdxInfo* info) {
    auto& tab = KSDiagTabServices::shared();
    // One copy serves both the count and the read, so the index is worked out for the same vehicle
    // it is then looked up in.
    const _DEZUVUuid_t vehicle = curVehicle();
    int index = 0;
    *kind = rowKind(row, tab.getModeUnitCntInVehicle(vehicle), &index);
    if (*kind == RowKind::ModeUnit) return tab.getModeUnitIdxInfoInVehicle(info, index, vehicle);
    if (*kind == RowKind::TraceUnit) return tab.getTraceUnitIdxInfoInVehicle(info, index, vehicle);
    return false;
}

std::shared_ptr<ui::TableViewCell> KSMgrDiagUnitViewController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    RowKind kind;
    DEZUVDiagUnitIdxInfo info;
    const bool read = readUnit(ip.row, &kind, &info);
    if (kind == RowKind::ModeHeader || kind == RowKind::TraceHeader) {
        const bool mode = kind == RowKind::ModeHeader;
        auto cell = table.dequeueReusableCell(mode ? "SectionModeCell" : "SectionTraceCell");
        if (auto add = KSDiagCellButton(*cell, 100)) {
            // Heading cells are reused, so the button may still carry the action of an earlier
            // pass. Without this, one tap could open several menus.
            add->removeAllActions();
            // The action belongs to a button inside this page's own table. Holding the page or the
            // button strongly in it would form a cycle and keep them alive, hence the weak
            // pointers.
            std::weak_ptr<KSMgrDiagUnitViewController> weak = self<KSMgrDiagUnitViewController>();
            std::weak_ptr<ui::Button> button = add;
            add->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak, button, mode] {
                               auto s = weak.lock();
                               if (!s) return;
                               // Set before the menu is opened, because showAddMenu reads the
                               // anchor to place the menu.
                               s->m_addAnchor = button;
                               if (mode)
                                   s->showAddModeMenu();
                               else
                                   s->showAddTraceMenu();
                           }));
        }
        return cell;
    }
    // A unit that went between the count and the read shows as an empty row.
    auto cell = table.dequeueReusableCell("UnitCell");
    const char* noTitle = kind == RowKind::TraceUnit ? "KSDiagNoTitleTraceUnit" : "KSDiagNoTitleUnit";
    KSDiagSetCellText(*cell, 100, read ? KSDiagUnitTitle(info.title, noTitle) : std::string());
    return cell;
}

double KSMgrDiagUnitViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    int index = 0;
    // The height depends only on the kind of row, so rowKind is enough and no unit is read. The
    // index is required by the call but not used.
    const RowKind kind = rowKind(ip.row, KSDiagTabServices::shared().getModeUnitCntInVehicle(curVehicle()), &index);
    return KSDiagCellHeight(kind == RowKind::ModeHeader    ? "SectionModeCell"
                            : kind == RowKind::TraceHeader ? "SectionTraceCell"
                                                           : "UnitCell");
}

void KSMgrDiagUnitViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    RowKind kind;
    // Allocated on the heap because the opened page shares ownership of the info and the dashboard
    // after this method has returned.
    auto info = std::make_shared<DEZUVDiagUnitIdxInfo>();
    // Headings end here too, since readUnit returns false for them. From here on kind is either a
    // trace unit or a mode unit.
    if (!readUnit(ip.row, &kind, info.get())) return;
    auto board = std::make_shared<DEZUVDiagDashBoard>();
    KSDiagServices::shared().getUnitDashBoard(info->uuid, board.get());
    auto me = self<KSMgrDiagUnitViewController>();
    if (kind == RowKind::TraceUnit) {
        auto page = instantiate<KSDiagTraceUnitViewController>("KSDiagTraceUnitViewController");
        if (!page) return;
        // The delegate, info and dashboard are handed over before the push, so the page has them
        // when it is shown and can report changes back here.
        page->delegate = me;
        page->idxInfo = info;
        page->dashBoard = board;
        push(page);
    } else {
        // Every check of the vehicle can be run by hand, whatever starts it
        // on its own: a check that starts on connecting is run again here
        // without first changing its start condition.
        auto page = instantiate<KSDiagModeUnitViewController>("KSDiagModeUnitViewController");
        if (!page) return;
        page->delegate = me;
        page->idxInfo = info;
        page->dashBoard = board;
        push(page);
    }
}

void KSMgrDiagUnitViewController::showAddModeMenu() { showAddMenu(true); }
void KSMgrDiagUnitViewController::showAddTraceMenu() { showAddMenu(false); }

// Both groups share one menu layout. mode picks the label of the second entry and the editor
// behind the third; the store and the picker are opened the same way for either group.
void KSMgrDiagUnitViewController::showAddMenu(bool mode) {
    std::weak_ptr<KSMgrDiagUnitViewController> weak = self<KSMgrDiagUnitViewController>();
    auto item = [&](const char* key, void (KSMgrDiagUnitViewController::*action)()) {
        return ui::PopupMenu::Item{StaticTools::getUILocalString(key), ui::Action(weak, bind(action)),
                                   ui::TextAlignment::Left};
    };
    auto menu = std::make_shared<ui::PopupMenu>(std::vector<ui::PopupMenu::Item>{
        item("AddUnitFromNet", &KSMgrDiagUnitViewController::onMenuAddUnitFormNet),
        item(mode ? "AddUnitFromMyChecks" : "AddUnitFromMyRecordings", &KSMgrDiagUnitViewController::onMenuAddUnitFromMyUnits),
        item("AddUnitCreate", mode ? &KSMgrDiagUnitViewController::onMenuAddModeUnitCreate
                                   : &KSMgrDiagUnitViewController::onMenuAddTraceUnitCreate)});
    // The table is a direct subview of the view, so its frame is already in the coordinates the
    // menu is placed in.
    menu->showFrom(*view(), KSDiagMenuAnchor(m_addAnchor, *view(), myTableView->frame()));
}

void KSMgrDiagUnitViewController::onMenuAddUnitFormNet() {
    auto store = instantiate<KSUnitSearchViewController>("KSUnitSearchViewController", "DownLoad");
    if (!store) return;
    store->delegate = self<KSMgrDiagUnitViewController>();
    store->setSearchKind(2);
    push(store);
}

void KSMgrDiagUnitViewController::onMenuAddUnitFromMyUnits() {
    auto picker = instantiate<KSDiagUnitSelViewController>("KSDiagUnitSelViewController");
    if (!picker) return;
    picker->delegate = self<KSMgrDiagUnitViewController>();
    // The picker is told the vehicle, but the insertion itself happens in
    // diagUnitSelViewController below, for the vehicle that is current at that time.
    picker->setCurVehicleUuid(curVehicle());
    push(picker);
}

void KSMgrDiagUnitViewController::onMenuAddModeUnitCreate() {
    auto editor = instantiate<KSDiagModeUnitEditViewController>("KSDiagModeUnitEditViewController");
    if (!editor) return;
    editor->delegate = self<KSMgrDiagUnitViewController>();
    // The editor gets the vehicle id up front. Its result arrives through the Added callback,
    // which takes no data from it and simply reloads.
    editor->vehicleUuid = curVehicle();
    push(editor);
}

void KSMgrDiagUnitViewController::onMenuAddTraceUnitCreate() {
    auto editor = instantiate<KSDiagTraceUnitEditViewController>("KSDiagTraceUnitEditViewController");
    if (!editor) return;
    editor->delegate = self<KSMgrDiagUnitViewController>();
    editor->vehicleUuid = curVehicle();
    push(editor);
}

// The table is reloaded before the owner is told. The callback runs only while unitsChangedTarget
// is alive, so an owner must set both members: with the function alone, the empty weak pointer
// counts as expired and nothing is called.
void KSMgrDiagUnitViewController::unitsChanged() {
    if (myTableView) myTableView->reloadData();
    if (!unitsChangedTarget.expired() && unitsChangedSel) unitsChangedSel();
}

void KSMgrDiagUnitViewController::diagModeUnitEditViewControllerAdded(KSDiagModeUnitEditViewController*,
                                                                      const std::shared_ptr<DEZUVDiagUnitIdxInfo>&,
                                                                      const std::shared_ptr<DEZUVDiagDashBoard>&) {
    unitsChanged();
}
void KSMgrDiagUnitViewController::diagTraceUnitEditViewControllerAdded(KSDiagTraceUnitEditViewController*,
                                                                       const std::shared_ptr<DEZUVDiagUnitIdxInfo>&,
                                                                       const std::shared_ptr<DEZUVDiagDashBoard>&) {
    unitsChanged();
}
void KSMgrDiagUnitViewController::diagModeUnitDetailViewControllerDeledUnit(KSDiagModeUnitDetailViewController*,
                                                                            const _DEZUVUuid_t&) {
    unitsChanged();
}
void KSMgrDiagUnitViewController::diagModeUnitDetailViewControllerUpdated(KSDiagModeUnitDetailViewController*,
                                                                          const std::shared_ptr<DEZUVDiagUnitIdxInfo>&,
                                                                          const std::shared_ptr<DEZUVDiagDashBoard>&) {
    unitsChanged();
}
void KSMgrDiagUnitViewController::diagTraceUnitDetailViewControllerDeledUnit(KSDiagTraceUnitDetailViewController*,
                                                                             const _DEZUVUuid_t&) {
    unitsChanged();
}
void KSMgrDiagUnitViewController::diagTraceUnitDetailViewControllerUpdated(KSDiagTraceUnitDetailViewController*,
                                                                           const std::shared_ptr<DEZUVDiagUnitIdxInfo>&,
                                                                           const std::shared_ptr<DEZUVDiagDashBoard>&) {
    unitsChanged();
}
void KSMgrDiagUnitViewController::unitAddedInSearchViewController(KSUnitSearchViewController&) { unitsChanged(); }

void KSMgrDiagUnitViewController::diagUnitSelViewController(KSDiagUnitSelViewController&, const _DEZUVUuid_t& unit) {
    auto& s = KSDiagServices::shared();
    const _DEZUVUuid_t vehicle = curVehicle();
    // The vehicle's present unit count is passed along, which is the index just past its last
    // unit: with 4 units, 4. If the insertion fails, neither the table nor the owner is touched.
    if (s.insertUnitToVehicle(unit, vehicle, s.getUnitCntInVehicle(vehicle))) unitsChanged();
}
