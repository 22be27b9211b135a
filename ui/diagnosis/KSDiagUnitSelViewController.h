#pragma once

#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSDiagUnitSelViewControllerDelegate.h"

class DEZUVDiagUnitIdxInfo;

// The picker of my diagnosis units (mode and trace alike) that a vehicle does not use yet: a tap
// hands the unit's id to the delegate and pops.
class KSDiagUnitSelViewController : public KSDiagPageController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    // Set before the view loads.
    _DEZUVUuid_t curVehicleUuid{};
    std::weak_ptr<KSDiagUnitSelViewControllerDelegate> delegate;
    std::vector<std::shared_ptr<DEZUVDiagUnitIdxInfo>> unitArray;
    std::shared_ptr<ui::TableView> unitTableView;

    void setCurVehicleUuid(const _DEZUVUuid_t& id) { curVehicleUuid = id; }

    void loadView() override;
    void viewDidLoad() override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;
};
