#pragma once

#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSWarnUnitSelViewControllerDelegate.h"

class DEZUVWarnUnitIdxInfo;

// The picker of my warning units that a vehicle does not use yet: a tap
// hands the unit's id to the delegate and pops.
class KSWarnUnitSelViewController : public KSDiagPageController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    // Set before the view loads.
    _DEZUVUuid_t curVehicleUuid{};
    std::weak_ptr<KSWarnUnitSelViewControllerDelegate> delegate;
    std::vector<std::shared_ptr<DEZUVWarnUnitIdxInfo>> unitArray;
    std::shared_ptr<ui::TableView> unitTableView;

    void setCurVehicleUuid(const _DEZUVUuid_t& id) { curVehicleUuid = id; }

    void loadView() override;
    void viewDidLoad() override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;
};
