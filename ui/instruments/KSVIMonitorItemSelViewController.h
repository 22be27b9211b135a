#pragma once

#include <memory>

#include "client/facade/DEZUVMonitorItem.h"
#include "platform/ui/TableView.h"
#include "ui/instruments/KSVIMonitorItemSelViewControllerDelegate.h"
#include "ui/instruments/KSVIPageController.h"

// Chooses the live value of a new meter among the core's raw monitor items,
// in the core's order, and tells the delegate the item's id.
class KSVIMonitorItemSelViewController : public KSVIPageController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
public:
    std::weak_ptr<KSVIMonitorItemSelViewControllerDelegate> delegate;
    // Scratch: each row fills it.
    DEZUVMonitorItem monitorItem;
    std::shared_ptr<ui::TableView> tableView;

    void loadView() override;
    void viewDidLoad() override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;
};
