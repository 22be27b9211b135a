/*
 * Fills a report table whose row 0 holds the graph with the range's total and whose further rows
 * hold one sample each. Handing over a report stores it and reloads the table, which then asks
 * back for the row count and the cells. The derived page supplies the graph kind, the total and
 * the figures of each row.
 */
#include "ui/records/KSFuelReportTableController.h"

#include "ui/records/KSFuelReportGraphicTableView.h"
#include "ui/records/KSReportCalendar.h"
#include "ui/shell/StaticTools.h"

void KSFuelReportTableController::registerCells(ui::TableView& table) {
    table.registerCell("StateCell", [this] {
        return makeStatCell("StateCell", std::make_shared<KSFuelReportGraphicTableView>(), true,
                            StaticTools::getUILocalString(totalNameKey()), columnNames());
    });
    table.registerCell("SampleCell", [] { return makeSampleCell("SampleCell", 3); });
}

void KSFuelReportTableController::setReportBeginDate(DEZUVDate begin, DEZUVDate end, int span, Samples samples) {
    beginDate = begin;
    endDate = end;
    timeSpan = span;
    sampleArray = std::move(samples);
    // Asked for before the reload, because the next line uses tableView without a check and the
    // page may not have been on screen yet.
    view();
    tableView->reloadData();
}

int KSFuelReportTableController::numberOfRows(ui::TableView&, int) {
    // Without a begin date even the graph row is left out. With one, 7 samples give 8 rows, and an
    // empty list still gives the graph row.
    return beginDate ? static_cast<int>(sampleArray.size()) + 1 : 0;
}

std::shared_ptr<ui::TableViewCell> KSFuelReportTableController::cellForRow(ui::TableView& table, ui::IndexPath ip) {
    if (ip.row == 0) {
        auto cell = table.dequeueReusableCell("StateCell");
        if (!cell) return cell;
        // The cell may be a reused one, so the graph gets the whole report again and is marked for
        // redrawing.
        if (auto graph = std::dynamic_pointer_cast<KSFuelReportGraphicTableView>(cell->viewWithTag(100))) {
            graph->setCornerRadius(5);
            graph->setClipsToBounds(true);
            graph->setReportBeginDate(beginDate, endDate, timeSpan, sampleArray, graphKind());
            graph->setNeedsDisplay();
        }
        setLabel(*cell, 101, KSReportCalendar::decimals(totalFigure()));
        return cell;
    }
    auto cell = table.dequeueReusableCell("SampleCell");
    if (!cell || ip.row - 1 >= static_cast<int>(sampleArray.size())) return cell;
    // Row 0 is the graph, so row 1 shows sample 0.
    const auto& s = sampleArray[static_cast<size_t>(ip.row - 1)];
    if (!s) return cell;
    setLabel(*cell, 100, sampleDateText(*s));
    double figures[3] = {0, 0, 0};
    sampleFigures(*s, figures);
    for (int i = 0; i < 3; ++i) setLabel(*cell, 101 + i, KSReportCalendar::decimals(figures[i]));
    return cell;
}

std::string KSFuelReportTableController::sampleDateText(const DEZUVFuelGasSample& s) const {
    if (!s.beginTime) return {};
    // As the drive report writes them: "26-12-15" reads as a day of the year 2015.
    switch (timeSpan) {
        case KSReportCalendar::kYear: return KSReportCalendar::formatDate(*s.beginTime, "yyyy");
        case KSReportCalendar::kMonth: return KSReportCalendar::formatDate(*s.beginTime, "yyyy-MM");
        case KSReportCalendar::kDay: return KSReportCalendar::formatDate(*s.beginTime, "MM-dd");
        default: return {};
    }
}
