/*
 * Declares the page that lists driving hours per period, with one text figure beside the date.
 */
#pragma once

#include "ui/records/KSDRReportSampleTableController.h"

// Page 2: the hours of the day in which the vehicle drove.
class KSDRReportTimeSegmentTableViewController : public KSDRReportSampleTableController {
protected:
    std::vector<std::string> columnKeys() const override {
        return {"KSReportColumnDate", "KSReportColumnHoursOfDay"};
    }
    std::shared_ptr<ui::View> makeGraph() const override;
    void fillStatCell(ui::TableViewCell& cell) override;
    void fillSampleCell(ui::TableViewCell& cell, const DEZUVDriveRecordSample& s) override;
    // Hours of the day have no sum to show, and fillStatCell accordingly fills the graph alone.
    bool statCellHasTotal() const override { return false; }
};
