// The tour detail on a fake facade: the download for the list's vehicle and
// the tour opened for that same vehicle, the first item the tour holds, the
// picker, the description's figures, pages, share and back.

#include "TourFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/RecordingCanvas.h"
#include "tests/ui/LocalTimeKit.h"
#include "ui/records/KSDRTourDetailDescTableViewController.h"
#include "ui/records/KSDRTourDetailStatItemSelViewController.h"
#include "ui/records/KSDRTourDetailViewController.h"

namespace {

constexpr double kBegin = 1772445600;  // 2026-03-02 10:00 UTC

struct TourDetail : TourScreens {
    std::shared_ptr<KSDRTourDetailViewController> detail;
    std::shared_ptr<DEZUVTourSample> tour = Tour(5, kBegin, 3600, 36000);

    void SetUp() override {
        TourScreens::SetUp();
        fake.items = {Item(1, "Engine load", 0, "%"), Item(2, "Speed", 0, "km/h"), Item(3, "Gear", 1)};
        fake.supported = {2, 3};
        fake.series[2] = Series(0, {{1000, 10}, {61000, 50}, {121000, 30}});
    }
    // The detail of the tour for vehicle 9 (not the current one, 7).
    void open() {
        detail = ui::Scenes::shared().instantiateAs<KSDRTourDetailViewController>("mgr_dr", "KSDRTourDetailViewController");
        ASSERT_TRUE(detail);
        detail->setVehicleUuid(TourId(9));
        detail->setTourInfo(tour);
        nav->pushViewController(detail, false);
        host.advance(0.5);
    }
    void download(int result) {
        ASSERT_TRUE(fake.downloadDelegate);
        fake.downloadDelegate->onFinished(result);
        host.pump();
    }
};

TEST_F(TourDetail, OpensTheDownloadedTourForTheListsVehicleWithTheFirstItemItHolds) {
    open();
    ASSERT_EQ(fake.downloads.size(), 1u);
    EXPECT_EQ(fake.downloads[0].first, TourId(9));
    EXPECT_EQ(fake.downloads[0].second, TourId(5));
    EXPECT_FALSE(detail->waitView->hidden());
    download(0);
    EXPECT_TRUE(detail->waitView->hidden());
    ASSERT_EQ(fake.rels.size(), 1u);
    EXPECT_EQ(fake.rels[0].first, TourId(9));
    EXPECT_EQ(fake.rels[0].second, TourId(5));
    EXPECT_EQ(fake.downloadEnds, 1);
    ASSERT_TRUE(detail->statController->curSelItem);
    EXPECT_EQ(detail->statController->curSelItem->itemId, 2u);
    EXPECT_EQ(detail->mapController->curSelItem->itemId, 2u);
    EXPECT_EQ(detail->statController->curItemBtn->currentTitle(), "Speed");
    EXPECT_EQ(detail->statController->numberOfRows(*detail->statController->sampleTableView, 0), 3);
    EXPECT_EQ(detail->descController->avgSpeedLabel->text(), "36 KeloMeter/Hour");
    // Back closes the tour and ends the download.
    tapBack(*detail->myNaviBarView);
    EXPECT_EQ(fake.relEnds, 1);
    EXPECT_NE(top(), detail);
}

TEST_F(TourDetail, WithoutASupportedItemTheLastItemIsShownAndWithoutItemsNone) {
    fake.supported.clear();
    open();
    download(0);
    EXPECT_EQ(detail->statController->curSelItem->itemId, 3u);
    detail.reset();
    nav->popViewController(false);
    fake.items.clear();
    open();
    download(0);
    EXPECT_FALSE(detail->statController->curSelItem);
    EXPECT_EQ(detail->statController->numberOfRows(*detail->statController->sampleTableView, 0), 0);
}

TEST_F(TourDetail, FailuresShowTheirAlertAndLeaveThePagesUndrawn) {
    struct Case {
        bool online, accept;
        int result;
        const char* alert;
    } cases[] = {
        {false, false, 0, "User_Info_Offline"},
        {true, false, 0, "DEZUV_Ret_failed"},
        {true, true, -21, "DEZUV_Ret_net_error"},
        {true, true, -3, "DEZUV_Ret_failed"},
    };
    for (const Case& c : cases) {
        fake.online = c.online;
        fake.acceptDownload = c.accept;
        fake.rels.clear();
        open();
        if (c.accept) download(c.result);
        EXPECT_EQ(alertTitles(), std::vector<std::string>{c.alert}) << c.alert;
        EXPECT_TRUE(detail->waitView->hidden());
        EXPECT_TRUE(fake.rels.empty());
        EXPECT_FALSE(detail->statController->curSelItem);
        EXPECT_EQ(detail->descController->avgSpeedLabel->text(), "");
        closeAlerts();
        tapBack(*detail->myNaviBarView);
    }
}

TEST_F(TourDetail, ThePickerListsHeldItemsFirstAndOnlyThoseCanBeChosen) {
    open();
    download(0);
    detail->statController->changedItemBtnClick();
    host.advance(0.5);
    auto picker = std::dynamic_pointer_cast<KSDRTourDetailStatItemSelViewController>(top());
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->numberOfRows(*picker->myTableView, 0), 3);
    EXPECT_EQ(picker->cellForRow(*picker->myTableView, {0, 0})->reuseIdentifier(), "ItemCell");
    EXPECT_EQ(LabelText(*picker->cellForRow(*picker->myTableView, {0, 0}), 100), "Speed");
    EXPECT_EQ(picker->cellForRow(*picker->myTableView, {0, 2})->reuseIdentifier(), "NoSupportItemCell");
    // A long title wraps and its row grows; the unsupported width is narrower.
    fake.items[0]->title = "A very long item title that needs more than one line to be shown in full";
    fake.supported = {1, 2, 3};
    auto again = std::make_shared<KSDRTourDetailStatItemSelViewController>();
    again->view();
    const double wide = again->heightForRow(*again->myTableView, {0, 0});
    fake.supported = {2, 3};
    auto narrow = std::make_shared<KSDRTourDetailStatItemSelViewController>();
    narrow->view();
    EXPECT_GT(wide, 44);
    EXPECT_GT(narrow->heightForRow(*narrow->myTableView, {0, 2}), wide);
    // An unsupported item cannot be chosen: the picker stays.
    picker->didSelectRow(*picker->myTableView, {0, 2});
    host.advance(0.5);
    EXPECT_EQ(top(), picker);
    // The gear: both pages show it.
    fake.series[3] = Series(1, {{1000, 1}, {2000, 2}});
    fake.enums[3] = EnumList({{1, "first"}, {2, "second"}});
    picker->didSelectRow(*picker->myTableView, {0, 1});
    host.advance(0.5);
    EXPECT_EQ(top(), detail);
    EXPECT_EQ(detail->statController->curSelItem->itemId, 3u);
    EXPECT_EQ(detail->mapController->curSelItem->itemId, 3u);
    EXPECT_EQ(LabelText(*detail->statController->cellForRow(*detail->statController->sampleTableView, {0, 1}), 101),
              "second");
}

