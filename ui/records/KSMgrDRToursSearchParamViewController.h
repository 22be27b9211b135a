/*
 * Fits the shared date-range page to the tour list by giving it a quick-choice table, its text
 * keys and the screen to open.
 */
#pragma once

#include "platform/ui/Scenes.h"
#include "ui/records/KSDateRangeParamController.h"
#include "ui/records/KSMgrDRToursSearchParamTableViewController.h"

// Page 2 of the drive-record tab: the range of the tour list.
class KSMgrDRToursSearchParamViewController : public KSDateRangeParamController {
protected:
    std::shared_ptr<KSDateRangeTableController> makeTable() override {
        return std::make_shared<KSMgrDRToursSearchParamTableViewController>();
    }
    std::string beginKey() const override { return "KSDRBeginDate"; }
    std::string endKey() const override { return "KSDREndDate"; }
    std::string selBeginTitleKey() const override { return "KSDRSelBeginDate_title"; }
    std::string selEndTitleKey() const override { return "KSDRSelEndDate_title"; }
    // The quick-choice table instantiates this same scene in its didSelectRow, so a new identifier
    // has to be set in both places to keep the two ways together.
    std::shared_ptr<ui::ViewController> makeTarget() const override {
        return ui::Scenes::shared().instantiate("mgr_dr", "KSDRToursSearchViewController");
    }
};
