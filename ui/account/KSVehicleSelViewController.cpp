#include "ui/account/KSVehicleSelViewController.h"

#include <algorithm>

#include "client/facade/DEZUVVehicleDeviceInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/account/KSVehicleEditTableController.h"
#include "ui/account/KSVehicleListCell.h"
#include "ui/account/KSVehicleServices.h"
#include "ui/shell/KSScreenParts.h"
#include "ui/shell/StaticTools.h"

void KSVehicleSelViewController::loadView() {
    auto v = KSScreenParts::makeRoot(*this, ui::Color::white(), &titleView);
    tableView = std::make_shared<ui::TableView>(ui::Rect(0, 64, ui::Screen::kWidth, ui::Screen::kHeight - 64));
    tableView->setRowHeight(54);
    KSVehicleListCell::registerIn(*tableView);
    v->addSubview(tableView);
    v->addSubview(titleView);
}

void KSVehicleSelViewController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSVehicleSelViewController>(shared_from_this());
    KSScreenParts::placeBar(*titleView, KSScreenParts::backBar(me, "KSVehicleSelViewController_title",
                                                               &KSVehicleSelViewController::goBack));
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    tableView->reloadData();
}

void KSVehicleSelViewController::goBack() {
    auto keep = shared_from_this();
    if (auto nav = navigationController()) nav->popViewController(true);
    m_back();
}

int KSVehicleSelViewController::numberOfRows(ui::TableView&, int) {
    return std::max(0, KSVehicleServices::shared().getVehicleCount());
}

std::shared_ptr<ui::TableViewCell> KSVehicleSelViewController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("common_cell");
    auto& services = KSVehicleServices::shared();
    m_row.clear();
    services.getVehicleAtIdx(&m_row, ip.row);
    auto state = KSVehicleListCell::fill(*cell, ip.row, m_row);
    if (state && services.isCurVehicle(m_row.uuid))
        KSVehicleListCell::showState(*state, StaticTools::getUILocalString("VehicleSeled"), KSVehicleListCell::Tone::Good);
    return cell;
}

void KSVehicleSelViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    DEZUVVehicleInfo info;
    auto& services = KSVehicleServices::shared();
    // A row that cannot be read chooses nothing (its id would be all zero); a
    // refused choice is said and the list stays for another.
    if (!services.getVehicleAtIdx(&info, ip.row)) {
        StaticTools::showAlertWithTitle(StaticTools::getUILocalString("DEZUV_Ret_failed"), "",
                                        StaticTools::getUILocalString("btn_sure"));
        table.reloadData();
        return;
    }
    const bool wasConnected = services.isConnectVehicle && services.isConnectVehicle();
    // The vehicle chosen already: choosing it again leaves its connection be.
    if (wasConnected && services.isCurVehicle(info.uuid)) return goBack();
    if (!wasConnected) return choose(info.uuid, false);
    // The choice ends the connection of the vehicle chosen before, and the
    // adapter goes on with the chosen one: asked first, in the words of the
    // vehicle page's connection switch, which does the same. Cancel leaves
    // both vehicles as they are and the list open for another choice.
    const auto& d = info.deviceInfo;
    const bool paired = d && (!d->btAddr.value_or("").empty() || !d->btName.value_or("").empty());
    std::weak_ptr<KSVehicleSelViewController> weak =
        std::dynamic_pointer_cast<KSVehicleSelViewController>(shared_from_this());
    const _DEZUVUuid_t chosen = info.uuid;
    StaticTools::showAlertWithContent(KSVehicleEditTableController::connectQuestion(!paired, true), shared_from_this(),
                                      [weak, chosen] {
                                          if (auto self = weak.lock()) self->choose(chosen, true);
                                      });
}

void KSVehicleSelViewController::choose(const _DEZUVUuid_t& vehicle, bool connect) {
    auto& services = KSVehicleServices::shared();
    if (!services.selCurVehicle(vehicle)) {
        StaticTools::showAlertWithTitle(StaticTools::getUILocalString("DEZUV_Ret_failed"), "",
                                        StaticTools::getUILocalString("btn_sure"));
        if (tableView) tableView->reloadData();
        return;
    }
    if (connect && services.connectVehicle && !services.connectVehicle())
        StaticTools::showAlertWithTitle(StaticTools::getUILocalString("DEZUV_Ret_failed"), "",
                                        StaticTools::getUILocalString("btn_sure"));
    goBack();
}
