/*
 * Offers the account's boards that curVehicleUuid does not have yet, hands the tapped board's id
 * to the delegate and pops the page. readBoards fills unitArray and the table callbacks answer
 * from that array alone, so a change to it needs a reload. The first read happens in viewDidLoad,
 * which means curVehicleUuid has to be set before the view loads.
 */
#include "ui/instruments/KSVIUnitSelViewController.h"

#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/instruments/KSMeterServices.h"
#include "ui/instruments/KSVICells.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

void KSVIUnitSelViewController::loadView() {
    KSVIBuildListPage(*this, &titleView, &unitTableView);
    KSVIRegisterTitleCell(*unitTableView, "UnitCell");
    emptyNote = KSEmptyListNote::addOver(*unitTableView, "KSVIUnitSelEmpty");
}

void KSVIUnitSelViewController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSVIUnitSelViewController>(shared_from_this());
    std::weak_ptr<KSVIUnitSelViewController> weak = me;
    auto bar = KSNaviBarView::createWithTitleLeft(StaticTools::getUILocalString("KSVIUnitSelViewController_title"),
                                                  {"btn_return_common", "btn_return_pressed", me, [weak] {
                                                       if (auto s = weak.lock()) s->goBack();
                                                   }});
    titleView->setFrame(bar->frame());
    titleView->addSubview(bar);
    unitTableView->setDataSource(me);
    unitTableView->setDelegate(me);
    readBoards();
    // Opened while the boards are busy (a picture going up), the list reads
    // them again once they answer.
    KSMeterServices::shared().observeBoardsReadable(weak, [weak] {
        if (auto s = weak.lock()) s->readBoards();
    });
}

void KSVIUnitSelViewController::readBoards() {
    unitArray.clear();
    auto& services = KSMeterServices::shared();
    const int count = services.getUnitCnt();
    auto scratch = std::make_shared<DOZERUZUnitIdxInfo>();
    for (int i = 0; i < count; ++i) {
        // The entry is reused after a skipped board, so whatever that read left in it is wiped
        // first.
        scratch->clear();
        // A board that cannot be read is not offered: its id would be none.
        if (!services.getUnitIdxInfoAtIdx(scratch.get(), i)) continue;
        if (services.hasUnitInVehicle(scratch->uuid, curVehicleUuid)) continue;
        unitArray.push_back(scratch);
        // The array now shares the old entry, and without a fresh one the next clear would wipe
        // the board just listed. With boards A, B and C and B already in the vehicle, A keeps the
        // first entry, while B's is reused for C.
        scratch = std::make_shared<DOZERUZUnitIdxInfo>();
    }
    unitTableView->reloadData();
    emptyNote->showIfEmpty(unitArray.empty());
}

void KSVIUnitSelViewController::goBack() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

int KSVIUnitSelViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(unitArray.size()); }

std::shared_ptr<ui::TableViewCell> KSVIUnitSelViewController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(unitArray.size())) return nullptr;
    auto cell = table.dequeueReusableCell("UnitCell");
    KSVISetCellText(*cell, 100, KSVIBoardTitle(*unitArray[ip.row]));
    return cell;
}

void KSVIUnitSelViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(unitArray.size())) return;
    // Keeps the page alive to the end of the method, as the delegate or the pop may drop the last
    // other reference to it.
    auto keep = shared_from_this();
    if (auto d = delegate.lock()) d->viUnitSelViewController(*this, unitArray[ip.row]->uuid);
    goBack();
}
