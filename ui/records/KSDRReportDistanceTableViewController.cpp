/*
 * Supplies the distance parts of the sample table: the graph and summed distance of the statistics
 * row, and one distance per sample row.
 */
#include "ui/records/KSDRReportDistanceTableViewController.h"

#include "ui/records/KSDRReportItemContinusSamplesView.h"
#include "ui/records/KSReportCalendar.h"

std::shared_ptr<ui::View> KSDRReportDistanceTableViewController::makeGraph() const {
    return std::make_shared<KSDRReportItemContinusSamplesView>();
}

void KSDRReportDistanceTableViewController::fillStatCell(ui::TableViewCell& cell) {
    feedItemGraph(cell.viewWithTag(100).get(), 0);
    // Summed in the samples' own unit and converted once at the end; with no samples set the total
    // is 0.
    long long d = 0;
    for (const auto& s : sampleArray.value_or(Samples{}))
        if (s) d += s->driveDistance;
    setLabel(cell, 101, KSReportCalendar::kilometres(d));
}

void KSDRReportDistanceTableViewController::fillSampleCell(ui::TableViewCell& cell, const DEZUVDriveRecordSample& s) {
    setLabel(cell, 101, KSReportCalendar::kilometres(s.driveDistance));
}
