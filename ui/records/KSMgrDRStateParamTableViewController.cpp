/*
 * Turns a tapped row into a time range ending now and opens the report on it. A subclass can swap
 * the row titles and the report while keeping the spans.
 */
#include "ui/records/KSMgrDRStateParamTableViewController.h"

#include "platform/ui/Scenes.h"

std::vector<std::string> KSMgrDRStateParamTableViewController::rowKeys() const {
    return {"KSDRReportQuick7", "KSDRReportQuick30", "KSDRReportQuick60", "KSDRReportQuick90"};
}

std::shared_ptr<ui::ViewController> KSMgrDRStateParamTableViewController::makeTarget() const {
    return ui::Scenes::shared().instantiate("mgr_dr", "KSDRReportViewController");
}

std::pair<double, double> KSMgrDRStateParamTableViewController::rangeForRow(int row, double now) {
    // Seconds in the order of rowKeys, 7 * 86400 = 604800 first. With now at 1000000, row 0 begins
    // at 395200.
    static const double kSpan[] = {604800, 2592000, 5184000, 7776000};
    return {row >= 0 && row < 4 ? now - kSpan[row] : now, now};
}

void KSMgrDRStateParamTableViewController::didSelectRow(int row) {
    const auto range = rangeForRow(row, now());
    openRange(parentController.lock(), makeTarget(), range.first, range.second);
}
