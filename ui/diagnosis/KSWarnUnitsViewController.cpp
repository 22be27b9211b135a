/*
 * Shows the account's warning units as a list that is filled once and afterwards follows callbacks
 * instead of reloading. The editor and the detail page are pushed with this page as their
 * delegate, and what they report is applied to the base list by appending, replacing or removing
 * one entry. Leaving reads the base's isEdited to decide whether anybody has to be told.
 */
#include "ui/diagnosis/KSWarnUnitsViewController.h"

#include "client/facade/DEZUVWarnDashBoard.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTabServices.h"
#include "ui/diagnosis/KSMgrWarnController.h"
#include "ui/diagnosis/KSWarnUnitDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitEditViewController.h"

void KSWarnUnitsViewController::viewDidLoad() {
    auto& tab = KSDiagTabServices::shared();
    // The finish button gives back the menu pictures by their names.
    setUpList("KSWarnUnitsViewController_title", "KSWarnNoTitleUnit", true, false, {"Add", "Delete"},
              tab.getWarnUnitCnt(), tab.getWarnUnitIdxInfoAtIdx);
}

void KSWarnUnitsViewController::seledUnit(int index) {
    if (index == 0) {
        // A new unit of the account, used by no vehicle.
        auto editor = instantiate<KSWarnUnitEditViewController>("KSWarnUnitEditViewController", "mgr_warn");
        // A page that cannot be instantiated makes the menu choice do nothing.
        if (!editor) return;
        editor->delegate = self<KSWarnUnitsViewController>();
        push(editor);
    } else if (index == 1) {
        enterDeleting();
    }
}

void KSWarnUnitsViewController::commitDelete(ui::TableView& table, ui::IndexPath ip) {
    if (!KSDiagServices::shared().isLogined()) {
        alertKey("NoOperator_DemoUser");
        return;
    }
    // This test has to come before unitArray is indexed: operator[] checks nothing, and a negative
    // row cast to size_t would become a huge index.
    if (!isRow(ip)) return;
    deleteRow(table, ip, KSDiagServices::shared().removeWarnUnit(unitArray[static_cast<size_t>(ip.row)]->uuid), true);
}

void KSWarnUnitsViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    if (!isRow(ip)) return;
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
    replaceEntry(idxInfo);
}

void KSWarnUnitsViewController::warnUnitDetailControllerDeledUnit(KSWarnUnitDetailViewController*,
                                                                  const _DEZUVUuid_t& unit) {
    removeEntry(unit);
}

void KSWarnUnitsViewController::warnUnitEditControllerAdded(KSWarnUnitEditViewController*,
                                                            const std::shared_ptr<DEZUVWarnUnitIdxInfo>& idxInfo,
                                                            const std::shared_ptr<DEZUVWarnDashBoard>&) {
    appendEntry(idxInfo);
}

void KSWarnUnitsViewController::goBack() {
    // Holds an owner for the rest of the call, so the page outlives both the delegate's callback
    // and popSelf even if one of them drops the last other reference.
    auto keep = shared_from_this();
    if (isEdited) {
        // A delegate that was never set and one already destroyed both lock to null, so the
        // fallback covers both. If there is no fallback instance either, the page closes without
        // telling anyone.
        std::shared_ptr<KSWarnUnitsViewControlerDelegate> d = delegate.lock();
        if (!d) d = KSMgrWarnController::getInstance();
        if (d) d->uintsChangedInWarnUnitsViewController(*this);
    }
    popSelf(true);
}
