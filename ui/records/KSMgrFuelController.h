#pragma once

#include "ui/records/KSRecordsTabController.h"

// The fuel tab: the running fuel record, the accumulated one and the range of
// the fuel report. Pages 0 and 1 are made at the first layout, page 2 once
// the user reaches page 1 or 2; the content never scrolls upright.
class KSMgrFuelController : public KSRecordsTabController {
protected:
    std::string titleKey() const override { return "KSMgrFuelController_title"; }
    std::string sceneName() const override { return "mgr_fuel"; }
    std::vector<std::string> pageIdentifiers() const override;
    std::vector<std::string> segmentKeys() const override;
    double contentHeight() const override { return 10; }
    void loadFirstPages() override {
        loadPage(0);
        loadPage(1);
    }
};
