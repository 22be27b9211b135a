#pragma once

#include <memory>
#include <vector>

#include "client/facade/DEZUVWarnUnitIdxInfo.h"
#include "ui/diagnosis/KSUnitListPage.h"
#include "ui/diagnosis/KSWarnUnitDetailViewControllerDelegate.h"
#include "ui/diagnosis/KSWarnUnitEditViewControllerDelegate.h"
#include "ui/diagnosis/KSWarnUnitsViewControlerDelegate.h"

// My warning units: every warning unit of the account with the number of
// vehicles that use it; a menu adds a unit through the editor or switches
// the table into deleting; a tap opens the unit's detail. The list is loaded
// once and then follows the detail and the editor. Leaving tells the
// delegate once when a unit was deleted or changed here.
class KSWarnUnitsViewController : public KSUnitListPage<DEZUVWarnUnitIdxInfo>,
                                  public KSWarnUnitDetailViewControllerDelegate,
                                  public KSWarnUnitEditViewControllerDelegate {
public:
    // Not kept. Without one, leaving tells the warning tab (the delegate
    // every opener passes).
    std::weak_ptr<KSWarnUnitsViewControlerDelegate> delegate;

    void viewDidLoad() override;
    void goBack() override;
    // The menu's entry: 0 add, 1 delete; any other does nothing.
    void seledUnit(int index) override;

    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;
    void commitDelete(ui::TableView&, ui::IndexPath ip) override;

    void warnUnitDetailControllerDeledUnit(KSWarnUnitDetailViewController*, const _DEZUVUuid_t& unit) override;
    void warnUnitDetailControllerUpdated(KSWarnUnitDetailViewController*,
                                         const std::shared_ptr<DEZUVWarnUnitIdxInfo>& idxInfo,
                                         const std::shared_ptr<DEZUVWarnDashBoard>& dashBoard) override;
    void warnUnitEditControllerAdded(KSWarnUnitEditViewController*, const std::shared_ptr<DEZUVWarnUnitIdxInfo>& idxInfo,
                                     const std::shared_ptr<DEZUVWarnDashBoard>& dashBoard) override;
};
