#include "ui/diagnosis/KSDiagUnitsViewController.h"

#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "platform/ui/ImageStore.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSDiagModeUnitDetailViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTabServices.h"
#include "ui/diagnosis/KSDiagTraceUnitDetailViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewController.h"
#include "ui/diagnosis/KSMgrDiagController.h"
#include "ui/shell/StaticTools.h"

void KSDiagUnitsViewController::loadView() {
    KSDiagPageController::loadView();
    view()->setBackgroundColor(ui::Color::white());
    unitTableView = std::make_shared<ui::TableView>(contentView->bounds());
    KSDiagRegisterUnitCell(*unitTableView, "UnitCell", true);
    contentView->addSubview(unitTableView);
}

void KSDiagUnitsViewController::viewDidLoad() {
    unitArray.clear();
    isEdited = false;
    setUpBar("KSDiagUnitsViewController_title", StaticTools::getUILocalString("btn_menu_common"),
             StaticTools::getUILocalString("btn_menu_pressed"), bind(&KSDiagUnitsViewController::goMore));

    std::weak_ptr<KSDiagUnitsViewController> weak = self<KSDiagUnitsViewController>();
    moreMenuItems.clear();
    const char* keys[] = {"KSDiagAddModeUnit", "KSDiagAddTraceUnit", "Delete"};
    for (int i = 0; i < 3; ++i)
        moreMenuItems.push_back({StaticTools::getUILocalString(keys[i]), ui::Action(weak, [weak, i] {
                                     if (auto s = weak.lock()) s->seledUnit(i);
                                 }),
                                 ui::TextAlignment::Center});

    auto& tab = KSDiagTabServices::shared();
    const int count = tab.getUnitCnt();
    for (int i = 0; i < count; ++i) {
        auto info = std::make_shared<DEZUVDiagUnitIdxInfo>();
        tab.getUnitIdxInfoAtIdx(info.get(), i);
        unitArray.push_back(info);
    }
    auto me = self<KSDiagUnitsViewController>();
    unitTableView->setDataSource(me);
    unitTableView->setDelegate(me);
    unitTableView->reloadData();
}

void KSDiagUnitsViewController::goMore() {
    auto bar = barView();
    if (!bar) return;
    auto menu = std::make_shared<ui::PopupMenu>(moreMenuItems);
    const auto& btn = bar->rightBtn();
    menu->showFrom(*view(), btn->convertRect(btn->bounds(), view().get()));
}

void KSDiagUnitsViewController::seledUnit(int index) {
    if (index == 0) {
        auto editor = instantiate<KSDiagModeUnitEditViewController>("KSDiagModeUnitEditViewController");
        if (!editor) return;
        editor->delegate = self<KSDiagUnitsViewController>();
        push(editor);
    } else if (index == 1) {
        auto editor = instantiate<KSDiagTraceUnitEditViewController>("KSDiagTraceUnitEditViewController");
        if (!editor) return;
        editor->delegate = self<KSDiagUnitsViewController>();
        push(editor);
    } else if (index == 2) {
        unitTableView->setEditing(true);
        setRightButton(true);
    }
}

void KSDiagUnitsViewController::finishEdit() {
    unitTableView->setEditing(false);
    setRightButton(false);
}

void KSDiagUnitsViewController::setRightButton(bool editing) {
    auto bar = barView();
    if (!bar) return;
    auto& btn = bar->rightBtn();
    // The menu's pictures are named by the string table, the finish pictures directly.
    auto& images = ui::ImageStore::shared();
    btn->setImage(images.image(editing ? "btn_finish_normal" : StaticTools::getUILocalString("btn_menu_common")),
                  ui::StateNormal);
    btn->setImage(images.image(editing ? "btn_finish_pressed" : StaticTools::getUILocalString("btn_menu_pressed")),
                  ui::StateSelected);
    btn->removeAllActions();
    std::weak_ptr<KSDiagUnitsViewController> weak = self<KSDiagUnitsViewController>();
    btn->addAction(ui::ControlEvent::TouchUpInside,
                   ui::Action(weak, editing ? bind(&KSDiagUnitsViewController::finishEdit)
                                            : bind(&KSDiagUnitsViewController::goMore)));
}

int KSDiagUnitsViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(unitArray.size()); }

std::shared_ptr<ui::TableViewCell> KSDiagUnitsViewController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(unitArray.size())) return nullptr;
    const auto& info = *unitArray[static_cast<size_t>(ip.row)];
    auto cell = table.dequeueReusableCell("UnitCell");
    KSDiagSetCellText(*cell, 100, KSDiagUnitTitle(info.title, "KSDiagNoTitleUnit"));
    KSDiagSetCellText(*cell, 101, KSDiagUseStatusText(KSDiagUsedVehicleCount(info.uuid, false)));
    return cell;
}

