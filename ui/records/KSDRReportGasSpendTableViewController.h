/*
 * Plugs fuel cost into the shared sample table by overriding its hooks, with three figures in each
 * sample row.
 */
#pragma once

#include "ui/records/KSDRReportSampleTableController.h"

// Page 4: what the fuel cost, driving and idling.
class KSDRReportGasSpendTableViewController : public KSDRReportSampleTableController {
protected:
    std::vector<std::string> columnKeys() const override {
        return {"KSReportColumnDate", "KSReportColumnCostAll", "KSReportColumnCostDriving", "KSReportColumnCostIdling"};
    }
    std::shared_ptr<ui::View> makeGraph() const override;
    void fillStatCell(ui::TableViewCell& cell) override;
    void fillSampleCell(ui::TableViewCell& cell, const DEZUVDriveRecordSample& s) override;
    // Matches the headings without the date column: four keys, three figures, filled through tags
    // 101 to 103.
    int sampleFigures() const override { return 3; }
};
