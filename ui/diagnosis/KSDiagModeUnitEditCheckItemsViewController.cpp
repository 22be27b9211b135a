/*
 * Edits a working tree built from the opener's ids. Deletions take rows out of it and the picker's
 * choice is merged into it, each followed by a table reload and a check for emptiness. The
 * delegate hears nothing until goFinish, which turns the tree back into ids.
 */
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemsViewController.h"

#include "platform/ui/ImageStore.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemSelViewController.h"

void KSDiagModeUnitEditCheckItemsViewController::loadView() {
    // The base goes first because the note below is laid over itemsTableView, which has to exist
    // by then.
    KSDiagCheckTreePageController::loadView();
    addBtn = std::make_shared<ui::Button>(ui::Rect(10, 5, 40, 40));
    addBtn->setImage(ui::ImageStore::shared().image("btn_add"));
    contentView->addSubview(addBtn);
    deleteBtn = std::make_shared<ui::Button>(ui::Rect(270, 5, 40, 40));
    deleteBtn->setImage(ui::ImageStore::shared().image("btn_del"));
    contentView->addSubview(deleteBtn);
    emptyNote = KSEmptyListNote::addOver(*itemsTableView, "KSDiagModeUnitCheckItemsEmpty");
}

void KSDiagModeUnitEditCheckItemsViewController::viewDidLoad() {
    setUpBar("KSDiagModeUnitEditCheckItemsViewController_title", "btn_finish_normal", "btn_finish_pressed",
             bind(&KSDiagModeUnitEditCheckItemsViewController::goFinish));
    // The page holds the buttons and they hold these actions, so the actions get only a weak
    // owner.
    std::weak_ptr<ui::ViewController> owner = weak_from_this();
    addBtn->addAction(ui::ControlEvent::TouchUpInside,
                      ui::Action(owner, bind(&KSDiagModeUnitEditCheckItemsViewController::addItemsBtnClick)));
    deleteBtn->addAction(ui::ControlEvent::TouchUpInside,
                         ui::Action(owner, bind(&KSDiagModeUnitEditCheckItemsViewController::deleteItemBtnClick)));
    rootItems = KSDiagCheckRootItems::createRootItemsWithRootItems(alreadedSel);
    attachTable();
    showWhetherEmpty();
}

void KSDiagModeUnitEditCheckItemsViewController::showWhetherEmpty() {
    // A missing tree counts as an empty one.
    const bool empty = !rootItems || rootItems->getItemCount() == 0;
    emptyNote->showIfEmpty(empty);
    if (empty && itemsTableView->editing()) setDeleteMode(false);
    deleteBtn->setHidden(empty);
}

// The table's editing flag is the only record of the mode; changing it through here keeps the
// button's image in step with it.
void KSDiagModeUnitEditCheckItemsViewController::setDeleteMode(bool on) {
    itemsTableView->setEditing(on);
    deleteBtn->setImage(ui::ImageStore::shared().image(on ? "btn_ok" : "btn_del"));
}

void KSDiagModeUnitEditCheckItemsViewController::deleteItemBtnClick() { setDeleteMode(!itemsTableView->editing()); }

void KSDiagModeUnitEditCheckItemsViewController::commitDelete(ui::TableView& table, ui::IndexPath ip) {
    // The row number is used as the tree's index, so the table must reload after each deletion
    // before another row is taken.
    if (rootItems) rootItems->delItemAtIdx(ip.row);
    table.reloadData();
    showWhetherEmpty();
}

void KSDiagModeUnitEditCheckItemsViewController::addItemsBtnClick() {
    // Leaving delete mode first means that the user comes back from the picker to a normal list.
    if (itemsTableView->editing()) setDeleteMode(false);
    auto picker = instantiate<KSDiagModeUnitEditCheckItemSelViewController>("KSDiagModeUnitEditCheckItemSelViewController");
    if (!picker) return;
    // Taken from the current tree, not from the ids the page was opened with: an item deleted a
    // moment ago is offered again, and one just added is not.
    picker->alreadedSel = rootItems ? rootItems->getSelRet() : KSDiagCheckIds{};
    picker->delegate = std::static_pointer_cast<KSDiagModeUnitEditCheckItemSelViewControllerDelegate>(
        self<KSDiagModeUnitEditCheckItemsViewController>());
    push(picker);
}

void KSDiagModeUnitEditCheckItemsViewController::diagModeUnitEditCheckItemSelViewControllerSeled(
    KSDiagModeUnitEditCheckItemSelViewController*, const KSDiagCheckIds& picked) {
    if (rootItems) rootItems->addRootItems(picked);
    itemsTableView->reloadData();
    showWhetherEmpty();
}

void KSDiagModeUnitEditCheckItemsViewController::goFinish() {
    // This is the whole remaining set, not the changes since opening.
    const KSDiagCheckIds chosen = rootItems ? rootItems->getSelRet() : KSDiagCheckIds{};
    if (auto d = delegate.lock()) d->diagModeUnitEditCheckItemsViewControllerSeled(this, chosen);
    popSelf(true);
}
