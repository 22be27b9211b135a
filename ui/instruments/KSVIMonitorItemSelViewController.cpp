/*
 * Lists the core's raw monitor items, one row each, and reports the tapped one to the delegate.
 * Rows are not cached: the count and each item are read from KSMeterServices when the table asks,
 * with monitorItem as the shared buffer for drawing and selecting.
 */
#include "ui/instruments/KSVIMonitorItemSelViewController.h"

#include <algorithm>

#include "ui/instruments/KSMeterServices.h"
#include "ui/instruments/KSVICells.h"

void KSVIMonitorItemSelViewController::loadView() {
    KSVIPageController::loadView();
    tableView = addListTable("ItemCell");
}

void KSVIMonitorItemSelViewController::viewDidLoad() {
    KSVIPageController::viewDidLoad();
    installBar("KSVIMonitorItemSelViewController_title");
    auto me = self<KSVIMonitorItemSelViewController>();
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    tableView->reloadData();
}

int KSVIMonitorItemSelViewController::numberOfRows(ui::TableView&, int) {
    // A negative count becomes an empty list.
    return std::max(0, KSMeterServices::shared().getRawMonitorItemCnt());
}

std::shared_ptr<ui::TableViewCell> KSVIMonitorItemSelViewController::cellForRow(ui::TableView& table,
                                                                               ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("ItemCell");
    // Cleared first, so a title from the row drawn before cannot show here when the read fills
    // nothing.
    monitorItem.clear();
    KSMeterServices::shared().getRawMonitorItemByIdx(&monitorItem, ip.row);
    if (cell) KSVISetCellText(*cell, 100, monitorItem.title.value_or(std::string()));
    return cell;
}

void KSVIMonitorItemSelViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    monitorItem.clear();
    // A row the core cannot read any more reports nothing: item 0 is no item.
    if (!KSMeterServices::shared().getRawMonitorItemByIdx(&monitorItem, ip.row)) return;
    // The delegate may drop its references to this page, and leave() still needs it afterwards.
    auto keep = shared_from_this();
    if (auto d = delegate.lock()) d->viMonitorItemSelViewController(*this, monitorItem.itemId);
    leave();
}
