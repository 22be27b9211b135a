/*
 * Lists the boards of one vehicle, or the account's boards when vehicleUuid is the null id, and
 * lets the user add, edit and delete them. viewDidLoad fills unitArray; afterwards deletes and the
 * editor's callbacks change the array and the table together and set isEdited, which makes goBack
 * tell the delegate. A delete or an insert refused because the boards are busy is tried again
 * through observeBoardsReadable, its token kept in m_boardWaits. vehicleUuid has to be set before
 * the view loads, as it chooses both what is read and what is written.
 */
#include "ui/instruments/KSVIUnitsViewController.h"

#include <algorithm>

#include "client/facade/DEZUVVehicleInfo.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StringFormat.h"
#include "ui/instruments/KSMeterServices.h"
#include "ui/instruments/KSVICells.h"
#include "ui/instruments/KSVIMeterBoardEditViewController.h"
#include "ui/instruments/KSVIPageController.h"
#include "ui/shell/StaticTools.h"

// Asked anew at each use, so vehicleUuid must stay the same while the page lives: otherwise rows
// read from one list would be deleted from the other.
bool KSVIUnitsViewController::isVehicleList() const { return !StaticTools::isNullUuid(vehicleUuid); }

void KSVIUnitsViewController::loadView() {
    KSVIBuildListPage(*this, &titleView, &unitTableView);
    // The two lists use different cells. cellForRow fills label 101, the use status, just in this
    // one, which is registered with the extra flag.
    KSVIRegisterTitleCell(*unitTableView, "UnitCell", true);
    KSVIRegisterTitleCell(*unitTableView, "VehicleUnitCell");
}

void KSVIUnitsViewController::viewDidLoad() {
    unitArray.clear();
    isEdited = false;
    auto me = std::dynamic_pointer_cast<KSVIUnitsViewController>(shared_from_this());
    std::weak_ptr<KSVIUnitsViewController> weak = me;
    auto bar = KSNaviBarView::createWithTitle(
        StaticTools::getUILocalString("KSVIUnitsViewController_title"),
        {"btn_return_common", "btn_return_pressed", me, [weak] {
             if (auto s = weak.lock()) s->goBack();
         }},
        {StaticTools::getUILocalString("btn_menu_common"), StaticTools::getUILocalString("btn_menu_pressed"), me,
         [weak] {
             if (auto s = weak.lock()) s->goMore();
         }});
    // Held weakly, since titleView owns the bar as its subview; goMore and setRightButton lock it
    // and do nothing once it is gone.
    barView = bar;
    titleView->setFrame(bar->frame());
    titleView->addSubview(bar);

    moreMenuItems.clear();
    // The loop index is both the place in the menu and the argument of seledUnit: 0 adds and 1
    // deletes. The captions here and the branches there have to change together.
    for (int i = 0; i < 2; ++i)
        moreMenuItems.push_back({StaticTools::getUILocalString(i == 0 ? "Add" : "Delete"), ui::Action(weak, [weak, i] {
                                     if (auto s = weak.lock()) s->seledUnit(i);
                                 }),
                                 ui::TextAlignment::Center});

    auto& services = KSMeterServices::shared();
    // The count and the reads below must come from the same list, because the index means a
    // different board in each.
    const int count = isVehicleList() ? services.getUnitCntInVehicle(vehicleUuid) : services.getUnitCnt();
    for (int i = 0; i < count; ++i) {
        // A new entry for each row, as the array shares it and an edit later refreshes it in
        // place.
        auto info = std::make_shared<DOZERUZUnitIdxInfo>();
        if (isVehicleList()) services.getUnitIdxInfoInVehicle(info.get(), i, vehicleUuid);
        else services.getUnitIdxInfoAtIdx(info.get(), i);
        unitArray.push_back(info);
    }
    unitTableView->setDataSource(me);
    unitTableView->setDelegate(me);
    unitTableView->reloadData();
}

