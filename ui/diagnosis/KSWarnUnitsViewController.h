#pragma once

#include <memory>
#include <vector>

#include "platform/ui/PopupMenu.h"
#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSWarnUnitDetailViewControllerDelegate.h"
#include "ui/diagnosis/KSWarnUnitEditViewControllerDelegate.h"
#include "ui/diagnosis/KSWarnUnitsViewControlerDelegate.h"

// My warning units: every warning unit of the account with the number of
// vehicles that use it; a menu adds a unit through the editor or switches
// the table into deleting; a tap opens the unit's detail. The list is loaded
// once and then follows the detail and the editor. Leaving tells the
// delegate once when a unit was deleted or changed here.
class KSWarnUnitsViewController : public KSDiagPageController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public KSWarnUnitDetailViewControllerDelegate,
                                  public KSWarnUnitEditViewControllerDelegate {
public:
    static constexpr double kRowHeight = 54;

    // Not kept. Without one, leaving tells the warning tab (the delegate
    // every opener passes).
    std::weak_ptr<KSWarnUnitsViewControlerDelegate> delegate;
    bool isEdited = false;
    std::vector<std::shared_ptr<DEZUVWarnUnitIdxInfo>> unitArray;
    std::shared_ptr<ui::TableView> unitTableView;
    std::vector<ui::PopupMenu::Item> moreMenuItems;

    void loadView() override;
    void viewDidLoad() override;
    void goBack() override;
    void goMore();
    // The menu's entry: 0 add, 1 delete; any other does nothing.
    void seledUnit(int index);
    void finishEdit();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;
    bool canEditRow(ui::TableView&, ui::IndexPath) override { return true; }
    void commitDelete(ui::TableView&, ui::IndexPath ip) override;

    void warnUnitDetailControllerDeledUnit(KSWarnUnitDetailViewController*, const _DEZUVUuid_t& unit) override;
    void warnUnitDetailControllerUpdated(KSWarnUnitDetailViewController*,
                                         const std::shared_ptr<DEZUVWarnUnitIdxInfo>& idxInfo,
                                         const std::shared_ptr<DEZUVWarnDashBoard>& dashBoard) override;
    void warnUnitEditControllerAdded(KSWarnUnitEditViewController*, const std::shared_ptr<DEZUVWarnUnitIdxInfo>& idxInfo,
                                     const std::shared_ptr<DEZUVWarnDashBoard>& dashBoard) override;

private:
    void setRightButton(bool editing);
};
