#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/facade/DEZUVWarnDashBoard.h"
#include "platform/ui/PopupMenu.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSWarnUnitLeafCondDetailNoSetTableViewController.h"
#include "ui/diagnosis/KSWarnUnitLeafCondDetailSetEnumTableViewController.h"
#include "ui/diagnosis/KSWarnUnitLeafCondDetailSetNumTableViewController.h"
#include "ui/diagnosis/KSWarnUnitLeafCondDetailViewControllerDelegate.h"

// One leaf of a stored unit. A settable leaf (bit 0) on a number or an
// enumeration item lets its value be changed and the unit stored at once;
// any other leaf is read-only. The change is made on a copy of the leaf and
// reaches the shared leaf only once the unit was stored, so a value left by
// the back button is never shown as if it were stored.
class KSWarnUnitLeafCondDetailViewController : public KSDiagPageController {
public:
    enum Status { kStatusNoSet = 0, kStatusSetNum = 1, kStatusSetEnum = 2 };

    std::shared_ptr<DEZUVWarnDashBoard> dashBoard;
    _DEZUVUuid_t unitUuid{};
    // The leaf inside dashBoard.
    std::shared_ptr<DEZUVWarnLeafCond> leafCond;
    std::weak_ptr<KSWarnUnitLeafCondDetailViewControllerDelegate> delegate;
    int myStatus = kStatusNoSet;
    // The working copy the settable pages change.
    std::shared_ptr<DEZUVWarnLeafCond> tmpLeafCond;
    std::weak_ptr<KSWarnUnitLeafCondDetailNoSetTableViewController> noSetTableController;
    std::weak_ptr<KSWarnUnitLeafCondDetailSetNumTableViewController> setNumTableController;
    std::weak_ptr<KSWarnUnitLeafCondDetailSetEnumTableViewController> setEnumTableController;
    std::vector<ui::PopupMenu::Item> enumMenuItemSet;
    std::vector<uint32_t> enumValueItems;
    std::shared_ptr<ui::View> noSetContainerTableView;
    std::shared_ptr<ui::View> setNumContainerTableView;
    std::shared_ptr<ui::View> setEnumContainerView;

    // The mode of a leaf whose item has the value kind.
    static int statusFor(const DEZUVWarnLeafCond& leaf, int valueMVK);

    void loadView() override;
    void viewDidLoad() override;
    void goSave();
    void goBack() override;
    void selEnmuValue();
    void onSeledEnumValue(uint32_t nValue);
};
