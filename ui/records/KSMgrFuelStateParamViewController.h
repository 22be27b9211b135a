/*
 * Fits the shared date-range page to the fuel report by giving it a quick-choice table, its text
 * keys and the screen to open.
 */
#pragma once

#include "platform/ui/Scenes.h"
#include "ui/records/KSDateRangeParamController.h"
#include "ui/records/KSMgrFuelStateParamTableViewController.h"

// Page 2 of the fuel tab: the range of the fuel report.
class KSMgrFuelStateParamViewController : public KSDateRangeParamController {
protected:
    std::shared_ptr<KSDateRangeTableController> makeTable() override {
        return std::make_shared<KSMgrFuelStateParamTableViewController>();
    }
    std::string beginKey() const override { return "KSFuelReportBeginDate"; }
    std::string endKey() const override { return "KSFuelReportEndDate"; }
    std::string selBeginTitleKey() const override { return "KSFuelReportSelBeginDate_title"; }
    std::string selEndTitleKey() const override { return "KSFuelReportSelEndDate_title"; }
    // Must name the same scene as makeTarget of the quick-choice table, which opens the report for
    // a tapped row; this one serves the range page itself.
    std::shared_ptr<ui::ViewController> makeTarget() const override {
        return ui::Scenes::shared().instantiate("mgr_fuel", "KSFuelReportViewController");
    }
};
