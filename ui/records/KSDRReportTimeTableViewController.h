/*
 * Declares the time page, whose single figure per row, driving plus idling time, matches the
 * base's default of one label beyond the period.
 */
#pragma once

#include "ui/records/KSDRReportSampleTableController.h"

// Page 1: driving and idling time, in hours.
class KSDRReportTimeTableViewController : public KSDRReportSampleTableController {
protected:
    std::vector<std::string> columnKeys() const override { return {"KSReportColumnDate", "KSReportColumnHours"}; }
    std::shared_ptr<ui::View> makeGraph() const override;
    void fillStatCell(ui::TableViewCell& cell) override;
    void fillSampleCell(ui::TableViewCell& cell, const DEZUVDriveRecordSample& s) override;
};
