/*
 * Supplies the fuel quantity parts of the sample table: a graph with the overall total, and three
 * quantities per sample row.
 */
#include "ui/records/KSDRReportGasTableViewController.h"

#include "ui/records/KSDRReportItemContinusSamplesView.h"
#include "ui/records/KSReportCalendar.h"

std::shared_ptr<ui::View> KSDRReportGasTableViewController::makeGraph() const {
    return std::make_shared<KSDRReportItemContinusSamplesView>();
}

void KSDRReportGasTableViewController::fillStatCell(ui::TableViewCell& cell) {
    // Kind 2 plots fuel relative to distance, while the total below is the plain amount used, so
    // the two are not directly comparable.
    feedItemGraph(cell.viewWithTag(100).get(), 2);
    float total = 0;
    for (const auto& s : sampleArray.value_or(Samples{}))
        if (s) total += s->driveFuel + s->idlingFuel;
    setLabel(cell, 101, KSReportCalendar::decimals(total));
}

void KSDRReportGasTableViewController::fillSampleCell(ui::TableViewCell& cell, const DEZUVDriveRecordSample& s) {
    setLabel(cell, 101, KSReportCalendar::decimals(s.driveFuel + s.idlingFuel));
    setLabel(cell, 102, KSReportCalendar::decimals(s.driveFuel));
    setLabel(cell, 103, KSReportCalendar::decimals(s.idlingFuel));
}
