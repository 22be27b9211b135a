/*
 * Supplies the fuel cost parts of the sample table: a cost graph with the overall total, and three
 * cost figures per sample row.
 */
#include "ui/records/KSDRReportGasSpendTableViewController.h"

#include "ui/records/KSDRReportItemContinusSamplesView.h"
#include "ui/records/KSReportCalendar.h"

std::shared_ptr<ui::View> KSDRReportGasSpendTableViewController::makeGraph() const {
    return std::make_shared<KSDRReportItemContinusSamplesView>();
}

void KSDRReportGasSpendTableViewController::fillStatCell(ui::TableViewCell& cell) {
    // Kind 3 plots driving plus idling cost per period, the same sum that is totalled below.
    feedItemGraph(cell.viewWithTag(100).get(), 3);
    float total = 0;
    for (const auto& s : sampleArray.value_or(Samples{}))
        if (s) total += s->driveFuelSpend + s->idlingFuelSpend;
    setLabel(cell, 101, KSReportCalendar::decimals(total));
}

void KSDRReportGasSpendTableViewController::fillSampleCell(ui::TableViewCell& cell, const DEZUVDriveRecordSample& s) {
    // Tags 101 to 103 follow the headings after the date: all, driving, idling.
    setLabel(cell, 101, KSReportCalendar::decimals(s.driveFuelSpend + s.idlingFuelSpend));
    setLabel(cell, 102, KSReportCalendar::decimals(s.driveFuelSpend));
    setLabel(cell, 103, KSReportCalendar::decimals(s.idlingFuelSpend));
}