void KSVIUnitsViewController::goMore() {
    auto bar = barView.lock();
    if (!bar) return;
    auto menu = std::make_shared<ui::PopupMenu>(moreMenuItems);
    const auto& btn = bar->rightBtn();
    // The button's bounds are in its own coordinates, so they are converted to those of the page's
    // view, from which the menu is shown.
    menu->showFrom(*view(), btn->convertRect(btn->bounds(), view().get()));
}

void KSVIUnitsViewController::seledUnit(int index) {
    if (index == 0) {
        if (!KSMeterServices::shared().isLogined()) {
            KSVIPageController::alertKey("NoOperator_DemoUser");
            return;
        }
        openEditor(nullptr);
    } else if (index == 1) {
        // No login check is needed to enter the delete mode, because commitDelete makes it before
        // it writes anything.
        unitTableView->setEditing(true);
        setRightButton("btn_finish_normal", "btn_finish_pressed", &KSVIUnitsViewController::finishEdit);
    }
}

void KSVIUnitsViewController::finishEdit() {
    unitTableView->setEditing(false);
    setRightButton("btn_menu_common", "btn_menu_pressed", &KSVIUnitsViewController::goMore);
}

// Gives the bar's one right button its pictures and its action, so that it serves as the menu
// button and, while rows are being deleted, as the finish button.
void KSVIUnitsViewController::setRightButton(const char* normal, const char* selected,
                                             void (KSVIUnitsViewController::*action)()) {
    auto bar = barView.lock();
    if (!bar) return;
    auto& btn = bar->rightBtn();
    // The menu's pictures are named by the string table, the finish pictures directly.
    const bool byTable = std::string(normal) == "btn_menu_common";
    btn->setImage(ui::ImageStore::shared().image(byTable ? StaticTools::getUILocalString(normal) : normal),
                  ui::StateNormal);
    btn->setImage(ui::ImageStore::shared().image(byTable ? StaticTools::getUILocalString(selected) : selected),
                  ui::StateSelected);
    // Actions add up, so without this a tap on the finish button would also open the menu.
    btn->removeAllActions();
    // A weak reference, because the button sits inside this page's own views and a strong one
    // would keep the page alive through them.
    std::weak_ptr<KSVIUnitsViewController> weak = std::dynamic_pointer_cast<KSVIUnitsViewController>(shared_from_this());
    btn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak, action] {
                       if (auto s = weak.lock()) ((*s).*action)();
                   }));
}

int KSVIUnitsViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(unitArray.size()); }

std::shared_ptr<ui::TableViewCell> KSVIUnitsViewController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(unitArray.size())) return nullptr;
    const auto& info = *unitArray[ip.row];
    if (isVehicleList()) {
        auto cell = table.dequeueReusableCell("VehicleUnitCell");
        KSVISetCellText(*cell, 100, KSVIBoardTitle(info));
        return cell;
    }
    auto cell = table.dequeueReusableCell("UnitCell");
    KSVISetCellText(*cell, 100, KSVIBoardTitle(info));
    auto& services = KSMeterServices::shared();
    // Counts the vehicles that hold this board by asking for each of them whenever the cell is
    // filled. If two of three vehicles have it, users is 2 and goes into the format text; at 0 the
    // fixed text is shown instead. A vehicle that cannot be read is not counted.
    int users = 0;
    const int vehicles = services.getVehicleCount();
    for (int i = 0; i < vehicles; ++i) {
        DEZUVVehicleInfo vehicle;
        if (services.getVehicleAtIdx(&vehicle, i) && services.hasUnitInVehicle(info.uuid, vehicle.uuid)) ++users;
    }
    KSVISetCellText(*cell, 101, users > 0 ? ui::formatKey("UnitUseStatusFormat", {users})
                                          : StaticTools::getUILocalString("UnitUseNullStatus"));
    return cell;
}