TEST_F(TourDetail, ChoosingTheItemAlreadyShownRedrawsNothing) {
    open();
    download(0);
    auto shown = detail->statController->samples;
    fake.series[2] = Series(0, {{1000, 1}});
    KSDRTourDetailStatItemSelViewController picker;
    detail->drTourDetailStatItemSelViewController(picker, 2);
    EXPECT_EQ(detail->statController->samples, shown);
    detail->drTourDetailStatItemSelViewController(picker, 1);
    EXPECT_NE(detail->statController->samples, shown);
}

TEST_F(TourDetail, TheStatisticsListShowsEachKindsValueText) {
    open();
    download(0);
    auto& page = *detail->statController;
    struct Case {
        int kind;
        const char* unit;
        double value;
        const char* text;
    } cases[] = {
        {3, "km/h", 63.5, "63.500km/h"}, {3, "", 63.5, "63.500"}, {0, "rpm", 800, "800rpm"}, {0, "", 800, "800"},
    };
    for (const Case& c : cases) {
        page.curSelItem = Item(4, "X", c.kind, c.unit);
        page.samples = Series(c.kind, {{0, c.value}});
        EXPECT_EQ(page.sampleValueText(*(*page.samples->samples)[0]), c.text);
    }
    page.samples = Series(0, {{1772445600000, 1}});
    EXPECT_EQ(LabelText(*page.cellForRow(*page.sampleTableView, {0, 0}), 100), "10:00:00");
}

