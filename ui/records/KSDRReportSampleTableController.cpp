/*
 * Runs a table whose first row is a statistics cell with a graph and whose other rows show one
 * sample each. Subclasses supply the graph and the figures through hooks, which registerCells and
 * cellForRow call. updateDataToUI picks the date format and reloads, so the range, time span and
 * samples have to be set before it.
 */
#include "ui/records/KSDRReportSampleTableController.h"

#include "ui/shell/StaticTools.h"

#include "platform/ui/StringFormat.h"
#include "ui/records/KSDRReportItemContinusSamplesView.h"
#include "ui/records/KSReportCalendar.h"

void KSDRReportSampleTableController::registerCells(ui::TableView& table) {
    // The factory captures this and calls the hooks when a cell is made, so the controller must
    // still be alive at that point.
    table.registerCell("StatCell", [this] {
        return makeStatCell("StatCell", makeGraph(), statCellHasTotal(),
                            StaticTools::getUILocalString(totalNameKey()), columnNames());
    });
    const int figures = sampleFigures();
    table.registerCell("SampleCell", [figures] { return makeSampleCell("SampleCell", figures); });
}

void KSDRReportSampleTableController::updateDataToUI() {
    switch (timeSpan) {
        case KSReportCalendar::kDay: dateFormat = "MM-dd"; break;
        case KSReportCalendar::kMonth: dateFormat = "yyyy-MM"; break;
        case KSReportCalendar::kYear: dateFormat = "yyyy"; break;
        // An unknown time span keeps the format chosen before.
        default: break;
    }
    if (tableView) tableView->reloadData();
}

int KSDRReportSampleTableController::numberOfRows(ui::TableView&, int) {
    // The extra row is the statistics cell: 12 samples give 13 rows and an empty list gives 1,
    // while an unset list gives none.
    return sampleArray ? static_cast<int>(sampleArray->size()) + 1 : 0;
}

std::shared_ptr<ui::TableViewCell> KSDRReportSampleTableController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    if (ip.row == 0) {
        auto cell = table.dequeueReusableCell("StatCell");
        if (cell) fillStatCell(*cell);
        return cell;
    }
    auto cell = table.dequeueReusableCell("SampleCell");
    if (!cell || !sampleArray || ip.row - 1 >= static_cast<int>(sampleArray->size())) return cell;
    const auto& s = (*sampleArray)[static_cast<size_t>(ip.row - 1)];
    if (!s) return cell;
    setLabel(*cell, 100, periodText(*s));
    fillSampleCell(*cell, *s);
    return cell;
}

std::string KSDRReportSampleTableController::periodText(const DEZUVDriveRecordSample& s) const {
    const auto text = [this](const DEZUVDate& d) { return d ? KSReportCalendar::formatDate(*d, dateFormat) : std::string(); };
    // A sample that begins and ends in one period gets a single date, such as "05-03" for days;
    // otherwise both are shown, as in "05-03 ~ 05-09".
    if (s.beginTime && s.endTime && timeSpan >= KSReportCalendar::kYear && timeSpan <= KSReportCalendar::kDay &&
        KSReportCalendar::comparePeriod(KSReportCalendar::parts(*s.beginTime), KSReportCalendar::parts(*s.endTime),
                                        timeSpan) == 0)
        return text(s.beginTime);
    return ui::StringFormat::render("%@ ~ %@", {text(s.beginTime), text(s.endTime)}, " ~ ");
}

void KSDRReportSampleTableController::feedItemGraph(ui::View* view, int itemKind) const {
    // A null view or a graph of another type yields null here and is left untouched.
    auto* graph = dynamic_cast<KSDRReportItemContinusSamplesView*>(view);
    if (!graph) return;
    graph->setItemKind(itemKind);
    graph->setBeginTime(beginTime);
    graph->setEndTime(endTime);
    graph->setTimeSpan(timeSpan);
    graph->setSampleArray(sampleArray.value_or(Samples{}));
    graph->setCornerRadius(5);
    graph->setClipsToBounds(true);
    graph->setNeedsDisplay();
}
