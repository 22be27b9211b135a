#include "ui/diagnosis/KSWarnUnitsViewController.h"

#include "client/facade/DEZUVWarnDashBoard.h"
#include "client/facade/DEZUVWarnUnitIdxInfo.h"
#include "platform/ui/ImageStore.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTabServices.h"
#include "ui/diagnosis/KSMgrWarnController.h"
#include "ui/diagnosis/KSWarnUnitDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitEditViewController.h"
#include "ui/shell/StaticTools.h"

void KSWarnUnitsViewController::loadView() {
    KSDiagPageController::loadView();
    view()->setBackgroundColor(ui::Color::white());
    unitTableView = std::make_shared<ui::TableView>(contentView->bounds());
    KSDiagRegisterUnitCell(*unitTableView, "UnitCell", true);
    contentView->addSubview(unitTableView);
}

void KSWarnUnitsViewController::viewDidLoad() {
    setUpBar("KSWarnUnitsViewController_title", StaticTools::getUILocalString("btn_menu_common"),
             StaticTools::getUILocalString("btn_menu_pressed"), bind(&KSWarnUnitsViewController::goMore));
    unitArray.clear();
    isEdited = false;

    std::weak_ptr<KSWarnUnitsViewController> weak = self<KSWarnUnitsViewController>();
    moreMenuItems.clear();
    const char* keys[] = {"Add", "Delete"};
    for (int i = 0; i < 2; ++i)
        moreMenuItems.push_back({StaticTools::getUILocalString(keys[i]), ui::Action(weak, [weak, i] {
                                     if (auto s = weak.lock()) s->seledUnit(i);
                                 }),
                                 ui::TextAlignment::Center});

    auto& tab = KSDiagTabServices::shared();
    const int count = tab.getWarnUnitCnt();
    for (int i = 0; i < count; ++i) {
        auto info = std::make_shared<DEZUVWarnUnitIdxInfo>();
        tab.getWarnUnitIdxInfoAtIdx(info.get(), i);
        unitArray.push_back(info);
    }
    auto me = self<KSWarnUnitsViewController>();
    unitTableView->setDataSource(me);
    unitTableView->setDelegate(me);
    unitTableView->reloadData();
}

void KSWarnUnitsViewController::goMore() {
    auto bar = barView();
    if (!bar) return;
    auto menu = std::make_shared<ui::PopupMenu>(moreMenuItems);
    const auto& btn = bar->rightBtn();
    menu->showFrom(*view(), btn->convertRect(btn->bounds(), view().get()));
}

void KSWarnUnitsViewController::seledUnit(int index) {
    if (index == 0) {
        // A new unit of the account, used by no vehicle.
        auto editor = instantiate<KSWarnUnitEditViewController>("KSWarnUnitEditViewController", "mgr_warn");
        if (!editor) return;
        editor->delegate = self<KSWarnUnitsViewController>();
        push(editor);
    } else if (index == 1) {
        unitTableView->setEditing(true);
        setRightButton(true);
    }
}

void KSWarnUnitsViewController::finishEdit() {
    unitTableView->setEditing(false);
    setRightButton(false);
}

void KSWarnUnitsViewController::setRightButton(bool editing) {
    auto bar = barView();
    if (!bar) return;
    auto& btn = bar->rightBtn();
    auto& images = ui::ImageStore::shared();
    btn->setImage(images.image(editing ? "btn_finish_normal" : "btn_menu_common"), ui::StateNormal);
    btn->setImage(images.image(editing ? "btn_finish_pressed" : "btn_menu_pressed"), ui::StateSelected);
    btn->removeAllActions();
    std::weak_ptr<KSWarnUnitsViewController> weak = self<KSWarnUnitsViewController>();
    btn->addAction(ui::ControlEvent::TouchUpInside,
                   ui::Action(weak, editing ? bind(&KSWarnUnitsViewController::finishEdit)
                                            : bind(&KSWarnUnitsViewController::goMore)));
}

int KSWarnUnitsViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(unitArray.size()); }

std::shared_ptr<ui::TableViewCell> KSWarnUnitsViewController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(unitArray.size())) return nullptr;
    const auto& info = *unitArray[static_cast<size_t>(ip.row)];
    auto cell = table.dequeueReusableCell("UnitCell");
    KSDiagSetCellText(*cell, 100, KSDiagUnitTitle(info.title, "KSWarnNoTitleUnit"));
    KSDiagSetCellText(*cell, 101, KSDiagUseStatusText(KSDiagUsedVehicleCount(info.uuid, true)));
    return cell;
}

void KSWarnUnitsViewController::commitDelete(ui::TableView& table, ui::IndexPath ip) {
    if (!KSDiagServices::shared().isLogined()) {
        alertKey("NoOperator_DemoUser");
        return;
    }
    if (ip.row < 0 || ip.row >= static_cast<int>(unitArray.size())) return;
    // A unit the facade kept stays listed: the row would vanish now and come
    // back on the next visit, and the tab would be told of a change.
    if (!KSDiagServices::shared().removeWarnUnit(unitArray[static_cast<size_t>(ip.row)]->uuid)) {
        alertKey("DEZUV_Ret_failed");
        return;
    }
    unitArray.erase(unitArray.begin() + ip.row);
    isEdited = true;
    table.deleteRows({ip}, true);
}

void KSWarnUnitsViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    if (ip.row < 0 || ip.row >= static_cast<int>(unitArray.size())) return;
    auto page = instantiate<KSWarnUnitDetailViewController>("KSWarnUnitDetailViewController", "mgr_warn");
    if (!page) return;
    auto info = unitArray[static_cast<size_t>(ip.row)];
    auto board = std::make_shared<DEZUVWarnDashBoard>();
    KSDiagServices::shared().getWarnUnitDashBoard(info->uuid, board.get());
    page->delegate = self<KSWarnUnitsViewController>();
    // The list's own entry: the detail refreshes it in place. No vehicle, so
    // a deletion there removes the unit from the account.
    page->idxInfo = info;
    page->dashBoard = board;
    push(page);
}

void KSWarnUnitsViewController::warnUnitDetailControllerUpdated(KSWarnUnitDetailViewController*,
                                                                const std::shared_ptr<DEZUVWarnUnitIdxInfo>& idxInfo,
                                                                const std::shared_ptr<DEZUVWarnDashBoard>&) {
    if (idxInfo)
        for (auto& entry : unitArray)
            if (entry->uuid == idxInfo->uuid) {
                entry = idxInfo;
                break;
            }
    unitTableView->reloadData();
    isEdited = true;
}

void KSWarnUnitsViewController::warnUnitDetailControllerDeledUnit(KSWarnUnitDetailViewController*,
                                                                  const _DEZUVUuid_t& unit) {
    for (auto it = unitArray.begin(); it != unitArray.end(); ++it)
        if ((*it)->uuid == unit) {
            unitArray.erase(it);
            break;
        }
    unitTableView->reloadData();
    isEdited = true;
}

void KSWarnUnitsViewController::warnUnitEditControllerAdded(KSWarnUnitEditViewController*,
                                                            const std::shared_ptr<DEZUVWarnUnitIdxInfo>& idxInfo,
                                                            const std::shared_ptr<DEZUVWarnDashBoard>&) {
    // A new unit is used by no vehicle yet: nothing for the tab to hear of.
    if (idxInfo) unitArray.push_back(idxInfo);
    unitTableView->reloadData();
}

void KSWarnUnitsViewController::goBack() {
    auto keep = shared_from_this();
    if (isEdited) {
        std::shared_ptr<KSWarnUnitsViewControlerDelegate> d = delegate.lock();
        if (!d) d = KSMgrWarnController::getInstance();
        if (d) d->uintsChangedInWarnUnitsViewController(*this);
    }
    popSelf(true);
}
