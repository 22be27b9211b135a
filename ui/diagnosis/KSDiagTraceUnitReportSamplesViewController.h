#pragma once

#include <memory>
#include <string>

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVMonitorValueSamples.h"
#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagPageController.h"

// Every recorded value of one item of a trace report, with the seconds since
// the first.
class KSDiagTraceUnitReportSamplesViewController : public KSDiagPageController,
                                                   public ui::TableViewDataSource,
                                                   public ui::TableViewDelegate {
public:
    std::shared_ptr<DEZUVMonitorItem> monitorItem;
    std::shared_ptr<DEZUVMonitorValueSamples> samples;
    std::shared_ptr<ui::TableView> tableView;

    void loadView() override;
    void viewDidLoad() override;

    // The row's two texts: seconds since the first sample, and the value.
    std::string timeText(int row) const;
    std::string valueText(int row);

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;

private:
    DEZUVMonitorValue tmpMonitorValue;
    DEZUVMonitorItemValue tmpMonitorItemValue;
};
