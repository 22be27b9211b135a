#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSDiagTraceUnitDetailViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewControllerDelegate.h"

// A trace unit shown without changing it: title and description, the begin
// and the end condition and the check items, each one block of text. The
// menu behind the bar's right button edits, deletes or shares it. Opened
// without a vehicle a delete deletes the unit; for a vehicle it only leaves
// that vehicle's list.
class KSDiagTraceUnitDetailViewController : public KSDiagPageController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public KSDiagTraceUnitEditViewControllerDelegate {
public:
    std::weak_ptr<KSDiagTraceUnitDetailViewControllerDelegate> delegate;
    std::shared_ptr<DEZUVDiagUnitIdxInfo> idxInfo;
    std::shared_ptr<DEZUVDiagDashBoard> dashBoard;
    _DEZUVUuid_t vehicleUuid{};
    std::shared_ptr<ui::TableView> contentTableView;
    std::vector<ui::PopupMenu::Item> moreMenuItems;

    void loadView() override;
    void viewDidLoad() override;

    // The row's text ("" for a block without lines).
    std::string getSelStringInRowAtIndexPath(ui::IndexPath ip);
    // The lines of a condition, each but the last ending in its joining word.
    std::string condBlock(const std::shared_ptr<DEZUVDiagTraceCond>& cond);

    void goMore();
    void seledAction(int index);
    void goShare();
    void delUnit();

    int numberOfSections(ui::TableView&) override { return 4; }
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    std::string titleForHeader(ui::TableView&, int section) override;
    double heightForRow(ui::TableView&, ui::IndexPath ip) override;

    void diagTraceUnitEditViewControllerUpdated(KSDiagTraceUnitEditViewController* editor,
                                                const std::shared_ptr<DEZUVDiagUnitIdxInfo>& idxInfo,
                                                const std::shared_ptr<DEZUVDiagDashBoard>& dashBoard) override;

private:
    DEZUVMonitorItem tmpMonitorItem;
    DEZUVMonitorValue tmpMonitorValue;
    DEZUVMonitorItemValue tmpMonitorItemValue;
};
