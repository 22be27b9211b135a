// Pictures of the diagnosis tab's units and reports pages and of the
// warnings tab for the demo vehicle, compared with reviewed references.
#include "TabFixture.h"
#include "ui/diagnosis/KSMgrDiagController.h"
#include "ui/diagnosis/KSMgrWarnController.h"
#include "platform/ui/Resources.h"
#include "ui/diagnosis/KSMgrDiagCleanDTCViewController.h"

namespace {

struct TabPictures : TabScreens {
    void SetUp() override {
        TabScreens::SetUp();
        const std::pair<const char*, const char*> texts[] = {
            {"KSMgrDiagController_title", "Diagnosis"},
            {"KSMgrWarnController_title", "Warnings"},
            {"KSMgrDiagSegUnits", "Checks"},
            {"KSMgrDiagSegReports", "Reports"},
            {"KSMgrDiagSegClearTC", "Clear codes"},
            {"KSDiagSectionModeUnits", "Checks"},
            {"KSDiagSectionTraceUnits", "Recordings"},
            {"KSMgrWarnSectionUnits", "Warnings of this car"},
            {"KSDiagNoTitleUnit", "Untitled check"},
            {"KSDiagNoTitleUnitReport", "Untitled check"},
            {"KSWarnNoTitleUnit", "Untitled warning"},
        };
        for (auto [key, text] : texts) ui::Strings::shared().set(key, text);
        // The demo vehicle: the pack's quick check and drive trace, with one
        // untitled check of the user's.
        fake.vehicleUnits = {fake.addUnit("Quick check", "", 1, {}, {}, 1), tab.addTraceUnit("Drive trace"),
                             fake.addUnit("", "", 1)};
        warn.vehicleUnits = {warn.addUnit("Speeding", "", 1), warn.addUnit("", "", 1)};
    }
    void expectReference(const char* name) {
        std::string why;
        EXPECT_TRUE(host.matchesReference(name, &why)) << why;
    }
    std::shared_ptr<KSMgrDiagController> diagTab(int segment) {
        auto t = openMain<KSMgrDiagController>("KSMgrDiagController");
        show(t);
        t->mySegmentedController->setSelectedIndex(segment);
        t->segSelect();
        host.advance(1);
        return t;
    }
};

}  // namespace

TEST_F(TabPictures, DiagnosisUnitsPage) {
    auto t = diagTab(0);
    expectReference("diag_tab_units");
}

TEST_F(TabPictures, DiagnosisReportsPage) {
    auto t = diagTab(1);
    ASSERT_EQ(t->selectedSegment(), 1);
    expectReference("diag_tab_reports");
}

TEST_F(TabPictures, WarningTab) {
    auto t = openMain<KSMgrWarnController>("KSMgrWarnController");
    show(t);
    expectReference("warn_tab");
}

// The clear page in the words the app ships: the question before clearing,
// then, while it clears, the wait view over the whole page.
TEST_F(TabPictures, DiagnosisClearPageAsksThenWaitsOverTheWholePage) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto t = diagTab(2);
    ASSERT_EQ(t->selectedSegment(), 2);
    auto clean = t->cleanDTCController;
    ASSERT_TRUE(uitap::Tap(host, *clean->clearButton));
    expectReference("diag_clear_question");
    ASSERT_TRUE(uitap::TapAlertButton(host, ui::Strings::shared().text("btn_sure"), 1));
    ASSERT_TRUE(tab.clearBusy);
    expectReference("diag_clear_waiting");
    tab.clearDelegate->onFinished(0, _DEZUVUuid_t{});
    closeAlerts();
}
