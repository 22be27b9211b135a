/*
 * Lists the samples of one monitored item, each row pairing the time since the first sample with
 * the value and its unit. The opener sets monitorItem and samples before the view loads, and the
 * table then reads them row by row through timeText and valueText. Without samples the table is
 * empty.
 */
#include "ui/diagnosis/KSDiagTraceUnitReportSamplesViewController.h"

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/StringFormat.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/shell/StaticTools.h"

void KSDiagTraceUnitReportSamplesViewController::loadView() {
    KSDiagPageController::loadView();
    tableView = std::make_shared<ui::TableView>(contentView->bounds());
    tableView->setBackgroundColor(ui::Color::white());
    tableView->registerCell("ItemCell", [] {
        auto cell = std::make_shared<ui::TableViewCell>("ItemCell");
        // Rows open nothing, so a tap gives no highlight.
        cell->setSelectionColor(std::nullopt);
        auto time = std::make_shared<ui::Label>(ui::Rect(15, 0, 140, 44));
        time->setTag(100);
        cell->contentView()->addSubview(time);
        auto value = std::make_shared<ui::Label>(ui::Rect(155, 0, 150, 44));
        value->setTag(101);
        value->setAlignment(ui::TextAlignment::Right);
        cell->contentView()->addSubview(value);
        return cell;
    });
    contentView->addSubview(tableView);
}

void KSDiagTraceUnitReportSamplesViewController::viewDidLoad() {
    setUpBar("KSDiagTraceUnitReportSamplesViewController_title");
    auto me = self<KSDiagTraceUnitReportSamplesViewController>();
    tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    tableView->reloadData();
}

int KSDiagTraceUnitReportSamplesViewController::numberOfRows(ui::TableView&, int) {
    // timeText and valueText dereference samples without a test, so cellForRow depends on this
    // count being 0 when either level is missing.
    return samples && samples->samples ? static_cast<int>(samples->samples->size()) : 0;
}

std::string KSDiagTraceUnitReportSamplesViewController::timeText(int row) const {
    const auto& all = *samples->samples;
    const auto& s = all[static_cast<size_t>(row)];
    const auto& first = all.front();
    // Both times become doubles before the subtraction, so a sample earlier than the first gives a
    // negative number instead of wrapping. Times of 12500 and 10000 give 2.500 seconds, and a null
    // sample shows as 0.
    const double seconds =
        s && first ? (static_cast<double>(s->beginTime) - static_cast<double>(first->beginTime)) / 1000.0 : 0;
    return ui::StringFormat::render("%0.03f%@", {seconds, StaticTools::getUILocalString("Second")}, std::string());
}

std::string KSDiagTraceUnitReportSamplesViewController::valueText(int row) {
    const auto& s = (*samples->samples)[static_cast<size_t>(row)];
    // The buffer is shared by all rows, so it is cleared before the kind and the value are filled
    // in.
    tmpMonitorValue.clear();
    tmpMonitorValue.mvk = samples->mvk;
    // The kind picks the field: 3 reads dValue, 0 to 2 read nValue. For other kinds, or a null
    // sample, the value stays as clear() left it.
    if (s && samples->mvk == 3) tmpMonitorValue.dValue = s->dValue;
    else if (s && samples->mvk >= 0 && samples->mvk <= 2) tmpMonitorValue.nValue = s->nValue;
    tmpMonitorItemValue.clear();
    // Without an item the conversion runs with id 0 and no unit is added.
    const uint32_t id = monitorItem ? monitorItem->itemId : 0;
    KSDiagServices::shared().traceMonitorValueToItemValue(&tmpMonitorValue, &tmpMonitorItemValue, id);
    const std::string text = tmpMonitorItemValue.stringValue.value_or(std::string());
    const std::string unit = monitorItem ? monitorItem->unit.value_or(std::string()) : std::string();
    return unit.empty() ? text : ui::StringFormat::render("%@%@", {text, unit}, text);
}

std::shared_ptr<ui::TableViewCell> KSDiagTraceUnitReportSamplesViewController::cellForRow(ui::TableView& table,
                                                                                         ui::IndexPath ip) {
    auto cell = table.dequeueReusableCell("ItemCell");
    if (!cell) return std::make_shared<ui::TableViewCell>();
    if (auto l = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(100))) l->setText(timeText(ip.row));
    if (auto l = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(101))) l->setText(valueText(ip.row));
    return cell;
}
