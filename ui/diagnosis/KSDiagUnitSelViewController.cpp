#include "ui/diagnosis/KSDiagUnitSelViewController.h"

#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSDiagTabServices.h"

void KSDiagUnitSelViewController::loadView() {
    KSDiagPageController::loadView();
    view()->setBackgroundColor(ui::Color::white());
    unitTableView = std::make_shared<ui::TableView>(contentView->bounds());
    KSDiagRegisterUnitCell(*unitTableView, "UnitCell", false);
    contentView->addSubview(unitTableView);
}

void KSDiagUnitSelViewController::viewDidLoad() {
    setUpBar("KSDiagUnitSelViewController_title");
    unitArray.clear();
    auto& tab = KSDiagTabServices::shared();
    const int count = tab.getUnitCnt();
    for (int i = 0; i < count; ++i) {
        auto info = std::make_shared<DEZUVDiagUnitIdxInfo>();
        if (!tab.getUnitIdxInfoAtIdx(info.get(), i)) continue;
        if (!tab.hasUnitInVehicle(info->uuid, curVehicleUuid)) unitArray.push_back(info);
    }
    auto me = self<KSDiagUnitSelViewController>();
    unitTableView->setDataSource(me);
    unitTableView->setDelegate(me);
    unitTableView->reloadData();
}

int KSDiagUnitSelViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(unitArray.size()); }

std::shared_ptr<ui::TableViewCell> KSDiagUnitSelViewController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(unitArray.size())) return nullptr;
    auto cell = table.dequeueReusableCell("UnitCell");
    KSDiagSetCellText(*cell, 100, KSDiagUnitTitle(unitArray[static_cast<size_t>(ip.row)]->title, "KSDiagNoTitleUnit"));
    return cell;
}

void KSDiagUnitSelViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(unitArray.size())) return;
    auto keep = shared_from_this();
    const _DEZUVUuid_t unit = unitArray[static_cast<size_t>(ip.row)]->uuid;
    if (auto d = delegate.lock()) d->diagUnitSelViewController(*this, unit);
    goBack();
}
