#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVWarnDashBoard.h"
#include "client/facade/DEZUVWarnUnitIdxInfo.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSWarnUnitDetailViewControllerDelegate.h"
#include "ui/diagnosis/KSWarnUnitEditViewControllerDelegate.h"

// One warning unit, read-only: title, the two spans, the description and
// the reminder texts of its actions; the menu edits or deletes it, a tap on
// an action opens its detail. Shares the opener's objects, so an edit shows
// at once in the opener's list.
class KSWarnUnitDetailViewController : public KSDiagPageController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public KSWarnUnitEditViewControllerDelegate {
public:
    enum Row { kRowBaseInfo = 0, kRowTitle, kRowCheckTime, kRowReTixingTime, kRowDesc, kRowActions, kRowFirstAction };

    // All-zero: deleting removes the unit from the account; a vehicle: only
    // from that vehicle's list.
    _DEZUVUuid_t vehicleUuid{};
    std::shared_ptr<DEZUVWarnUnitIdxInfo> idxInfo;
    std::shared_ptr<DEZUVWarnDashBoard> dashBoard;
    std::weak_ptr<KSWarnUnitDetailViewControllerDelegate> delegate;
    std::shared_ptr<ui::TableView> actionTableView;
    std::vector<ui::PopupMenu::Item> moreMenuItems;

    void loadView() override;
    void viewDidLoad() override;

    void goMore();
    void seledAction(int index);
    void delUnit();
    // The label text of a row (tag 100).
    std::string rowText(int row) const;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;
    bool rowIsChoice(ui::TableView&, ui::IndexPath ip) override;

    void warnUnitEditControllerUpdated(KSWarnUnitEditViewController* editor,
                                       const std::shared_ptr<DEZUVWarnUnitIdxInfo>& idxInfo,
                                       const std::shared_ptr<DEZUVWarnDashBoard>& dashBoard) override;

private:
    int actionCount() const;
};
