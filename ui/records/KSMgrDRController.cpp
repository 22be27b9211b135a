/*
 * Names the tab's four pages and their segments in matching order.
 */
#include "ui/records/KSMgrDRController.h"

std::vector<std::string> KSMgrDRController::pageIdentifiers() const {
    return {"KSMgrDRCurInfoViewController", "KSMgrDRAddInfoViewController", "KSMgrDRToursSearchParamViewController",
            "KSMgrDRStateParamViewController"};
}

std::vector<std::string> KSMgrDRController::segmentKeys() const {
    return {"KSMgrDRSegCur", "KSMgrDRSegAdd", "KSMgrDRSegTours", "KSMgrDRSegReport"};
}

void KSMgrDRController::viewDidAppear(bool animated) {
    // Asked for at each appearance, ahead of the base class's own handling.
    loadPage(1);
    KSRecordsTabController::viewDidAppear(animated);
}
