/*
 * Turns a tapped row into an end time for the tour list and opens the list with a begin of 0.
 */
#include "ui/records/KSMgrDRToursSearchParamTableViewController.h"

#include "platform/ui/Scenes.h"
#include "ui/records/KSDateRangeParamController.h"

std::vector<std::string> KSMgrDRToursSearchParamTableViewController::rowKeys() const {
    return {"KSDRToursQuickAll", "KSDRToursQuick7",  "KSDRToursQuick30",
            "KSDRToursQuick60",  "KSDRToursQuick90", "KSDRToursQuick180"};
}

std::pair<double, double> KSMgrDRToursSearchParamTableViewController::rangeForRow(int row, double now) {
    // Whole days plus one second, in the order of rowKeys. On 10 March, tomorrow starts on the
    // 11th; 604801 seconds earlier is 3 March, 23:59:59, if no clock change lies between.
    static const double kBack[] = {0, 604801, 2592001, 5184001, 7776001, 15552001};
    const double tomorrow = KSDateRangeParamController::dayStart(now + 86400);
    // A row outside the table counts as row 0, the full list.
    const int i = row >= 0 && row < 6 ? row : 0;
    return {0, tomorrow - kBack[i]};
}

void KSMgrDRToursSearchParamTableViewController::didSelectRow(int row) {
    const auto range = rangeForRow(row, now());
    openRange(parentController.lock(), ui::Scenes::shared().instantiate("mgr_dr", "KSDRToursSearchViewController"),
              range.first, range.second);
}
