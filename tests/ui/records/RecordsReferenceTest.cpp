// Pictures of the drive-record and fuel tabs, compared with reviewed
// references: the current figures after a drive, the tour range page with
// its date sheet open, and the fuel tab.
#include "RecordsTabFixture.h"
#include "platform/ui/Resources.h"
#include "ui/records/KSDateRangeParamController.h"

namespace {

struct RecordsPictures : RecordsTabs {
    void SetUp() override {
        RecordsTabs::SetUp();
        ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
        // A drive of 12.3 km in 24 minutes that began at 14:20.
        figs.drCur.driveDistance = 12345;
        figs.drCur.driveTime = 1260;
        figs.drCur.idlingTime = 180;
        figs.drCur.driveFuel = 1.25f;
        figs.drCur.idlingFuel = 0.05f;
        figs.drCur.driveFuelSpend = 7.65f;
        figs.drCur.idlingFuelSpend = 0.37f;
        figs.drCur.beginTime = Local(2026, 3, 11, 14, 20);
        figs.fuelCur.gasCalcKind = 1;
        figs.fuelCur.instantGas = 6.4f;
        figs.fuelCur.avgGas = 8.26f;
        figs.fuelCur.dynamicGasUse = 1.25f;
        figs.fuelCur.staticGasUse = 0.05f;
        figs.fuelCur.dynamicGasSpend = 7.65f;
        figs.fuelCur.staticGasSpend = 0.37f;
        figs.fuelCur.beginTime = Local(2026, 3, 11, 14, 20);
    }
    void TearDown() override {
        RecordsTabs::TearDown();
        ui::Strings::shared().clear();
    }
    void expectReference(const char* name) {
        std::string why;
        EXPECT_TRUE(host.matchesReference(name, &why)) << why;
    }
};

TEST_F(RecordsPictures, DriveRecordTabCurrentFiguresAfterADrive) {
    auto tab = openTab<KSMgrDRController>("KSMgrDRController");
    ASSERT_TRUE(tab);
    expectReference("records_dr_tab_current");
}

TEST_F(RecordsPictures, TourRangePageWithTheDateSheetOpen) {
    auto tab = openTab<KSMgrDRController>("KSMgrDRController");
    ASSERT_TRUE(tab);
    tapSegment(*tab, 2);
    auto page = tab->pageAs<KSDateRangeParamController>(2);
    ASSERT_TRUE(page);
    page->beginDateBtnClick();
    host.advance(0.5);
    expectReference("records_dr_tours_range_sheet");
}

TEST_F(RecordsPictures, FuelTab) {
    auto tab = openTab<KSMgrFuelController>("KSMgrFuelController");
    ASSERT_TRUE(tab);
    expectReference("records_fuel_tab");
}

}  // namespace
