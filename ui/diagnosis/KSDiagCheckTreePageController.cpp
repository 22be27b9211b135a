/*
 * Shows a check-item tree in a table, leaving the tree itself, the row widths and the room above
 * the table to the derived page. The table is created in loadView but gets its data source and
 * delegate in attachTable, which must come after it. Rows, titles and heights are read from the
 * tree afresh on each request, so a changed tree needs a reload of the table.
 */
#include "ui/diagnosis/KSDiagCheckTreePageController.h"

namespace {
constexpr double kMargin = 23;
}  // namespace

void KSDiagCheckTreePageController::loadView() {
    // Must run first, as contentView is used right after it.
    KSDiagPageController::loadView();
    const ui::Rect b = contentView->bounds();
    itemsTableView = std::make_shared<ui::TableView>(ui::Rect(0, tableTop(), b.width(), b.height() - tableTop()));
    itemsTableView->setBackgroundColor(ui::Color::white());
    registerItemCells(*itemsTableView);
    contentView->addSubview(itemsTableView);
}

void KSDiagCheckTreePageController::attachTable() {
    auto me = self<KSDiagCheckTreePageController>();
    itemsTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    itemsTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    itemsTableView->reloadData();
}

int KSDiagCheckTreePageController::numberOfRows(ui::TableView&, int) {
    auto tree = shownTree();
    return tree ? tree->getItemCount() : 0;
}

std::shared_ptr<ui::TableViewCell> KSDiagCheckTreePageController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    auto tree = shownTree();
    // Without a tree the row is treated as a check item's and gets an empty title.
    const bool root = !tree || tree->getItemRootItemAtIdx(ip.row);
    auto cell = table.dequeueReusableCell(root ? kRootItemCell : kLeafItemCell);
    if (!cell) return std::make_shared<ui::TableViewCell>();
    if (auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(100))) {
        label->setText(tree ? tree->getItemTitleAtIdx(ip.row).value_or(std::string()) : std::string());
        // The label gets the width its text was measured with in heightForRow; if the two
        // differed, the text could wrap into more lines than the row has room for.
        label->setFrame(ui::Rect(label->frame().x(), 0, root ? rootRowWidth() : leafRowWidth(), heightForRow(table, ip)));
    }
    return cell;
}

double KSDiagCheckTreePageController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    auto tree = shownTree();
    // A plain row height while there is no tree to measure.
    if (!tree) return 44;
    const bool root = tree->getItemRootItemAtIdx(ip.row);
    return measuredRowHeight(tree->getItemTitleAtIdx(ip.row).value_or(std::string()), root ? kRootItemFont : kLeafItemFont,
                             root ? rootRowWidth() : leafRowWidth(), kMargin);
}