void KSVIUnitsViewController::commitDelete(ui::TableView& table, ui::IndexPath ip) {
    auto& services = KSMeterServices::shared();
    if (!services.isLogined()) {
        KSVIPageController::alertKey("NoOperator_DemoUser");
        return;
    }
    if (ip.row < 0 || ip.row >= static_cast<int>(unitArray.size())) return;
    const _DEZUVUuid_t id = unitArray[ip.row]->uuid;
    const bool removed =
        isVehicleList() ? services.removeUnitInVehicle(id, vehicleUuid) : services.removeUnit(id);
    // A board the facade kept stays listed: the row would vanish now and
    // come back on the next visit.
    if (!removed) {
        // While a picture goes up the boards refuse every write for a
        // moment: the delete goes through once they answer again.
        if (services.boardsBusy(id)) deleteWhenReadable(id);
        else KSVIPageController::alertKey("DEZUV_Ret_failed");
        return;
    }
    // The array shrinks before the table removes the row, so that numberOfRows and cellForRow
    // already answer for the shorter list.
    unitArray.erase(unitArray.begin() + ip.row);
    isEdited = true;
    table.deleteRows({ip}, false);
}

void KSVIUnitsViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    if (!KSMeterServices::shared().isLogined()) {
        KSVIPageController::alertKey("NoOperator_DemoUser");
        return;
    }
    if (ip.row < 0 || ip.row >= static_cast<int>(unitArray.size())) return;
    const _DEZUVUuid_t id = unitArray[ip.row]->uuid;
    openEditor(&id);
}

// A null pointer opens the editor without a board id, for a new board. Otherwise the id is copied
// into the editor before the push, so the pointer has to last just for this call.
void KSVIUnitsViewController::openEditor(const _DEZUVUuid_t* unitUuid) {
    auto editor = ui::Scenes::shared().instantiateAs<KSVIMeterBoardEditViewController>(
        "mgr_vi", "KSVIMeterBoardEditViewController");
    auto nav = navigationController();
    if (!editor || !nav) return;
    // Makes this page the receiver of the editor's added and updated callbacks, which keep the
    // list in step with what was saved.
    editor->delegate = std::dynamic_pointer_cast<KSVIMeterBoardEditViewControllerDelegate>(shared_from_this());
    if (unitUuid) editor->unitUuid = *unitUuid;
    nav->pushViewController(editor, true);
}

void KSVIUnitsViewController::viMeterBoardEditViewControllerAddedUnit(KSVIMeterBoardEditViewController&,
                                                                      const _DEZUVUuid_t& unitUuid) {
    addMadeBoard(unitUuid);
}

// Called from the editor's callback and again when a wait fires. For a vehicle the board is first
// inserted behind its present ones: with three boards the position is 3. For the account's list
// there is nothing to insert, and just the row is added.
void KSVIUnitsViewController::addMadeBoard(const _DEZUVUuid_t& unitUuid) {
    auto& services = KSMeterServices::shared();
    if (isVehicleList() &&
        !services.insertUnitToVehicle(unitUuid, vehicleUuid, services.getUnitCntInVehicle(vehicleUuid))) {
        if (services.boardsBusy(unitUuid)) {
            // Refused only because the boards are busy: the board goes in,
            // and into the list, once they answer. The wait holds this page
            // and the page the wait until it runs, so that a person who
            // leaves the list meanwhile does not lose the board.
            auto token = std::make_shared<std::shared_ptr<KSVIUnitsViewController>>(
                std::dynamic_pointer_cast<KSVIUnitsViewController>(shared_from_this()));
            // The callback refers to the token weakly, so m_boardWaits stays its owner. That
            // closes a ring from the page through the token back to the page, which lasts until
            // the callback opens it.
            std::weak_ptr<std::shared_ptr<KSVIUnitsViewController>> weak = token;
            services.observeBoardsReadable(token, [weak, unitUuid] {
                auto held = weak.lock();
                if (!held || !*held) return;
                // Empties the token and so breaks the ring. From here s alone may keep the page
                // alive, until the callback returns; a further call would find the token gone or
                // empty and stop above.
                auto s = std::move(*held);
                // The waits are stored as shared_ptr<void>, so the token is cast to compare with
                // them, and just this one is removed.
                std::erase(s->m_boardWaits, std::static_pointer_cast<void>(held));
                // Runs the whole insert again, so boards that have become busy once more lead to a
                // new token and another wait.
                s->addMadeBoard(unitUuid);
            });
            m_boardWaits.push_back(std::move(token));
            return;
        }
        // A board the vehicle did not take is not one of its boards: listing
        // it would show a row that the next visit drops.
        KSVIPageController::alertKey("DEZUV_Ret_failed");
        return;
    }
    auto info = std::make_shared<DOZERUZUnitIdxInfo>();
    services.getUnitIdxInfo(unitUuid, info.get());
    unitArray.push_back(info);
    if (unitTableView) unitTableView->reloadData();
    isEdited = true;
    // A board that went in late may find the list already left: the tab
    // below hears of it now, as it would have on the list's Back.
    auto nav = navigationController();
    // True when the page has no navigation controller or is no longer in its stack. While the
    // editor is still above the list, the list is in the stack and the delegate hears from goBack
    // instead. Telling it here covers the case in which goBack has already run.
    const bool left = !nav || std::find(nav->viewControllers().begin(), nav->viewControllers().end(),
                                        shared_from_this()) == nav->viewControllers().end();
    if (auto d = delegate.lock(); d && left) d->uintsChangedInVIUnitsViewController(*this);
}

