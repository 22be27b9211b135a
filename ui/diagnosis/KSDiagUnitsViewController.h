#pragma once

#include <memory>
#include <vector>

#include "platform/ui/PopupMenu.h"
#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagModeUnitDetailViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSDiagTraceUnitDetailViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagUnitsViewControllerDelegate.h"

// My diagnosis units: every mode and trace unit of the account with the
// number of vehicles that use it; a menu creates either kind or switches the
// table into deleting; a tap opens the unit's detail. Leaving tells the
// delegate once when a unit was deleted or changed here.
class KSDiagUnitsViewController : public KSDiagPageController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public KSDiagModeUnitDetailViewControllerDelegate,
                                  public KSDiagTraceUnitDetailViewControllerDelegate,
                                  public KSDiagModeUnitEditViewControllerDelegate,
                                  public KSDiagTraceUnitEditViewControllerDelegate {
public:
    static constexpr double kRowHeight = 54;

    // Not kept. Without one, leaving tells the diagnosis tab (the delegate
    // every opener passes).
    std::weak_ptr<KSDiagUnitsViewControllerDelegate> delegate;
    bool isEdited = false;
    std::vector<std::shared_ptr<DEZUVDiagUnitIdxInfo>> unitArray;
    std::shared_ptr<ui::TableView> unitTableView;
    std::vector<ui::PopupMenu::Item> moreMenuItems;

    void loadView() override;
    void viewDidLoad() override;
    void goBack() override;
    void goMore();
    // The menu's entry: 0 new mode unit, 1 new trace unit, 2 delete.
    void seledUnit(int index);
    void finishEdit();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return kRowHeight; }
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;
    bool canEditRow(ui::TableView&, ui::IndexPath) override { return true; }
    void commitDelete(ui::TableView&, ui::IndexPath ip) override;

    void diagModeUnitDetailViewControllerDeledUnit(KSDiagModeUnitDetailViewController*, const _DEZUVUuid_t& unit) override;
    void diagModeUnitDetailViewControllerUpdated(KSDiagModeUnitDetailViewController*,
                                                 const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
                                                 const std::shared_ptr<DEZUVDiagDashBoard>& dashBoard) override;
    void diagTraceUnitDetailViewControllerDeledUnit(KSDiagTraceUnitDetailViewController*,
                                                    const _DEZUVUuid_t& unit) override;
    void diagTraceUnitDetailViewControllerUpdated(KSDiagTraceUnitDetailViewController*,
                                                  const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
                                                  const std::shared_ptr<DEZUVDiagDashBoard>& dashBoard) override;
    void diagModeUnitEditViewControllerAdded(KSDiagModeUnitEditViewController*,
                                             const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
                                             const std::shared_ptr<DEZUVDiagDashBoard>& dashBoard) override;
    void diagTraceUnitEditViewControllerAdded(KSDiagTraceUnitEditViewController*,
                                              const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
                                              const std::shared_ptr<DEZUVDiagDashBoard>& dashBoard) override;

private:
    void setRightButton(bool editing);
    void replaceEntry(const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo);
    void removeEntry(const _DEZUVUuid_t& unit);
    void appendEntry(const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo);
};
