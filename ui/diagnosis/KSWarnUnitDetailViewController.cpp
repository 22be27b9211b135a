/*
 * Shows one warning unit as a single table: fixed rows for its title, times and description, then
 * one row for each action. The cells, texts and heights all depend on the row number, so the kRow
 * constants, the identifier table and makeCell have to agree. The bar's menu leads through
 * seledAction to the unit editor or, after an alert, to delUnit. Both results go to the delegate,
 * so the opener can bring its own list up to date. idxInfo and dashBoard may be null, in which
 * case the rows show empty texts.
 */
#include "ui/diagnosis/KSWarnUnitDetailViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSWarnUnitActionDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitEditViewController.h"
#include "ui/shell/StaticTools.h"

namespace {
// Each font and width serves both the label and the measured row height, so the pairs must be
// changed together.
constexpr double kDescFont = 15, kDescWidth = 292, kDescMargin = 28;
constexpr double kActionFont = 17, kActionWidth = 257, kActionMargin = 23;
constexpr double kValueX = 150;

// The order matters: cellForRow uses a fixed row's number as the index, and kRowFirstAction as the
// index for the action rows.
const char* const kIdentifiers[] = {"BaseInfoCell", "TitleCell", "CheckTimeSpanCell", "ReTixingTimeCell",
                                    "DescCell",     "ActionsCell", "ActionCell"};
// Captions of the rows (the storyboard's fixed texts).
const char* const kCaptions[] = {"KSWarnUnitDetail_BaseInfo", "KSWarnUnitDetail_Title", "KSWarnUnitDetail_CheckSecond",
                                 "KSWarnUnitDetail_ReTixingSecond", nullptr, "KSWarnUnitDetail_Actions", nullptr};

// Builds an empty cell for one index of kIdentifiers. Kinds 0 and 5 are section headings with a
// caption only, 4 and 6 hold wrapped text, and the rest pair a caption with a right-aligned value.
std::shared_ptr<ui::TableViewCell> makeCell(int kind) {
    auto cell = std::make_shared<ui::TableViewCell>(kIdentifiers[kind]);
    const bool section = kind == 0 || kind == 5;
    const bool wide = kind == 4 || kind == 6;
    // Only an action's row opens something; the others show no touch.
    if (kind != 6) cell->setSelectionColor(std::nullopt);
    if (section) {
        cell->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    }
    // The description and the actions have no caption, so their text starts near the left edge.
    if (kCaptions[kind]) {
        auto caption = std::make_shared<ui::Label>(ui::Rect(15, section ? 10 : 0, 200, section ? 37 : 44));
        caption->setText(StaticTools::getUILocalString(kCaptions[kind]));
        if (section) caption->setTextColor(ui::Color::gray(0.4));
        cell->contentView()->addSubview(caption);
    }
    // Headings get no label with tag 100, so cellForRow finds nothing to fill in them and leaves
    // them as built.
    if (section) return cell;
    auto label = wide ? std::make_shared<ui::Label>(ui::Rect(kind == 6 ? 28 : 15, 0, kind == 6 ? kActionWidth : kDescWidth, 44))
                      : std::make_shared<ui::Label>(ui::Rect(kValueX, 0, ui::Screen::kWidth - kValueX - 15, 44));
    label->setTag(100);
    if (wide) {
        label->setNumberOfLines(0);
        label->setFont(ui::Font::system(kind == 4 ? kDescFont : kActionFont));
    } else {
        label->setAlignment(ui::TextAlignment::Right);
    }
    if (kind == 6) cell->setAccessory(ui::CellAccessory::DisclosureIndicator);
    cell->contentView()->addSubview(label);
    return cell;
}
}  // namespace

void KSWarnUnitDetailViewController::loadView() {
    KSDiagPageController::loadView();
    actionTableView = std::make_shared<ui::TableView>(contentView->bounds());
    actionTableView->setBackgroundColor(ui::Color::white());
    // The index is captured by value, because the table calls the factory after the loop variable
    // is gone.
    for (int k = 0; k < 7; ++k) actionTableView->registerCell(kIdentifiers[k], [k] { return makeCell(k); });
    contentView->addSubview(actionTableView);
}

