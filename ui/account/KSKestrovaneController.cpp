/*
 * Shows the vehicles held by KSVehicleServices and starts adding, deleting and editing them. The
 * screen keeps no list of its own: each row is read from the services into one shared scratch
 * record when its cell is built, so a change is shown by reloading the table. Adding creates the
 * vehicle first and then opens the form on its uuid, with a callback that deletes it again if the
 * form is cancelled. Deleting goes from the delete mode through commitDelete and an alert to
 * confirmDelVehicle. The right bar button switches between the menu and the end of the delete
 * mode.
 */
#include "ui/account/KSKestrovaneController.h"

#include "client/facade/DEZUVVehicleDeviceInfo.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Screen.h"
#include "ui/account/KSUserRegVehicleController.h"
#include "ui/account/KSVehicleEditController.h"
#include "ui/account/KSVehicleListCell.h"
#include "ui/account/KSVehicleServices.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/StaticTools.h"

// Passes the raw pointer because shared_from_this no longer works during destruction. m_listening
// stays false when viewDidLoad never ran, and then there is no registration to take back.
KSKestrovaneController::~KSKestrovaneController() {
    if (m_listening && KSVehicleServices::shared().removeListener) KSVehicleServices::shared().removeListener(this);
}

void KSKestrovaneController::loadView() {
    auto v = KSScreenParts::makeRoot(*this, ui::Color::white(), &titleView);
    vehicleTable = std::make_shared<ui::TableView>(ui::Rect(0, 64, ui::Screen::kWidth, ui::Screen::kHeight - 64));
    vehicleTable->setRowHeight(54);
    KSVehicleListCell::registerIn(*vehicleTable);
    v->addSubview(vehicleTable);
    // Added after the table, so the bar is drawn above it.
    v->addSubview(titleView);
}

void KSKestrovaneController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSKestrovaneController>(shared_from_this());
    std::weak_ptr<KSKestrovaneController> weak = me;
    naviBarView = KSNaviBarView::createWithTitle(StaticTools::getUILocalString("KSKestrovaneController_title"),
                                                 {"btn_return_common", "btn_return_pressed", me,
                                                  [weak] {
                                                      if (auto s = weak.lock()) s->goBack();
                                                  }},
                                                 {"btn_menu_common", "btn_menu_pressed", me, [weak] {
                                                      if (auto s = weak.lock()) s->onSelOpt();
                                                  }});
    KSScreenParts::placeBar(*titleView, naviBarView);
    vehicleTable->setDataSource(me);
    vehicleTable->setDelegate(me);
    vehicleTable->reloadData();
    // Registered once the table and bar are in place, because the listener methods reload the
    // table.
    KSVehicleServices::shared().addListener(me);
    m_listening = true;
}

// One scratch record, made on first use and shared by the methods here. Each user clears and
// refills it, so its contents last only until the next one, such as a cellForRow during a reload;
// copy out whatever must live longer.
DEZUVVehicleInfo& KSKestrovaneController::getTmpeVehicleInfo() {
    if (!m_tmpVehicle) m_tmpVehicle = std::make_shared<DEZUVVehicleInfo>();
    return *m_tmpVehicle;
}

void KSKestrovaneController::goBack() { KSScreenParts::popAnimated(*this); }

void KSKestrovaneController::onSelOpt() {
    std::weak_ptr<KSKestrovaneController> weak = std::dynamic_pointer_cast<KSKestrovaneController>(shared_from_this());
    std::vector<ui::PopupMenu::Item> items;
    // The position in this array is the number handed to onSeledOpt, so the order has to match
    // kOptDel = 0 and kOptAdd = 1.
    const char* keys[] = {"VehiclesMgrOptDel", "VehiclesMgrOptAdd"};
    for (int i = 0; i < 2; ++i)
        items.push_back({StaticTools::getUILocalString(keys[i]), ui::Action(weak, [weak, i] {
                             if (auto s = weak.lock()) s->onSeledOpt(i);
                         }),
                         ui::TextAlignment::Left});
    auto menu = std::make_shared<ui::PopupMenu>(std::move(items));
    menu->showFrom(*view(), naviBarView->rightBtn()->frame());
}

// Gives the one right button a new role, both images and action.
void KSKestrovaneController::setRightButton(const char* normal, const char* pressed,
                                            void (KSKestrovaneController::*action)()) {
    auto& btn = naviBarView->rightBtn();
    // Without this the earlier action would stay attached, and one tap on the finish button would
    // end the delete mode and open the menu as well.
    btn->removeAllActions();
    btn->setImage(ui::ImageStore::shared().image(normal), ui::StateNormal);
    btn->setImage(ui::ImageStore::shared().image(pressed), ui::StateSelected);
    std::weak_ptr<KSKestrovaneController> weak = std::dynamic_pointer_cast<KSKestrovaneController>(shared_from_this());
    btn->addAction(ui::ControlEvent::TouchUpInside, ui::Action(weak, [weak, action] {
                       if (auto s = weak.lock()) ((*s).*action)();
                   }));
}

