/*
 * Fills the time page: the graph row shows the summed driving and idling time of the samples, and
 * each sample row its own sum.
 */
#include "ui/records/KSDRReportTimeTableViewController.h"

#include "ui/records/KSDRReportItemContinusSamplesView.h"
#include "ui/records/KSReportCalendar.h"

std::shared_ptr<ui::View> KSDRReportTimeTableViewController::makeGraph() const {
    return std::make_shared<KSDRReportItemContinusSamplesView>();
}

void KSDRReportTimeTableViewController::fillStatCell(ui::TableViewCell& cell) {
    feedItemGraph(cell.viewWithTag(100).get(), 1);
    // Summed in long long; null samples are skipped and a page not fed yet totals 0. Driving 3600
    // and idling 1800 seconds add 5400.
    long long seconds = 0;
    for (const auto& s : sampleArray.value_or(Samples{}))
        if (s) seconds += static_cast<long long>(s->driveTime) + s->idlingTime;
    setLabel(cell, 101, KSReportCalendar::hours(seconds));
}

void KSDRReportTimeTableViewController::fillSampleCell(ui::TableViewCell& cell, const DEZUVDriveRecordSample& s) {
    setLabel(cell, 101, KSReportCalendar::hours(static_cast<long long>(s.driveTime) + s.idlingTime));
}
