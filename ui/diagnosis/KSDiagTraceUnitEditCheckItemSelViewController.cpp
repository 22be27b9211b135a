/*
 * Turns the readable items into table rows, lets the user choose, and returns the choice through
 * the delegate before leaving. viewDidLoad reads the ids once into unRawItemIds, and the row
 * number indexes that list from then on; titles are looked up by id whenever a row is measured or
 * drawn. With multiple choice, unRawItemSeled runs parallel to the ids and taps only flip its
 * marks until goFinish. With single choice it stays empty and a tap ends the screen. selModeKind
 * and rawSeledItemIds must be set before viewDidLoad.
 */
#include "ui/diagnosis/KSDiagTraceUnitEditCheckItemSelViewController.h"

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "ui/diagnosis/KSDiagServices.h"

bool KSDiagTraceUnitEditCheckItemSelViewController::monitorIdIncludedInItemIds(uint32_t itemId,
                                                                              const std::vector<uint32_t>& itemIds) {
    for (uint32_t id : itemIds)
        if (id == itemId) return true;
    return false;
}

void KSDiagTraceUnitEditCheckItemSelViewController::loadView() {
    KSDiagPageController::loadView();
    tableView = std::make_shared<ui::TableView>(contentView->bounds());
    tableView->setBackgroundColor(ui::Color::white());
    tableView->registerCell("ItemCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("ItemCell");
        auto title = std::make_shared<ui::Label>(ui::Rect(15, 0, 241, 44));
        // cellForRow finds the label by this tag. Its width of 241 must match the one heightForRow
        // measures with, or the row height no longer fits the text.
        title->setTag(100);
        title->setNumberOfLines(0);
        cell->contentView()->addSubview(title);
        return cell;
    });
    contentView->addSubview(tableView);
}

void KSDiagTraceUnitEditCheckItemSelViewController::viewDidLoad() {
    auto me = self<KSDiagTraceUnitEditCheckItemSelViewController>();
    if (isMultiple())
        setUpBar("KSDiagTraceUnitEditCheckItemSelViewController_title", "btn_finish_normal", "btn_finish_pressed",
                 bind(&KSDiagTraceUnitEditCheckItemSelViewController::goFinish));
    else
        setUpBar("KSDiagTraceUnitEditCheckItemSelViewController_title");

    auto& services = KSDiagServices::shared();
    const int cnt = services.getRawTraceMonitorItemCnt();
    for (int i = 0; i < cnt; ++i) {
        tmpMonitorItem.clear();
        // An index that cannot be read gets no row, so row and raw index may differ: with three
        // items and index 1 failing, row 1 shows raw item 2.
        if (!services.getRawTraceMonitorItemByIdx(&tmpMonitorItem, i)) continue;
        if (isMultiple()) {
            unRawItemIds.push_back(tmpMonitorItem.itemId);
            unRawItemSeled.push_back(monitorIdIncludedInItemIds(tmpMonitorItem.itemId, rawSeledItemIds));
        } else if (tmpMonitorItem.valueMVK != 4) {
            // A leaf compares a value; a position has none to compare.
            unRawItemIds.push_back(tmpMonitorItem.itemId);
        }
    }
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    tableView->reloadData();
}

// The result follows list order, not tap order: ids 7, 9 and 12 with the last and then the first
// ticked give 7, 12. With nothing marked the delegate still gets an empty list.
void KSDiagTraceUnitEditCheckItemSelViewController::goFinish() {
    std::vector<uint32_t> chosen;
    for (size_t i = 0; i < unRawItemIds.size(); ++i)
        if (unRawItemSeled[i]) chosen.push_back(unRawItemIds[i]);
    if (auto d = delegate.lock()) d->diagTraceUnitEditCheckItemSelViewControllerSeledItems(*this, chosen);
    popSelf(true);
}

std::string KSDiagTraceUnitEditCheckItemSelViewController::titleOf(uint32_t itemId) {
    tmpMonitorItem.clear();
    KSDiagServices::shared().getRawTraceMonitorItemById(&tmpMonitorItem, itemId);
    return tmpMonitorItem.title.value_or(std::string());
}

int KSDiagTraceUnitEditCheckItemSelViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(unRawItemIds.size());
}

std::shared_ptr<ui::TableViewCell> KSDiagTraceUnitEditCheckItemSelViewController::cellForRow(ui::TableView& table,
                                                                                            ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("ItemCell");
    const size_t r = static_cast<size_t>(ip.row);
    if (auto label = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(100))) {
        label->setText(titleOf(unRawItemIds[r]));
        label->setFrame(ui::Rect(15, 0, 241, heightForRow(table, ip)));
    }
    // The mode is tested first because the marks are empty with single choice. None is set
    // explicitly, as a reused cell may still show another row's checkmark.
    cell->setAccessory(isMultiple() && unRawItemSeled[r] ? ui::CellAccessory::Checkmark : ui::CellAccessory::None);
    return cell;
}

double KSDiagTraceUnitEditCheckItemSelViewController::heightForRow(ui::TableView&, ui::IndexPath ip) {
    return measuredRowHeight(titleOf(unRawItemIds[static_cast<size_t>(ip.row)]), 17, 241, 23);
}

void KSDiagTraceUnitEditCheckItemSelViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    table.deselectRow(ip);
    const size_t r = static_cast<size_t>(ip.row);
    if (r >= unRawItemIds.size()) return;
    if (isMultiple()) {
        unRawItemSeled[r] = !unRawItemSeled[r];
        // A row without a cell needs no update here: cellForRow draws the checkmark from the
        // stored mark.
        if (auto cell = table.cellForRow(ip))
            cell->setAccessory(unRawItemSeled[r] ? ui::CellAccessory::Checkmark : ui::CellAccessory::None);
        return;
    }
    if (auto d = delegate.lock()) d->diagTraceUnitEditCheckItemSelViewControllerSeledItem(*this, unRawItemIds[r]);
    popSelf(true);
}