void KSVIUnitsViewController::viMeterBoardEditViewControllerUpdatedUnit(KSVIMeterBoardEditViewController&,
                                                                        const _DEZUVUuid_t& unitUuid) {
    for (auto& info : unitArray) {
        if (info->uuid == unitUuid) {
            // Refreshed in place, so the row keeps its position in the list.
            KSMeterServices::shared().getUnitIdxInfo(unitUuid, info.get());
            break;
        }
    }
    unitTableView->reloadData();
    isEdited = true;
}

void KSVIUnitsViewController::goBack() {
    // The delegate or the pop may release the last other reference, so the page holds itself until
    // the method ends.
    auto keep = shared_from_this();
    if (isEdited)
        if (auto d = delegate.lock()) d->uintsChangedInVIUnitsViewController(*this);
    if (auto nav = navigationController()) nav->popViewController(true);
}

void KSVIUnitsViewController::deleteWhenReadable(const _DEZUVUuid_t& id) {
    std::weak_ptr<KSVIUnitsViewController> weak =
        std::dynamic_pointer_cast<KSVIUnitsViewController>(shared_from_this());
    // The token owns this one wait: dropped when it fires, the wait ends.
    auto token = std::make_shared<int>(0);
    // The page owns the token, but the callback does not own the page. Unlike a board waiting to
    // be added, a delete still waiting when the page is destroyed is dropped with it.
    m_boardWaits.push_back(token);
    // Captured weakly, as a strong copy inside the callback would keep its own token alive and the
    // wait would outlast its removal from m_boardWaits.
    std::weak_ptr<int> mine = token;
    KSMeterServices::shared().observeBoardsReadable(token, [weak, id, mine] {
        auto s = weak.lock();
        if (!s) return;
        // Takes out just this delete's token, since several deletes and inserts can be waiting
        // side by side.
        std::erase_if(s->m_boardWaits, [&](const auto& t) { return t == mine.lock(); });
        if (!s->unitTableView) return;
        // The row may have moved meanwhile: the board is found by its id.
        for (size_t i = 0; i < s->unitArray.size(); ++i)
            if (s->unitArray[i]->uuid == id) {
                // Goes through commitDelete again, with its login check, its alert on failure and,
                // if the boards are busy once more, a new wait. A board no longer in the array
                // matches no row, and nothing happens.
                s->commitDelete(*s->unitTableView, {0, static_cast<int>(i)});
                // The delete may just have erased an entry of the array being walked, so the loop
                // must not go on.
                return;
            }
    });
}
