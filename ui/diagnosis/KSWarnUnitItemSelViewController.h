#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "client/facade/DEZUVMonitorItem.h"
#include "platform/mainloop/Owner.h"
#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagPageController.h"

// The items a warning condition can watch, one row each; a tap hands the
// item's id to the target and closes the picker.
class KSWarnUnitItemSelViewController : public KSDiagPageController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
public:
    // Not kept: a target that is gone hears nothing.
    ui::Owner seledTarget;
    std::function<void(int itemId)> seledSelector;
    std::shared_ptr<ui::TableView> myItemTableView;
    DEZUVMonitorItem monitorItem;

    void loadView() override;
    void viewDidLoad() override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;
};
