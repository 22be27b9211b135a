/*
 * Plugs fuel quantity into the shared sample table by overriding its hooks, with three figures in
 * each sample row.
 */
#pragma once

#include "ui/records/KSDRReportSampleTableController.h"

// Page 3: fuel used, driving and idling.
class KSDRReportGasTableViewController : public KSDRReportSampleTableController {
protected:
    std::vector<std::string> columnKeys() const override {
        return {"KSReportColumnDate", "KSReportColumnFuelAll", "KSReportColumnFuelDriving", "KSReportColumnFuelIdling"};
    }
    std::shared_ptr<ui::View> makeGraph() const override;
    void fillStatCell(ui::TableViewCell& cell) override;
    void fillSampleCell(ui::TableViewCell& cell, const DEZUVDriveRecordSample& s) override;
    // Counts the figures after the date: all, driving and idling, in the order of columnKeys and
    // of tags 101 to 103.
    int sampleFigures() const override { return 3; }
};