void KSKestrovaneController::onSeledOpt(int item) {
    auto& services = KSVehicleServices::shared();
    if (item == kOptAdd) {
        auto& info = getTmpeVehicleInfo();
        info.clear();
        // Either part may be absent after the clear, and the dates below are written through both
        // pointers.
        if (!info.baseInfo) info.baseInfo = std::make_shared<DEZUVVehicleBaseInfo>();
        if (!info.maintainInfo) info.maintainInfo = std::make_shared<DEZUVVehicleMaintainInfo>();
        // Both dates start at the present moment, so the form opens on a vehicle that already has
        // them.
        const double now = KSVehicleServices::nowSeconds();
        info.baseInfo->buyDate = now;
        info.maintainInfo->lastDate = now;
        // A service function that is not set is treated like a failed add.
        if (!services.addVehicle || !services.addVehicle(&info)) {
            // No vehicle was made: there is nothing to describe.
            StaticTools::showAlertWithTitle(StaticTools::getUILocalString("DEZUV_Ret_failed"), "",
                                            StaticTools::getUILocalString("btn_sure"));
            return;
        }
        auto form = ui::Scenes::shared().instantiateAs<KSUserRegVehicleController>("mgr_user",
                                                                                   "KSUserRegVehicleController");
        auto nav = navigationController();
        if (!form || !nav) return;
        std::weak_ptr<KSKestrovaneController> weak =
            std::dynamic_pointer_cast<KSKestrovaneController>(shared_from_this());
        // info.uuid is read after addVehicle has had the record, and it ties the form to the
        // vehicle just added.
        form->setVehicleUuid(info.uuid, [weak] {
            if (auto s = weak.lock()) s->addVehicleUpdatedInfo();
        }, weak.lock());
        // The form's way back leaves without the vehicle: the list takes back
        // the one it added for the form.
        const _DEZUVUuid_t added = info.uuid;
        // The uuid is captured by value: info is the scratch record, which the list refills while
        // the form is open.
        form->setCancelAction([weak, added] {
            if (auto s = weak.lock()) s->addVehicleCancelled(added);
        }, weak.lock());
        nav->pushViewController(form, true);
    } else if (item == kOptDel) {
        // With one vehicle the delete mode is refused. With two it opens, and row 1 is the one
        // that can go, since canEditRow holds back row 0.
        if (services.getVehicleCount() < 2) {
            StaticTools::showAlertWithTitle(StaticTools::getUILocalString("KestrovaneOnlyOneVehicleNoDel"), "",
                                            StaticTools::getUILocalString("btn_sure"));
            return;
        }
        // The mode and the button change together here and in finishEdit, so the button offers the
        // way out for as long as rows can be deleted.
        vehicleTable->setEditing(true);
        setRightButton("btn_finish_normal", "btn_finish_pressed", &KSKestrovaneController::finishEdit);
    }
}

void KSKestrovaneController::finishEdit() {
    vehicleTable->setEditing(false);
    setRightButton("btn_menu_common", "btn_menu_pressed", &KSKestrovaneController::onSelOpt);
}

int KSKestrovaneController::numberOfRows(ui::TableView&, int) {
    // A negative count from the services shows as an empty table.
    return std::max(0, KSVehicleServices::shared().getVehicleCount());
}

// Fills the row from the services and then picks its status text. The current vehicle says whether
// it is connected, in the good or bad tone; the others say whether an adapter is known, in the
// neutral tone.
std::shared_ptr<ui::TableViewCell> KSKestrovaneController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("common_cell");
    auto& services = KSVehicleServices::shared();
    auto& info = getTmpeVehicleInfo();
    info.clear();
    services.getVehicleAtIdx(&info, ip.row);
    auto state = KSVehicleListCell::fill(*cell, ip.row, info);
    // Without a state view from fill there is nowhere to write the status, so the cell goes back
    // as it is.
    if (!state) return cell;
    if (info.uuid == services.getCurSelVehicle()) {
        const bool connected = services.isConnectVehicle();
        KSVehicleListCell::showState(*state,
                                     StaticTools::getUILocalString(connected ? "VehicleConnected" : "VehicleUnConnected"),
                                     connected ? KSVehicleListCell::Tone::Good : KSVehicleListCell::Tone::Bad);
        return cell;
    }
    // Only the current vehicle connects; every other row says whether it has
    // an adapter to connect with once it is chosen.
    const auto& d = info.deviceInfo;
    // Either the address or the name is enough: an empty btAddr with a btName of "A1" counts as
    // paired, while two empty ones, two missing ones or no deviceInfo do not.
    const bool paired = d && (!d->btAddr.value_or("").empty() || !d->btName.value_or("").empty());
    KSVehicleListCell::showState(*state,
                                 StaticTools::getUILocalString(paired ? "VehiclePairedUnConnected" : "VehicleNoAdapter"),
                                 KSVehicleListCell::Tone::Neutral);
    return cell;
}