// A trip of 70 s at a steady 70 km/h whose speed readings begin 8 s after
// it: the graph page, reached by a tap on its segment, draws the speed over
// the whole trip (0 to 70 s), not over the first minute's readings up to
// the second minute's first one (0 to 24 s).
TEST_F(TourDetail, TheGraphPageCoversTheWholeTrip) {
    tour = Tour(5, kBegin, 70, 1361);
    const int64_t at = static_cast<int64_t>(kBegin) * 1000;
    auto series = Series(0, {{at + 8000, 70}, {at + 60000, 70}});
    (*series->samples)[0]->endTime = at + 59000;
    (*series->samples)[1]->endTime = at + 70000;
    fake.series[2] = series;
    open();
    download(0);
    auto& seg = *detail->mySegmentedController;
    const ui::Rect b = seg.bounds();
    host.tap(seg.convertToWindow({b.x() + b.width() * 1.5 / 3, b.y() + b.height() / 2}));
    host.advance(1);
    ASSERT_EQ(seg.selectedIndex(), 1);
    auto& graph = *detail->statController->statView;
    ASSERT_TRUE(uitap::Shown(graph));
    ui::RecordingCanvas c;
    graph.draw(c);
    EXPECT_DOUBLE_EQ(graph.maxXValue - graph.minXValue, 70);
    std::vector<std::string> labels;
    const double bottom = graph.coordinateBound.y() + graph.coordinateBound.height();
    for (const auto& op : c.ops())
        if (op.name == "drawText" && op.args[1] >= bottom) labels.push_back(op.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "35", "70"}));
}

TEST_F(TourDetail, SegmentsScrollAndTheMapPageStopsScrolling) {
    open();
    download(0);
    detail->mySegmentedController->setSelectedIndex(2);
    detail->segSelect();
    host.advance(1);
    EXPECT_FALSE(detail->myScrollView->scrollEnabled());
    EXPECT_EQ(detail->myScrollView->contentOffset().x, 2 * detail->myScrollView->bounds().width());
    ui::Strings::shared().set("KSRecordsSharePageFormat", "Share: %@, %@");
    detail->goShare();
    ASSERT_EQ(fake.shared.size(), 1u);
    EXPECT_EQ(fake.shared[0], detail->mapController->mapView.get());
    EXPECT_EQ(fake.sharedTexts[0], "Share: KSDRTourDetailViewController_title, KSDRTourDetailSegMap")
        << "the message names the trip and its page";
    detail->mySegmentedController->setSelectedIndex(0);
    detail->segSelect();
    host.advance(1);
    EXPECT_TRUE(detail->myScrollView->scrollEnabled());
    detail->goShare();
    EXPECT_EQ(fake.shared[1], detail->descController->view().get());
}

TEST(TourDescription, TimeTexts) {
    ui::Strings::shared().clear();
    struct Case {
        long long s;
        const char* text;
    } cases[] = {{3725, "1Hour 2Minite 5Second"}, {125, "2Minite 5Second"}, {45, "45Second"},
                 {3600, "1Hour 0Minite 0Second"}, {-3725, "-1Hour -2Minite -5Second"}, {0, "0Second"}};
    for (const Case& c : cases) EXPECT_EQ(KSDRTourDetailDescTableViewController::getTimeStringBySecond(c.s), c.text);
}

