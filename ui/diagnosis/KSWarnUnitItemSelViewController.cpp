/*
 * Lists the monitor items reported by the diagnosis services and passes the id of the tapped one
 * to seledSelector. No list is kept: the count and the items are asked for by index when the table
 * wants them, and monitorItem is one buffer that cellForRow and didSelectRow both overwrite.
 * loadView makes the table that viewDidLoad then connects.
 */
#include "ui/diagnosis/KSWarnUnitItemSelViewController.h"

#include <algorithm>

#include "platform/ui/Label.h"
#include "ui/diagnosis/KSDiagServices.h"

void KSWarnUnitItemSelViewController::loadView() {
    KSDiagPageController::loadView();
    myItemTableView = std::make_shared<ui::TableView>(contentView->bounds());
    myItemTableView->setBackgroundColor(ui::Color::white());
    myItemTableView->registerCell("ItemCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("ItemCell");
        auto label = std::make_shared<ui::Label>(ui::Rect(15, 0, 290, 44));
        label->setTag(100);
        cell->contentView()->addSubview(label);
        return cell;
    });
    contentView->addSubview(myItemTableView);
}

void KSWarnUnitItemSelViewController::viewDidLoad() {
    setUpBar("KSWarnUnitItemSelViewController_title");
    auto me = self<KSWarnUnitItemSelViewController>();
    myItemTableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    myItemTableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    myItemTableView->reloadData();
}

int KSWarnUnitItemSelViewController::numberOfRows(ui::TableView&, int) {
    // A negative count is shown as an empty table.
    return std::max(0, KSDiagServices::shared().getWarnRawMonitorItemCnt());
}

std::shared_ptr<ui::TableViewCell> KSWarnUnitItemSelViewController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("ItemCell");
    if (!cell) return std::make_shared<ui::TableViewCell>();
    // Cleared first, as the buffer still holds the item of the row asked for before.
    monitorItem.clear();
    KSDiagServices::shared().getWarnRawMonitorItemByIdx(&monitorItem, ip.row);
    if (auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(100)))
        label->setText(monitorItem.title.value_or(std::string()));
    return cell;
}

void KSWarnUnitItemSelViewController::didSelectRow(ui::TableView&, ui::IndexPath ip) {
    // Read again by index, since the buffer holds the row filled last, not necessarily the tapped
    // one.
    monitorItem.clear();
    KSDiagServices::shared().getWarnRawMonitorItemByIdx(&monitorItem, ip.row);
    // The page closes even when there is no selector or its target is gone.
    if (seledSelector && seledTarget.alive()) seledSelector(static_cast<int>(monitorItem.itemId));
    popSelf(true);
}