// The account's first vehicle is never deleted.
bool KSKestrovaneController::canEditRow(ui::TableView&, ui::IndexPath ip) { return ip.row != 0; }

// Deletes nothing yet: it notes the vehicle and its row, then asks. If the question is not
// confirmed, both the vehicle and its row stay.
void KSKestrovaneController::commitDelete(ui::TableView&, ui::IndexPath ip) {
    if (ip.row == 0) return;
    auto& services = KSVehicleServices::shared();
    auto& info = getTmpeVehicleInfo();
    info.clear();
    services.getVehicleAtIdx(&info, ip.row);
    // Copied out of the scratch record, which other rows may overwrite before the user answers.
    curSelDelVehicleId = info.uuid;
    curSelIndexPath = ip;
    // Picks the alert text: deleting the vehicle that is connected right now gets its own wording.
    const bool connectedCurrent = info.uuid == services.getCurSelVehicle() && services.isConnectVehicle();
    std::weak_ptr<KSKestrovaneController> weak = std::dynamic_pointer_cast<KSKestrovaneController>(shared_from_this());
    StaticTools::showAlertWithContent(
        StaticTools::getUILocalString(connectedCurrent ? "KestrovaneConnectVehicleDelTiShi"
                                                       : "KestrovaneVehicleDelTiShi"),
        weak.lock(), [weak] {
            if (auto s = weak.lock()) s->confirmDelVehicle();
        });
}

void KSKestrovaneController::confirmDelVehicle() {
    const auto ip = curSelIndexPath;
    // Cleared before the delete, so a second confirmation finds no row and does nothing.
    curSelIndexPath.reset();
    if (!ip) return;
    // The row goes after the services have dropped the vehicle, because numberOfRows asks them for
    // the count and the table has to agree with it.
    if (KSVehicleServices::shared().delVehicle(curSelDelVehicleId)) vehicleTable->deleteRows({*ip}, true);
}

void KSKestrovaneController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    auto& info = getTmpeVehicleInfo();
    info.clear();
    KSVehicleServices::shared().getVehicleAtIdx(&info, ip.row);
    auto editor = ui::Scenes::shared().instantiateAs<KSVehicleEditController>("mgr_vehicle", "KSVehicleEditController");
    auto nav = navigationController();
    if (!editor || !nav) return;
    // The editor gets the uuid and not the scratch record, whose contents change with the next row
    // read.
    editor->vehicleUuid = info.uuid;
    std::weak_ptr<KSKestrovaneController> weak = std::dynamic_pointer_cast<KSKestrovaneController>(shared_from_this());
    editor->changed = ui::Action(weak, [weak] {
        if (auto s = weak.lock()) s->vehicleInfoChanged();
    });
    nav->pushViewController(editor, true);
}

void KSKestrovaneController::vehicleInfoChanged() { vehicleTable->reloadData(); }
void KSKestrovaneController::addVehicleUpdatedInfo() { vehicleTable->reloadData(); }
void KSKestrovaneController::addVehicleCancelled(const _DEZUVUuid_t& added) {
    // A zero uuid names no vehicle, so there is nothing to take back; the list is reloaded either
    // way.
    if (!DEZUVUuidIsZero(added)) KSVehicleServices::shared().delVehicle(added);
    vehicleTable->reloadData();
}
void KSKestrovaneController::onVehicleSelChanged() {
    if (vehicleTable) vehicleTable->reloadData();
}
// Reloads every row whichever vehicle reported, since cellForRow asks the services for the state
// again.
void KSKestrovaneController::onVehicleStatusUpdated(const _DEZUVUuid_t&,
                                                    const std::shared_ptr<DEZUVConnectStatusContent>&) {
    if (vehicleTable) vehicleTable->reloadData();
}
// Rows are read again on each return to the list, which picks up changes made on pages above it.
void KSKestrovaneController::viewWillAppear(bool) {
    if (vehicleTable) vehicleTable->reloadData();
}
