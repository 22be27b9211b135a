#pragma once

#include "ui/records/KSMgrDRStateParamTableViewController.h"

// The fuel report's quick choices: the last 7, 30, 60 or 90 days up to now.
class KSMgrFuelStateParamTableViewController : public KSMgrDRStateParamTableViewController {
protected:
    std::vector<std::string> rowKeys() const override;
    std::shared_ptr<ui::ViewController> makeTarget() const override;
};