TEST(TourDescription, SpeedAndConsumption) {
    DEZUVTourSample t;
    t.driveDistance = 36000;
    t.driveTime = 3000;
    t.idlingTime = 600;
    EXPECT_EQ(KSDRTourDetailDescTableViewController::averageSpeed(t), 36);
    t.driveTime = t.idlingTime = 0;
    EXPECT_EQ(KSDRTourDetailDescTableViewController::averageSpeed(t), 0);
    std::string unit;
    t.driveDistance = 0;
    t.driveTime = 600;
    t.driveFuel = 0.5f;
    EXPECT_DOUBLE_EQ(KSDRTourDetailDescTableViewController::averageConsumption(t, &unit), 3.0);
    EXPECT_EQ(unit, "StaticGasUnit");
    // Neither distance nor time: none per hour, not a division by zero.
    t.driveTime = 0;
    EXPECT_EQ(KSDRTourDetailDescTableViewController::averageConsumption(t, &unit), 0);
    EXPECT_EQ(unit, "StaticGasUnit");
    t.driveDistance = 10000;
    EXPECT_DOUBLE_EQ(KSDRTourDetailDescTableViewController::averageConsumption(t, &unit), 5.0);
    EXPECT_EQ(unit, "DynamicGasUnit");
}

TEST_F(TourDetail, TheDescriptionShowsItsTimesOnTheTwentyFourHourClock) {
    // A drive begun at 21:52 local time: 12-hour hours without a day-half
    // mark would show it as 09:52.
    tour = Tour(5, LocalTime(2026, 12, 14, 21, 52), 600, 1000);
    open();
    download(0);
    EXPECT_EQ(detail->descController->beginDateLabel->text(), "2026-12-14 21:52:00");
    EXPECT_EQ(detail->descController->endDateLabel->text(), "2026-12-14 22:02:00");
}

// The trip's own page tells its start and end to the second, as the trip list
// does: a trip of 613 s begun 7 s after a minute.
TEST_F(TourDetail, TheDescriptionShowsItsTimesToTheSecond) {
    tour = Tour(5, LocalTime(2026, 12, 14, 21, 52) + 7, 613, 1000);
    open();
    download(0);
    EXPECT_EQ(detail->descController->beginDateLabel->text(), "2026-12-14 21:52:07");
    EXPECT_EQ(detail->descController->endDateLabel->text(), "2026-12-14 22:02:20");
}

TEST_F(TourDetail, TheDescriptionPageWritesEveryFigure) {
    tour->driveDistance = 12345;
    tour->driveTime = 3000;
    tour->idlingTime = 600;
    tour->heartingTime = 45;
    tour->driveFuel = 1.25f;
    tour->idlingFuel = 0.25f;
    tour->fuelPrice = 8;
    tour->urgentAcceCnt = 3;
    tour->urgentDeceCnt = 4;
    open();
    download(0);
    auto& d = *detail->descController;
    EXPECT_EQ(d.beginDateLabel->text(), "2026-03-02 10:00:00");
    EXPECT_EQ(d.endDateLabel->text(), "2026-03-02 11:00:00");
    EXPECT_EQ(d.totalTimeLabel->text(), "1Hour 0Minite 0Second");
    EXPECT_EQ(d.idleTimeLabel->text(), "10Minite 0Second");
    EXPECT_EQ(d.heartCarTimeLabel->text(), "45Second");
    EXPECT_EQ(d.driveDistLabel->text(), "12.345KeloMeter");
    EXPECT_EQ(d.urgentAcceLabel->text(), "3");
    EXPECT_EQ(d.urgentDeceLabel->text(), "4");
    EXPECT_EQ(d.avgGasLabel->text(), "12.15DynamicGasUnit");
    EXPECT_EQ(d.totalGasUseLabel->text(), "1.50GasUseUnit");
    EXPECT_EQ(d.idleGasUseLabel->text(), "0.25GasUseUnit");
    EXPECT_EQ(d.totalGasSpendLabel->text(), "12.00SpendUnit");
}

