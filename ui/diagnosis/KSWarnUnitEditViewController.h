#pragma once

#include <memory>

#include "client/facade/DEZUVWarnDashBoard.h"
#include "client/facade/DEZUVWarnUnitIdxInfo.h"
#include "ui/account/KSFormController.h"
#include "ui/diagnosis/KSWarnUnitEditTableViewController.h"
#include "ui/diagnosis/KSWarnUnitEditViewControllerDelegate.h"

// Creates a warning unit or edits one, on working copies: nothing reaches
// the core until finish passes its checks; back drops the copies. A new unit
// of a vehicle joins the end of that vehicle's list.
class KSWarnUnitEditViewController : public KSFormController {
public:
    std::weak_ptr<KSWarnUnitEditViewControllerDelegate> delegate;
    _DEZUVUuid_t vehicleUuid{};
    // The edited unit (both nil when creating); refreshed in place on save.
    std::shared_ptr<DEZUVWarnUnitIdxInfo> idxInfo;
    std::shared_ptr<DEZUVWarnDashBoard> dashBoard;
    std::shared_ptr<DEZUVWarnUnitIdxInfo> tmpIdxInfo;
    std::shared_ptr<DEZUVWarnDashBoard> tmpDashBoard;

    std::shared_ptr<KSWarnUnitEditTableViewController> baseInfoController() const;

    void viewDidLoad() override;
    void goFinish();

    static constexpr int kNewCheckSecond = 10;
    static constexpr int kNewWarnSecondSpan = 20;

protected:
    std::shared_ptr<KSFormTableController> makeFormTable() override;

private:
    void buildTmpDashBoard();
    void buildTmpIdxInfo();
};
