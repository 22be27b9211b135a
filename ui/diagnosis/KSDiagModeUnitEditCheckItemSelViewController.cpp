/*
 * The ticks are kept in the checkItems tree: a tap flips the row's flag there and reloads, and
 * cellForRow draws the mark from the flag. At finish the selected ids are read from the same tree,
 * handed to the delegate and the page closes. The opener fills alreadedSel before the view loads,
 * because the tree is built from it once.
 */
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemSelViewController.h"

void KSDiagModeUnitEditCheckItemSelViewController::viewDidLoad() {
    setUpBar("KSDiagModeUnitEditCheckItemSelViewController_title", "btn_finish_normal", "btn_finish_pressed",
             bind(&KSDiagModeUnitEditCheckItemSelViewController::goFinish));
    // Built before attachTable, so that shownTree has a tree to give when the table asks for rows.
    checkItems = KSDiagCheckRootItems::createRootItemsWithalreadySelRootItems(alreadedSel);
    attachTable();
}

std::shared_ptr<ui::TableViewCell> KSDiagModeUnitEditCheckItemSelViewController::cellForRow(ui::TableView& table,
                                                                                           ui::IndexPath ip) {
    auto cell = KSDiagCheckTreePageController::cellForRow(table, ip);
    // None is set explicitly, so a cell that carried a mark before loses it.
    cell->setAccessory(checkItems && checkItems->getItemSeledAtIdx(ip.row) ? ui::CellAccessory::Checkmark
                                                                            : ui::CellAccessory::None);
    return cell;
}

void KSDiagModeUnitEditCheckItemSelViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    if (!checkItems) return;
    auto cell = table.cellForRow(ip);
    // The mark on screen decides; the tree is asked only when the table has no cell for the row.
    const bool ticked = cell ? cell->accessory() == ui::CellAccessory::Checkmark : checkItems->getItemSeledAtIdx(ip.row);
    checkItems->setItemSeled(!ticked, ip.row);
    table.reloadData();
}

void KSDiagModeUnitEditCheckItemSelViewController::goFinish() {
    const KSDiagCheckIds picked = checkItems ? checkItems->getSelRet() : KSDiagCheckIds{};
    if (auto d = delegate.lock()) d->diagModeUnitEditCheckItemSelViewControllerSeled(this, picked);
    popSelf(true);
}