// A trip's page agrees with itself: its Duration is End minus Start, to the
// second both are shown, whatever driving and idling add up to; its average
// speed is the distance over that duration, rounded to whole km/h as the
// live speed is (half away from zero).
TEST_F(TourDetail, DurationIsEndMinusStartAndTheAverageSpeedIsRounded) {
    struct Case {
        const char* name;
        double begin, seconds;
        int drive, idle, metres;
        const char *start, *end, *duration, *driving, *speed;
    } cases[] = {
        // Ended by a kill: the last 5 s count as neither driving nor idling.
        // 500 m in 90 s: 20 km/h.
        {"killed", LocalTime(2026, 12, 15, 0, 25) + 56, 90, 85, 0, 500, "2026-12-15 00:25:56", "2026-12-15 00:27:26",
         "1Minite 30Second", "1Minite 25Second", "20 KeloMeter/Hour"},
        // 21.938 km in 18 min 50 s: 21938 * 3.6 / 1130 = 69.89 km/h, read 70
        // (truncated it was 69).
        {"long", LocalTime(2026, 12, 15, 18, 0), 1130, 1069, 60, 21938, "2026-12-15 18:00:00", "2026-12-15 18:18:50",
         "18Minite 50Second", "17Minite 49Second", "70 KeloMeter/Hour"},
        // Times with fractions of a second: cut as they are written,
        // 10:00:00.9 to 10:01:00.2 is 60 s. 1,000 m in 60 s: 60 km/h.
        {"fractions", LocalTime(2026, 12, 15, 10, 0) + 0.9, 59.3, 59, 0, 1000, "2026-12-15 10:00:00",
         "2026-12-15 10:01:00", "1Minite 0Second", "59Second", "60 KeloMeter/Hour"},
        // 2.5 km in an hour: 2.5 km/h, rounded half away from zero to 3.
        {"half", LocalTime(2026, 12, 15, 9, 0), 3600, 3600, 0, 2500, "2026-12-15 09:00:00", "2026-12-15 10:00:00",
         "1Hour 0Minite 0Second", "1Hour 0Minite 0Second", "3 KeloMeter/Hour"},
        // 4.2 km in 10 min: 25.2 km/h, read 25 (rounded up it would be 26).
        {"under half", LocalTime(2026, 12, 15, 11, 0), 600, 600, 0, 4200, "2026-12-15 11:00:00",
         "2026-12-15 11:10:00", "10Minite 0Second", "10Minite 0Second", "25 KeloMeter/Hour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tour = Tour(5, c.begin, c.seconds, c.metres);
        tour->driveTime = c.drive;
        tour->idlingTime = c.idle;
        open();
        download(0);
        auto& d = *detail->descController;
        EXPECT_EQ(d.beginDateLabel->text(), c.start);
        EXPECT_EQ(d.endDateLabel->text(), c.end);
        EXPECT_EQ(d.totalTimeLabel->text(), c.duration);
        EXPECT_EQ(d.driveTimeLabel->text(), c.driving);
        EXPECT_EQ(d.avgSpeedLabel->text(), c.speed);
        tapBack(*detail->myNaviBarView);
        fake.downloadDelegate = nullptr;
    }
}

// A tour whose fuel the car's formula could only work out with an engine
// size, recorded while the vehicle had none: its fuel rows and cost name the
// missing fact instead of 0 L and a cost of 0.
TEST_F(TourDetail, TheDescriptionPageSaysWhenTheFuelNeededAnEngineSize) {
    tour->driveDistance = 12345;
    tour->driveTime = 3000;
    tour->fuelPrice = 8;
    tour->fuelCalcKind = 2;
    tour->noEngineSize = true;
    open();
    download(0);
    auto& d = *detail->descController;
    for (const auto& l : {d.avgGasLabel, d.totalGasUseLabel, d.idleGasUseLabel, d.totalGasSpendLabel})
        EXPECT_EQ(l->text(), "KSRecordsNoEngineSize");
    EXPECT_EQ(d.driveDistLabel->text(), "12.345KeloMeter");
}

}  // namespace