void KSDiagUnitsViewController::commitDelete(ui::TableView& table, ui::IndexPath ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(unitArray.size())) return;
    // A unit the facade kept stays listed: the row would vanish now and come
    // back on the next visit, and the tab would be told of a change.
    if (!KSDiagServices::shared().removeUnit(unitArray[static_cast<size_t>(ip.row)]->uuid)) {
        alertKey("DEZUV_Ret_failed");
        return;
    }
    unitArray.erase(unitArray.begin() + ip.row);
    isEdited = true;
    table.deleteRows({ip}, false);
}

void KSDiagUnitsViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    if (ip.row < 0 || ip.row >= static_cast<int>(unitArray.size())) return;
    auto info = unitArray[static_cast<size_t>(ip.row)];
    const int kind = KSDiagTabServices::shared().getUnitDiagKind(info->uuid);
    if (kind != 1 && kind != 2) return;
    auto board = std::make_shared<DEZUVDiagDashBoard>();
    KSDiagServices::shared().getUnitDashBoard(info->uuid, board.get());
    if (kind == 1) {
        auto page = instantiate<KSDiagModeUnitDetailViewController>("KSDiagModeUnitDetailViewController");
        if (!page) return;
        page->delegate = self<KSDiagUnitsViewController>();
        page->idxInfo = info;
        page->dashBoard = board;
        push(page);
    } else {
        auto page = instantiate<KSDiagTraceUnitDetailViewController>("KSDiagTraceUnitDetailViewController");
        if (!page) return;
        page->delegate = self<KSDiagUnitsViewController>();
        page->idxInfo = info;
        page->dashBoard = board;
        push(page);
    }
}

void KSDiagUnitsViewController::replaceEntry(const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo) {
    if (idxInfo)
        for (auto& entry : unitArray)
            if (entry->uuid == idxInfo->uuid) {
                entry = idxInfo;
                break;
            }
    unitTableView->reloadData();
    isEdited = true;
}

void KSDiagUnitsViewController::removeEntry(const _DEZUVUuid_t& unit) {
    for (auto it = unitArray.begin(); it != unitArray.end(); ++it)
        if ((*it)->uuid == unit) {
            unitArray.erase(it);
            break;
        }
    unitTableView->reloadData();
    isEdited = true;
}

void KSDiagUnitsViewController::appendEntry(const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo) {
    // A new unit is used by no vehicle yet: nothing for the tab to hear of.
    if (idxInfo) unitArray.push_back(idxInfo);
    unitTableView->reloadData();
}

void KSDiagUnitsViewController::diagModeUnitDetailViewControllerDeledUnit(KSDiagModeUnitDetailViewController*,
                                                                          const _DEZUVUuid_t& unit) {
    removeEntry(unit);
}
void KSDiagUnitsViewController::diagModeUnitDetailViewControllerUpdated(
    KSDiagModeUnitDetailViewController*, const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
    const std::shared_ptr<DEZUVDiagDashBoard>&) {
    replaceEntry(idxInfo);
}
void KSDiagUnitsViewController::diagTraceUnitDetailViewControllerDeledUnit(KSDiagTraceUnitDetailViewController*,
                                                                           const _DEZUVUuid_t& unit) {
    removeEntry(unit);
}
void KSDiagUnitsViewController::diagTraceUnitDetailViewControllerUpdated(
    KSDiagTraceUnitDetailViewController*, const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
    const std::shared_ptr<DEZUVDiagDashBoard>&) {
    replaceEntry(idxInfo);
}
void KSDiagUnitsViewController::diagModeUnitEditViewControllerAdded(KSDiagModeUnitEditViewController*,
                                                                    const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
                                                                    const std::shared_ptr<DEZUVDiagDashBoard>&) {
    appendEntry(idxInfo);
}
void KSDiagUnitsViewController::diagTraceUnitEditViewControllerAdded(
    KSDiagTraceUnitEditViewController*, const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
    const std::shared_ptr<DEZUVDiagDashBoard>&) {
    appendEntry(idxInfo);
}

void KSDiagUnitsViewController::goBack() {
    auto keep = shared_from_this();
    if (isEdited) {
        std::shared_ptr<KSDiagUnitsViewControllerDelegate> d = delegate.lock();
        if (!d) d = KSMgrDiagController::getInstance();
        if (d) d->uintsChangedInDiagUnitsViewController(*this);
    }
    popSelf(true);
}
