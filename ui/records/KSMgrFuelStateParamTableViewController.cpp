#include "ui/records/KSMgrFuelStateParamTableViewController.h"

#include "platform/ui/Scenes.h"

std::vector<std::string> KSMgrFuelStateParamTableViewController::rowKeys() const {
    return {"KSFuelReportQuick7", "KSFuelReportQuick30", "KSFuelReportQuick60", "KSFuelReportQuick90"};
}

std::pair<double, double> KSMgrFuelStateParamTableViewController::rangeForRow(int row, double now) {
    static const double kSpan[] = {604800, 2592000, 5184000, 7776000};
    return {row >= 0 && row < 4 ? now - kSpan[row] : now, now};
}

void KSMgrFuelStateParamTableViewController::didSelectRow(int row) {
    const auto range = rangeForRow(row, now());
    openRange(parentController.lock(), ui::Scenes::shared().instantiate("mgr_fuel", "KSFuelReportViewController"),
              range.first, range.second);
}
