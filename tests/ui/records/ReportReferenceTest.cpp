// Pictures of the report pages for one week of drives, compared with
// reviewed references.
#include "ReportFixture.h"
#include "ui/records/KSDRReportViewController.h"
#include "ui/records/KSFuelReportViewController.h"

namespace {

constexpr double kDay = 86400;

// Fills the fake facade with one fixed week before each test, so a test just opens a screen and
// hands it result 0. A changed number or text here changes the pictures against their references.
struct ReportPictures : ReportScreens {
    const double monday = Utc(2026, 3, 2);

    void SetUp() override {
        ReportScreens::SetUp();
        // The pictures contain the rendered wording, so these texts belong to the references as
        // much as the samples do.
        const std::pair<const char*, const char*> texts[] = {
            {"KSDRReportViewController_title", "Drive report"},
            {"KSFuelReportViewController_title", "Fuel report"},
            {"KSDRReportSegDistance", "Km"},
            {"KSDRReportSegTime", "Time"},
            {"KSDRReportSegTimeSegment", "Hours"},
            {"KSDRReportSegGas", "Fuel"},
            {"KSDRReportSegGasSpend", "Cost"},
            {"KSDRReportSegBehave", "Style"},
            {"KSFuelReportSegGasSpend", "Cost"},
            {"KSFuelReportSegGasUse", "Fuel"},
            {"KSFuelReportSegGas", "l/100 km"},
            {"Day", "day"},
            {"KSDRStatGraphDistanceFormat", "Distance per %@ (km)"},
            {"KSDRStatGraphChuxingShijianFormat", "Hours driven per %@"},
            {"KSDRStatGraphUrgentAcceCntFormat", "Hard accelerations per %@"},
            {"KSDRStatGraphUrgentDeceCntFormat", "Hard braking per %@"},
            {"KSDRStatGraphTiredDriveCntFormat", "Tired driving per %@"},
            {"KSDRStatGraphIdlingLongCntFormat", "Long idling per %@"},
            {"KSFuelStatGraphGasDescFormat", "Consumption per %@ (l/100 km)"},
            {"KSChuXingShiJianHead", "At "},
            {"KSReportTotalName", "Total"},
            {"KSReportAverageName", "Over the range"},
            {"KSReportColumnDate", "Date"},
            {"KSReportColumnKm", "Distance (km)"},
            {"KSReportColumnHoursOfDay", "Hours of the day"},
            {"KSReportColumnUseAll", "All\nL/100 km"},
            {"KSReportColumnUseDriving", "Driving\nL/100 km"},
            {"KSReportColumnUseIdling", "Idling\nL/h"},
            {"KSDRReportBehaveUrgentAcce", "Hard accelerations"},
            {"KSDRReportBehaveUrgentDece", "Hard braking"},
            {"KSDRReportBehaveTired", "Tired driving"},
            {"KSDRReportBehaveIdlingLong", "Long idling"},
        };
        for (auto [key, text] : texts) ui::Strings::shared().set(key, text);
        // Monday to Sunday; no drive on Thursday.
        const int km[] = {23400, 41250, 8800, 0, 61900, 120300, 15600};
        // One list per day, in step with km, naming the hours whose driveHour flag is set;
        // Thursday's empty list keeps the index aligned.
        const std::vector<std::vector<int>> hours = {{7, 8, 17, 18}, {7, 8, 18}, {12}, {}, {7, 17, 18, 19}, {9, 10, 11, 14, 15}, {16}};
        const int acce[] = {1, 0, 0, 0, 2, 4, 0};
        const int dece[] = {0, 1, 0, 0, 1, 3, 1};
        for (int d = 0; d < 7; ++d) {
            // A day without distance adds no sample to either list, so each report gets six
            // samples for seven days.
            if (km[d] == 0) continue;
            // A sample ends one second before the next day's midnight, so neighbours share no
            // second: Tuesday runs from monday + 86400 to monday + 172799.
            auto s = DriveSample(monday + d * kDay, monday + (d + 1) * kDay - 1, km[d]);
            s->driveTime = km[d] / 12;
            s->idlingTime = 300 + 60 * d;
            // The fixed divisor keeps driving fuel proportional to distance, Monday's 23400 giving
            // about 1.67. Idling fuel, from 0.1 on Monday to 0.7 on Sunday, is what makes the
            // overall ratio differ between days.
            s->driveFuel = static_cast<float>(km[d]) / 14000.0f;
            s->idlingFuel = 0.1f * static_cast<float>(d + 1);
            for (int h : hours[static_cast<size_t>(d)]) s->driveHour[h] = 1;
            s->urgentAcceCnt = static_cast<uint16_t>(acce[d]);
            s->urgentDeceCnt = static_cast<uint16_t>(dece[d]);
            s->tiredDriveCnt = d == 5 ? 1 : 0;
            // Gives 0, 1, 2 for Monday to Wednesday and 1, 2, 0 for Friday to Sunday.
            s->idlingLongCnt = static_cast<uint16_t>(d % 3);
            fake.drSamples.push_back(s);
            // Built from the drive sample's own fuel values and distance, so both reports describe
            // the same week.
            auto f = FuelSample(monday + d * kDay, s->driveFuel, s->idlingFuel, km[d]);
            f->staticTime = s->idlingTime;
            fake.fuelSamples.push_back(f);
        }
    }
    void TearDown() override {
        // The string table is shared between tests; texts left in it would reach those that
        // compare alert titles with bare keys.
        ui::Strings::shared().clear();
        ReportScreens::TearDown();
    }
    // No ValueChanged action is sent here, so the pager is scrolled by hand to match the segment:
    // page 2 lands at twice the width.
    void show(KSPagerController& screen, int page) {
        screen.mySegmentedController->setSelectedIndex(page);
        screen.myScrollView->setContentOffset({page * screen.myScrollView->bounds().width(), 0});
        host.advance(0.5);
    }
    void expectReference(const char* name) {
        std::string why;
        EXPECT_TRUE(host.matchesReference(name, &why)) << why;
    }
};

}  // namespace

TEST_F(ReportPictures, TheWeeksDriveRecordPages) {
    // The end passed is the start of Sunday; the screen widens it to that day's last second.
    auto dr = open<KSDRReportViewController>("mgr_dr", "KSDRReportViewController", monday, monday + 6 * kDay);
    ASSERT_TRUE(dr);
    dr->onFinished(0);
    ASSERT_TRUE(host.recorder().alerts.empty());
    show(*dr, 0);
    expectReference("records_report_distance");
    show(*dr, 2);
    expectReference("records_report_hours");
    show(*dr, 5);
    expectReference("records_report_behaviour");
}

TEST_F(ReportPictures, TheWeeksFuelConsumption) {
    auto fuel = open<KSFuelReportViewController>("mgr_fuel", "KSFuelReportViewController", monday, monday + 6 * kDay);
    ASSERT_TRUE(fuel);
    fuel->onFinished(0);
    ASSERT_TRUE(host.recorder().alerts.empty());
    show(*fuel, 2);
    expectReference("records_report_fuel_consumption");
}
