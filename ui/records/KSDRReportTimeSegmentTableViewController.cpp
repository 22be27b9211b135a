/*
 * Supplies the hours-of-day page with its dot graph and with the text of its sample rows, while
 * the shared base builds the table around them.
 */
#include "ui/records/KSDRReportTimeSegmentTableViewController.h"

#include "ui/records/KSDRReportTimeSegmentContinusSamplesView.h"
#include "ui/shell/StaticTools.h"

std::shared_ptr<ui::View> KSDRReportTimeSegmentTableViewController::makeGraph() const {
    return std::make_shared<KSDRReportTimeSegmentContinusSamplesView>();
}

void KSDRReportTimeSegmentTableViewController::fillStatCell(ui::TableViewCell& cell) {
    auto graph = std::dynamic_pointer_cast<KSDRReportTimeSegmentContinusSamplesView>(cell.viewWithTag(100));
    // A cell whose view 100 is missing or of another type is left as it is.
    if (!graph) return;
    graph->setCornerRadius(5);
    graph->setClipsToBounds(true);
    graph->setBeginTime(beginTime);
    graph->setEndTime(endTime);
    graph->setTimeSpan(timeSpan);
    // Samples not fed yet become an empty list.
    graph->setSampleArray(sampleArray.value_or(Samples{}));
    graph->setNeedsDisplay();
}

void KSDRReportTimeSegmentTableViewController::fillSampleCell(ui::TableViewCell& cell,
                                                              const DEZUVDriveRecordSample& s) {
    std::string text = StaticTools::getUILocalString("KSChuXingShiJianHead");
    bool first = true;
    for (int h = 0; h < 24; ++h) {
        // Hours without driving are skipped; driving in hours 0, 7 and 8 gives the head followed
        // by "0,7,8", and no driving leaves the head alone.
        if (s.driveHour[h] == 0) continue;
        if (!first) text += ",";
        text += std::to_string(h);
        first = false;
    }
    setLabel(cell, 101, text);
}
