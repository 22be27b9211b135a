/*
 * Fits the shared date-range page to the drive-record report by giving it a quick-choice table,
 * its text keys and the screen to open.
 */
#pragma once

#include "platform/ui/Scenes.h"
#include "ui/records/KSDateRangeParamController.h"
#include "ui/records/KSMgrDRStateParamTableViewController.h"

// Page 3 of the drive-record tab: the range of the drive-record report.
class KSMgrDRStateParamViewController : public KSDateRangeParamController {
protected:
    std::shared_ptr<KSDateRangeTableController> makeTable() override {
        return std::make_shared<KSMgrDRStateParamTableViewController>();
    }
    std::string beginKey() const override { return "KSDRBeginDate"; }
    std::string endKey() const override { return "KSDREndDate"; }
    std::string selBeginTitleKey() const override { return "KSDRSelBeginDate_title"; }
    std::string selEndTitleKey() const override { return "KSDRSelEndDate_title"; }
    // Names the same scene as the quick-choice table's own makeTarget; change both together, or a
    // chosen range and a quick row would open different screens.
    std::shared_ptr<ui::ViewController> makeTarget() const override {
        return ui::Scenes::shared().instantiate("mgr_dr", "KSDRReportViewController");
    }
};
