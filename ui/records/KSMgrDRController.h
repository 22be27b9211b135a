#pragma once

#include "ui/records/KSRecordsTabController.h"

// The drive-record tab: the current tour's figures, the accumulated ones, the
// range of the tour list and the range of the drive-record report. Page 0 is
// made at the first layout, page 1 at the first appearance, the others as the
// user reaches their neighbours.
class KSMgrDRController : public KSRecordsTabController {
public:
    void viewDidAppear(bool animated) override;

protected:
    std::string titleKey() const override { return "KSMgrDRController_title"; }
    std::string sceneName() const override { return "mgr_dr"; }
    std::vector<std::string> pageIdentifiers() const override;
    std::vector<std::string> segmentKeys() const override;
    void loadFirstPages() override { loadPage(0); }
};
