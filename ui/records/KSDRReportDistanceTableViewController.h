/*
 * Plugs distance into the shared sample table by overriding its hooks: two column headings, the
 * graph, the total, and the single figure of a sample row.
 */
#pragma once

#include "ui/records/KSDRReportSampleTableController.h"

// Page 0: the distance of each period, in kilometres.
class KSDRReportDistanceTableViewController : public KSDRReportSampleTableController {
protected:
    std::vector<std::string> columnKeys() const override { return {"KSReportColumnDate", "KSReportColumnKm"}; }
    std::shared_ptr<ui::View> makeGraph() const override;
    void fillStatCell(ui::TableViewCell& cell) override;
    void fillSampleCell(ui::TableViewCell& cell, const DEZUVDriveRecordSample& s) override;
};
