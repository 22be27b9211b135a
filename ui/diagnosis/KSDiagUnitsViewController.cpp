/*
 * Lists the account's diagnosis units and leads to their editors and detail pages. This page makes
 * itself the delegate of each page it pushes, and their reports come back as changes to single
 * entries: added ones are appended, updated ones replaced, deleted ones removed, with no new fetch
 * of the list. Deleting from the list itself goes through the facade. goBack passes the news on to
 * the opener once, at the end.
 */
#include "ui/diagnosis/KSDiagUnitsViewController.h"

#include "client/facade/DEZUVDiagDashBoard.h"
#include "ui/diagnosis/KSDiagModeUnitDetailViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTabServices.h"
#include "ui/diagnosis/KSDiagTraceUnitDetailViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewController.h"
#include "ui/diagnosis/KSMgrDiagController.h"

void KSDiagUnitsViewController::viewDidLoad() {
    auto& tab = KSDiagTabServices::shared();
    // The order of the three menu entries is the index seledUnit receives, so both must change
    // together.
    setUpList("KSDiagUnitsViewController_title", "KSDiagNoTitleUnit", false, true,
              {"KSDiagAddModeUnit", "KSDiagAddTraceUnit", "Delete"}, tab.getUnitCnt(), tab.getUnitIdxInfoAtIdx);
}

// The delegate is set before the push, so a saved unit finds its way back through the Added
// callbacks. Index 2 only switches the table's mode; the removal itself waits for commitDelete.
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
        enterDeleting();
    }
}

void KSDiagUnitsViewController::commitDelete(ui::TableView& table, ui::IndexPath ip) {
    if (!isRow(ip)) return;
    // The facade is asked first, while the entry is still in unitArray to give its id; deleteRow
    // then gets the answer.
    deleteRow(table, ip, KSDiagServices::shared().removeUnit(unitArray[static_cast<size_t>(ip.row)]->uuid), false);
}

void KSDiagUnitsViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    if (!isRow(ip)) return;
    auto info = unitArray[static_cast<size_t>(ip.row)];
    // Kind 1 is a mode unit and 2 a trace unit; for another kind there is no detail page, so the
    // tap ends here before a board is fetched.
    const int kind = KSDiagTabServices::shared().getUnitDiagKind(info->uuid);
    if (kind != 1 && kind != 2) return;
    auto board = std::make_shared<DEZUVDiagDashBoard>();
    KSDiagServices::shared().getUnitDashBoard(info->uuid, board.get());
    if (kind == 1) {
        auto page = instantiate<KSDiagModeUnitDetailViewController>("KSDiagModeUnitDetailViewController");
        if (!page) return;
        page->delegate = self<KSDiagUnitsViewController>();
        // The page shares the list's info object rather than a copy of it, while the board is made
        // anew for each tap.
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

// The page holds itself until the end, because the pop may drop the last other reference to it.
// The delegate is told before the pop, while this page is still whole. With no delegate alive the
// diagnosis tab is told instead, and if that is gone too, nobody is.
void KSDiagUnitsViewController::goBack() {
    auto keep = shared_from_this();
    if (isEdited) {
        std::shared_ptr<KSDiagUnitsViewControllerDelegate> d = delegate.lock();
        if (!d) d = KSMgrDiagController::getInstance();
        if (d) d->uintsChangedInDiagUnitsViewController(*this);
    }
    popSelf(true);
}
