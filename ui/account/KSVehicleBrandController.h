#pragma once

#include <memory>

#include "client/facade/DEZUVVehicleType.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/account/KSVehicleTypeSelDelegate.h"

// First screen of the vehicle-type picker: the catalogue's brands. A brand
// alone cannot be chosen; a touch opens its groups and types.
class KSVehicleBrandController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    std::weak_ptr<KSVehicleTypeSelDelegate> selDelegate;
    // The screen on top once a choice was made.
    std::weak_ptr<ui::ViewController> rootLevelController;
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::TableView> tableView;

    // Opens the picker from "mgr_vehicle" on the parent's navigation
    // controller: the choice goes to `delegate`, then the parent is on top.
    static void pushFrom(const std::shared_ptr<ui::ViewController>& parent,
                         const std::weak_ptr<KSVehicleTypeSelDelegate>& delegate);

    void loadView() override;
    void viewDidLoad() override;
    void goBack();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

private:
    DEZUVVehicleType m_vehicleType;
};
