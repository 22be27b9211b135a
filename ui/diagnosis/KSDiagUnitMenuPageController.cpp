/*
 * Shows one unit in a table with a menu to edit, delete or share it. A menu tap reaches
 * seledAction by index, which pushes an editor, asks before deleting, or shares the table with a
 * text. vehicleUuid decides what deleting means: when it is null the unit itself is removed,
 * otherwise the unit is removed from that vehicle. Subclasses supply the keys, the editor and the
 * notice to the opener.
 */
#include "ui/diagnosis/KSDiagUnitMenuPageController.h"

#include "platform/ui/Color.h"
#include "platform/ui/StringFormat.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/shell/StaticTools.h"

void KSDiagUnitMenuPageController::loadView() {
    KSDiagPageController::loadView();
    contentTableView = std::make_shared<ui::TableView>(contentView->bounds());
    contentTableView->setBackgroundColor(ui::Color::white());
    registerItemCells(*contentTableView);
    contentView->addSubview(contentTableView);
}

void KSDiagUnitMenuPageController::viewDidLoad() {
    setUpBar(titleKey(), "btn_menu_common", "btn_menu_pressed", bind(&KSDiagUnitMenuPageController::goMore));
    std::weak_ptr<KSDiagUnitMenuPageController> weak = self<KSDiagUnitMenuPageController>();
    // Cleared first, so that loading again does not double the entries.
    moreMenuItems.clear();
    // The order is tied to the cases of seledAction: 0 edits, 1 deletes, 2 shares. Moving a key
    // without its case would run the wrong action.
    const char* const keys[] = {"EditUnit", "DeleteUnit", "btn_share"};
    for (int i = 0; i < 3; ++i)
        moreMenuItems.push_back({StaticTools::getUILocalString(keys[i]), ui::Action(weak, [weak, i] {
                                     if (auto s = weak.lock()) s->seledAction(i);
                                 }),
                                 ui::TextAlignment::Center});
    auto me = self<KSDiagUnitMenuPageController>();
    contentTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    contentTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    contentTableView->reloadData();
}

void KSDiagUnitMenuPageController::goMore() {
    if (!menuEnabled()) return;
    auto bar = barView();
    if (!bar || !bar->rightBtn()) return;
    auto menu = std::make_shared<ui::PopupMenu>(moreMenuItems);
    // The button's bounds are in its own coordinates and are converted to those of the page's
    // view, in which the menu is placed.
    menu->showFrom(*view(), bar->rightBtn()->convertRect(bar->rightBtn()->bounds(), view().get()));
}

void KSDiagUnitMenuPageController::seledAction(int index) {
    switch (index) {
    case 0: {
        auto editor = makeEditor();
        if (!editor) return;
        // The editor shares the page's objects instead of getting copies; KSDiagUnitEditController
        // works on its own copies and refreshes these in place, so this page then holds the stored
        // state.
        editor->dashBoard = dashBoard;
        editor->idxInfo = idxInfo;
        push(editor);
        break;
    }
    case 1:
        // Nothing is removed here; delUnit is handed to the alert as its action.
        StaticTools::showAlertWithContent(StaticTools::getUILocalString(deleteConfirmKey()), shared_from_this(),
                                          bind(&KSDiagUnitMenuPageController::delUnit));
        break;
    case 2: goShare(); break;
    default: break;
    }
}

void KSDiagUnitMenuPageController::goShare() {
    if (contentTableView) StaticTools::toShareWithView(*contentTableView, *this, shareText());
}

std::string KSDiagUnitMenuPageController::shareText() const {
    const std::string name = idxInfo ? KSDiagUnitTitle(idxInfo->title, noTitleKey())
                                     : StaticTools::getUILocalString(noTitleKey());
    return ui::format(shareFormatKey(), name);
}

// Tests the same condition as removeUnitFromFacade; the two must change together, or the question
// would not match what is removed.
std::string KSDiagUnitMenuPageController::deleteConfirmKey() const {
    return StaticTools::isNullUuid(vehicleUuid) ? "Tishi_DeleteUnit" : "Tishi_DeleteVehicleUnit";
}

// Uses idxInfo unchecked, so the caller must have made sure it is set, as delUnit does.
bool KSDiagUnitMenuPageController::removeUnitFromFacade() {
    auto& s = KSDiagServices::shared();
    return StaticTools::isNullUuid(vehicleUuid) ? s.removeUnit(idxInfo->uuid)
                                                : s.removeUnitInVehicle(idxInfo->uuid, vehicleUuid);
}

void KSDiagUnitMenuPageController::delUnit() {
    if (!KSDiagServices::shared().isLogined()) {
        alertKey("NoOperator_DemoUser");
        return;
    }
    if (!idxInfo) return;
    // A refused removal leaves the unit where it was: the opener must not
    // drop it from its list, and the page stays to say so.
    if (!removeUnitFromFacade()) {
        alertKey("DEZUV_Ret_failed");
        return;
    }
    // The opener is told while the page is still in place, and only after the removal was
    // accepted.
    notifyDeleted(idxInfo->uuid);
    popSelf(true);
}
