#pragma once

#include <memory>

#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "ui/account/KSFormController.h"
#include "ui/diagnosis/KSDiagModeUnitEditTableViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewControllerDelegate.h"

// Creates a mode unit or edits one, on working copies: nothing reaches the
// core until finish passes its checks; back drops the copies. A new unit of
// a vehicle joins the end of that vehicle's list.
class KSDiagModeUnitEditViewController : public KSFormController {
public:
    std::weak_ptr<KSDiagModeUnitEditViewControllerDelegate> delegate;
    _DEZUVUuid_t vehicleUuid{};
    // The edited unit (both nil when creating); refreshed in place on save.
    std::shared_ptr<DEZUVDiagUnitIdxInfo> idxInfo;
    std::shared_ptr<DEZUVDiagDashBoard> dashBoard;
    std::shared_ptr<DEZUVDiagUnitIdxInfo> tmpIdxInfo;
    std::shared_ptr<DEZUVDiagDashBoard> tmpDashBoard;

    std::shared_ptr<KSDiagModeUnitEditTableViewController> baseInfoController() const;

    void viewDidLoad() override;
    void goFinish();

    // Unit attributes that may be shared: own units only.
    static bool isShareableAttr(int attr) { return attr == 1 || attr == 2; }
    static bool isSharedAttr(int attr) { return attr == 2 || attr == 5; }

protected:
    std::shared_ptr<KSFormTableController> makeFormTable() override;

private:
    void buildTmpDashBoard();
    void buildTmpIdxInfo();
};
