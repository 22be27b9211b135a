#pragma once

#include <memory>

#include "client/facade/DEZUVVehicleType.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/account/KSVehicleTypeSelDelegate.h"

// Second screen of the picker: every group of the brand as a header row
// followed by its types; a header row chooses the whole group.
class KSVehicleTypeController : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    std::weak_ptr<KSVehicleTypeSelDelegate> selDelegate;
    std::weak_ptr<ui::ViewController> rootLevelController;
    DEZUVVehicleType parentBrand;
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::TableView> typeTableView;

    void loadView() override;
    void viewDidLoad() override;
    void goBack();

    // The group of a row, and its type inside the group (-1: the header row);
    // 0 for a row past all groups.
    int getGroupTypeIdx(int row);
    int getTypeIdx(int row);

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

private:
    // Counts of the brand's groups' types, in catalogue order.
    std::vector<int> groupTypeCounts();
    void fillGroupAndType(int row);
    DEZUVVehicleType m_vehicleType;
};
