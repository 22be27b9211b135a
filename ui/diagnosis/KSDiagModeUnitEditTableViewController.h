#pragma once

#include <memory>

#include "client/facade/DEZUVDiagDashBoard.h"
#include "platform/ui/Label.h"
#include "ui/diagnosis/KSDiagModeUnitEditBeginCondViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemsViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagUnitEditTableController.h"

// The fields of the mode unit editor: title, check items, start condition,
// vehicle type, share switch and description. It edits the editor's working
// content in place; the sub-pages it opens report back here.
class KSDiagModeUnitEditTableViewController : public KSDiagUnitEditTableController,
                                              public KSDiagModeUnitEditCheckItemsViewControllerDelegate,
                                              public KSDiagModeUnitEditBeginCondViewControllerDelegate {
public:
    enum Row { kRowTitle = 0, kRowCheckItems = 1, kRowStartCond = 2, kRowVehicleType = 3, kRowShare = 4, kRowDesc = 5 };

    std::shared_ptr<DEZUVDiagDashBoard> dashBoard;

    std::shared_ptr<ui::Label> itemStateLabel;
    // The start condition, with its seconds where it has them.
    std::shared_ptr<ui::Label> beginCondTitleLabel;

    void updateDataToUI() override;
    void didSelectRow(int row) override;

    void diagModeUnitEditCheckItemsViewControllerSeled(KSDiagModeUnitEditCheckItemsViewController* screen,
                                                       const KSDiagCheckIds& chosen) override;
    void diagModeUnitEditBeginCondViewControllerUpdated(KSDiagModeUnitEditBeginCondViewController* screen,
                                                        int startCond, int startParam) override;

protected:
    void buildRows() override;
    bool titlesTakeTheirRoom() const override { return true; }
};
