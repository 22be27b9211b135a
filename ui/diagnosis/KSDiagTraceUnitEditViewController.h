#pragma once

#include <memory>

#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "ui/account/KSFormController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditTableViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewControllerDelegate.h"

// Creates a trace unit or edits one, on working copies: nothing reaches the
// core until finish passes its checks; back drops the copies. A new unit of
// a vehicle joins the end of that vehicle's list.
class KSDiagTraceUnitEditViewController : public KSFormController {
public:
    std::weak_ptr<KSDiagTraceUnitEditViewControllerDelegate> delegate;
    _DEZUVUuid_t vehicleUuid{};
    // The edited unit (both nil when creating); refreshed in place on save.
    std::shared_ptr<DEZUVDiagUnitIdxInfo> idxInfo;
    std::shared_ptr<DEZUVDiagDashBoard> dashBoard;
    std::shared_ptr<DEZUVDiagUnitIdxInfo> tmpIdxInfo;
    std::shared_ptr<DEZUVDiagDashBoard> tmpDashBoard;

    std::shared_ptr<KSDiagTraceUnitEditTableViewController> baseInfoController() const;

    void viewDidLoad() override;
    void goFinish();

protected:
    std::shared_ptr<KSFormTableController> makeFormTable() override;

private:
    void buildTmpDashBoard();
};
