/*
 * Swaps in the fuel report's row titles and screen; the spans and the tap handling are inherited,
 * so the titles must keep the order 7, 30, 60, 90.
 */
#include "ui/records/KSMgrFuelStateParamTableViewController.h"

#include "platform/ui/Scenes.h"

std::vector<std::string> KSMgrFuelStateParamTableViewController::rowKeys() const {
    return {"KSFuelReportQuick7", "KSFuelReportQuick30", "KSFuelReportQuick60", "KSFuelReportQuick90"};
}

std::shared_ptr<ui::ViewController> KSMgrFuelStateParamTableViewController::makeTarget() const {
    return ui::Scenes::shared().instantiate("mgr_fuel", "KSFuelReportViewController");
}
