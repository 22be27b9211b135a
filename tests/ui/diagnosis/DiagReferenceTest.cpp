// Pictures of the mode unit pages, compared with reviewed references.
#include "DiagFixture.h"
#include "tests/client/facade/ScopedTimeZone.h"
#include "ui/diagnosis/KSDiagModeUnitDetailViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"
#include "ui/diagnosis/KSDiagModeUnitReportViewController.h"

namespace {

// Draws the detail, editor and report pages of a mode unit and compares each picture with a stored
// reference found by name. The base set-up runs first, then the string table is filled, so the
// pictures show readable labels in place of keys. Each test puts a unit or a set of results into
// the fake, opens the page, hands it what it needs, shows it and compares the host's picture last.
// The two report tests share one helper and differ in a single flag.
struct DiagPictures : DiagScreens {
    // Fixes the time zone for as long as the fixture lives, so the report's begin time gives
    // 14:05:30 in the picture whatever zone the machine is set to.
    facadetest::ScopedTimeZone utc{"UTC"};
    void SetUp() override {
        DiagScreens::SetUp();
        const std::pair<const char*, const char*> texts[] = {
            {"KSDiagModeUnitDetailViewController_title", "Diagnosis unit"},
            {"KSDiagModeUnitEditViewController_title", "Edit unit"},
            {"KSDiagModeUnitReportViewController_title", "Report"},
            {"KSDiagUnitDetailSectionBaseInfo", "Unit"},
            {"KSDiagUnitDetailSectionStartCond", "Starts"},
            {"KSDiagUnitDetailSectionCheckItme", "Check items"},
            {"KSDiagUnitDetailStartCondConnectedTime", "%d seconds after connecting"},
            {"DEZUV_DMUSC_ConnectStartedTime", "After connecting"},
            {"Second", " s"},
            {"KSDiagModeUnitEdit_Title", "Title"},
            {"KSDiagModeUnitEdit_CheckItems", "Check items"},
            {"KSDiagModeUnitEdit_StartCond", "Starts"},
            {"KSDiagModeUnitEdit_VehicleType", "Vehicle type"},
            {"KSDiagModeUnitEdit_Share", "Share"},
            {"KSDiagModeUnitEdit_Desc", "Description"},
            {"KSDiagModeUnitEditStatCheckItemFormatter", "%d chosen"},
            {"DiagModeReportStateNormal", "All %d items in order"},
            {"DiagModeReportStateError", "%d items, %d with faults"},
            {"DiagModeReportTishiNormal", "Nothing to do."},
            {"DiagModeReportTishiError", "Have the faults seen to."},
            {"KSDiagReportItemStatUnOkSign", "Faults"},
            {"KSDiagReportLevel2ItemTh1", "1. "},
            {"KSDiagReportLevel2ItemTh2", "2. "},
            {"KSDiagReportItemOkSign", " - in order"},
            {"KSDiagReportItemUnOkSign", " - fault"},
            {"KSDiagReportItemPre0", "\u2022"},
            {"KSDiagReportItemPre1", "\u203a"},
        };
        for (auto [key, text] : texts) ui::Strings::shared().set(key, text);
    }
    void expectReference(const char* name) {
        // The host writes its reason here, and the text is printed only when the comparison fails.
        std::string why;
        EXPECT_TRUE(host.matchesReference(name, &why)) << why;
    }
    void report(bool ok) {
        fake.reportOk = ok;
        fake.reportInfo->isOK = ok;
        fake.reportInfo->beginTime = 1401631530;  // 2014-06-01 14:05:30
        // The first number is the parent and the second the item itself, with 0 for the top level:
        // 1021 hangs under 102, which hangs under 1. That gives the report three levels to draw.
        // With ok false, item 2 fails and gets two failed children; with ok true it has none.
        fake.addResult(0, 1, true, "Engine");
        fake.addResult(1, 101, true, "Coolant temperature", "88 C");
        fake.addResult(1, 102, true, "Idle speed", "780 rpm");
        fake.addResult(102, 1021, true, "Stable", "yes");
        fake.addResult(0, 2, ok, "Trouble codes");
        if (!ok) {
            fake.addResult(2, 201, false, "P0133 O2 sensor slow response", "stored");
            fake.addResult(2, 202, false, "P0420 catalyst efficiency below threshold", "pending");
        }
        auto page = open<KSDiagModeUnitReportViewController>("KSDiagModeUnitReportViewController");
        show(page);
    }
};

}  // namespace

TEST_F(DiagPictures, DetailWithItemsAndSubItems) {
    // The inner lists belong to the items by position: item 1 has 101 to 103, item 3 has 301 and
    // 302, and the empty list leaves item 2 without sub items.
    const _DEZUVUuid_t unit =
        fake.addUnit("Weekly engine check", "Coolant, oil and idle of the engine; the brakes front and rear.", 1,
                     {1, 2, 3}, {{101, 102, 103}, {}, {301, 302}}, 2, 30);
    auto page = open<KSDiagModeUnitDetailViewController>("KSDiagModeUnitDetailViewController");
    // The page gets the unit's info and board before it is shown, so that they are there when it
    // fills its view.
    page->idxInfo = fake.infoOf(unit);
    page->dashBoard = fake.boardOf(unit);
    show(page);
    expectReference("diag_mode_unit_detail");
}

TEST_F(DiagPictures, Editor) {
    const _DEZUVUuid_t unit = fake.addUnit("Weekly engine check", "Coolant, oil and idle.", 2, {1, 3}, {{101}, {301}}, 2, 30);
    auto page = open<KSDiagModeUnitEditViewController>("KSDiagModeUnitEditViewController");
    page->idxInfo = fake.infoOf(unit);
    page->dashBoard = fake.boardOf(unit);
    show(page);
    expectReference("diag_mode_unit_editor");
}

TEST_F(DiagPictures, PassedReport) {
    report(true);
    expectReference("diag_mode_report_passed");
}

TEST_F(DiagPictures, FailedReport) {
    report(false);
    expectReference("diag_mode_report_failed");
}