void KSWarnUnitDetailViewController::viewDidLoad() {
    setUpBar("KSWarnUnitDetailViewController_title", StaticTools::getUILocalString("btn_menu_common"),
             StaticTools::getUILocalString("btn_menu_pressed"), bind(&KSWarnUnitDetailViewController::goMore));
    std::weak_ptr<KSWarnUnitDetailViewController> weak = self<KSWarnUnitDetailViewController>();
    // Emptied first, so loading again does not double the menu.
    moreMenuItems.clear();
    // seledAction goes by position, 0 for edit and 1 for delete, so the order here must match its
    // branches.
    const char* const keys[] = {"EditUnit", "DeleteUnit"};
    for (int i = 0; i < 2; ++i)
        moreMenuItems.push_back({StaticTools::getUILocalString(keys[i]), ui::Action(weak, [weak, i] {
                                     if (auto s = weak.lock()) s->seledAction(i);
                                 }),
                                 ui::TextAlignment::Center});
    auto me = self<KSWarnUnitDetailViewController>();
    actionTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    actionTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    actionTableView->reloadData();
}

int KSWarnUnitDetailViewController::actionCount() const {
    return dashBoard && dashBoard->actions ? static_cast<int>(dashBoard->actions->size()) : 0;
}

// Gives the text for a row, or an empty string for headings, missing data and rows past the end.
// The two times are shown as plain numbers of seconds.
std::string KSWarnUnitDetailViewController::rowText(int row) const {
    switch (row) {
    case kRowTitle: return idxInfo ? idxInfo->title.value_or(std::string()) : std::string();
    case kRowCheckTime: return dashBoard ? std::to_string(dashBoard->checkSecond) : std::string();
    case kRowReTixingTime: return dashBoard ? std::to_string(dashBoard->warnSecondSpan) : std::string();
    case kRowDesc: return idxInfo ? idxInfo->desc.value_or(std::string()) : std::string();
    default: break;
    }
    if (row < kRowFirstAction || row >= kRowFirstAction + actionCount()) return std::string();
    // The first action's row minus kRowFirstAction is 0, the next gives 1. A null entry counts as
    // a row but shows no text.
    auto action = (*dashBoard->actions)[row - kRowFirstAction];
    return action ? action->tixingContent.value_or(std::string()) : std::string();
}

int KSWarnUnitDetailViewController::numberOfRows(ui::TableView&, int) { return actionCount() + kRowFirstAction; }

std::shared_ptr<ui::TableViewCell> KSWarnUnitDetailViewController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    // All action rows share one kind of cell, whatever their number.
    const int kind = ip.row < kRowFirstAction ? ip.row : kRowFirstAction;
    auto cell = table.dequeueReusableCell(kIdentifiers[kind]);
    if (!cell) return std::make_shared<ui::TableViewCell>();
    if (auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(100))) {
        label->setText(rowText(ip.row));
        ui::Rect f = label->frame();
        // Only the height is adapted; x and width differ between kinds and stay as makeCell set
        // them.
        label->setFrame(ui::Rect(f.x(), 0, f.width(), heightForRow(table, ip)));
    }
    return cell;
}

// Fixed rows have set heights; the description and the actions are measured from the same text
// that rowText gives the cell.
double KSWarnUnitDetailViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    switch (ip.row) {
    case kRowBaseInfo: return 47;
    case kRowTitle:
    case kRowCheckTime:
    case kRowReTixingTime: return 44;
    case kRowDesc: return measuredRowHeight(rowText(kRowDesc), kDescFont, kDescWidth, kDescMargin);
    case kRowActions: return 48;
    default: return measuredRowHeight(rowText(ip.row), kActionFont, kActionWidth, kActionMargin);
    }
}

bool KSWarnUnitDetailViewController::rowIsChoice(ui::TableView&, ui::IndexPath ip) {
    // Tab stops at what Return opens (an action), and at a description with
    // text, which a long one scrolls into sight for reading; the About rows
    // and an empty description are passed by.
    if (ip.row == kRowDesc) return !rowText(kRowDesc).empty();
    return ip.row >= kRowFirstAction && ip.row < kRowFirstAction + actionCount();
}

void KSWarnUnitDetailViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    // The upper bound also covers a missing dashBoard: actionCount is then 0 and the page is left
    // before the pointer is used.
    if (ip.row < kRowFirstAction || ip.row >= kRowFirstAction + actionCount()) return;
    auto screen = instantiate<KSWarnUnitActionDetailViewController>("KSWarnUnitActionDetailViewController", "mgr_warn");
    if (!screen) return;
    screen->dashBoard = dashBoard;
    screen->warnAction = (*dashBoard->actions)[ip.row - kRowFirstAction];
    // Without idxInfo the screen gets a value-initialised uuid.
    screen->unitUuid = idxInfo ? idxInfo->uuid : _DEZUVUuid_t{};
    push(screen);
}

void KSWarnUnitDetailViewController::goMore() {
    auto bar = barView();
    if (!bar || !bar->rightBtn()) return;
    auto menu = std::make_shared<ui::PopupMenu>(moreMenuItems);
    // The button lies in the bar, so its bounds are converted to the page's view, the one in which
    // the menu is placed.
    menu->showFrom(*view(), bar->rightBtn()->convertRect(bar->rightBtn()->bounds(), view().get()));
}

void KSWarnUnitDetailViewController::seledAction(int index) {
    if (index == 0) {
        auto editor = instantiate<KSWarnUnitEditViewController>("KSWarnUnitEditViewController", "mgr_warn");
        if (!editor) return;
        // The editor gets this page's own pointers, not clones, so changes it makes to these
        // objects show up here after a reload.
        editor->dashBoard = dashBoard;
        editor->idxInfo = idxInfo;
        editor->delegate = std::weak_ptr<KSWarnUnitEditViewControllerDelegate>(
            std::static_pointer_cast<KSWarnUnitEditViewControllerDelegate>(self<KSWarnUnitDetailViewController>()));
        push(editor);
    } else if (index == 1) {
        // The same test picks the removal call in delUnit, so the question matches what will be
        // removed.
        const char* key = StaticTools::isNullUuid(vehicleUuid) ? "Tishi_DeleteWarnUnit" : "Tishi_DeleteVehicleWarnUnit";
        StaticTools::showAlertWithContent(StaticTools::getUILocalString(key), shared_from_this(),
                                          bind(&KSWarnUnitDetailViewController::delUnit));
    }
}

// Runs as the alert's callback. Without a login it only shows a message and removes nothing.
void KSWarnUnitDetailViewController::delUnit() {
    auto& s = KSDiagServices::shared();
    if (!s.isLogined()) {
        alertKey("NoOperator_DemoUser");
        return;
    }
    if (!idxInfo) return;
    // A local copy of the uuid, which stays valid for the delegate call even if idxInfo changes
    // meanwhile.
    const _DEZUVUuid_t unit = idxInfo->uuid;
    const bool removed = StaticTools::isNullUuid(vehicleUuid) ? s.removeWarnUnit(unit)
                                                              : s.removeWarnUnitInVehicle(unit, vehicleUuid);
    // A refused removal leaves the unit where it was: the opener must not
    // drop it from its list, and the page stays to say so.
    if (!removed) {
        alertKey("DEZUV_Ret_failed");
        return;
    }
    // The opener is told while this page still exists, since it is passed along; only then does
    // the page close.
    if (auto d = delegate.lock()) d->warnUnitDetailControllerDeledUnit(this, unit);
    popSelf(true);
}

// Passes the edited info and rule set on to the opener, then redraws from this page's own idxInfo
// and dashBoard, the pointers the editor was given.
void KSWarnUnitDetailViewController::warnUnitEditControllerUpdated(KSWarnUnitEditViewController*,
                                                                   const std::shared_ptr<DEZUVWarnUnitIdxInfo>& info,
                                                                   const std::shared_ptr<DEZUVWarnDashBoard>& board) {
    if (auto d = delegate.lock()) d->warnUnitDetailControllerUpdated(this, info, board);
    // The table exists only once loadView has run.
    if (actionTableView) actionTableView->reloadData();
}
