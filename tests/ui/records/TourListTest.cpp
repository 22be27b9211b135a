// The tour list on a fake facade: day groups across pages, rows and their
// heights, the figure texts, the one-at-a-time address lookups with their
// tags (a late answer after a refresh, a lost answer, a covered screen),
// results and refusals, the tap into the detail and the teardown.
#include "TourFixture.h"
#include "tests/platform/ui/TapKit.h"
#include "tests/ui/LabelFitKit.h"
#include "ui/records/KSDRTourDetailViewController.h"
#include "ui/records/KSDateRangeTableController.h"
#include "ui/records/KSDRToursSearchViewController.h"
#include "ui/records/KSTourTexts.h"
#include "ui/shell/StaticTools.h"

#include <limits>

namespace {

// 2026-03-02 and the days after it, UTC.
constexpr double kDay1 = 1772409600;
constexpr double kDay2 = kDay1 + 86400;

struct TourList : TourScreens {
    std::shared_ptr<KSDRToursSearchViewController> list;

    void SetUp() override {
        TourScreens::SetUp();
        auto& st = ui::Strings::shared();
        st.set("Hour", "h");
        st.set("Minite", "min");
        st.set("Second", "s");
        st.set("KSDRTourDayStatFormatter", "%d trips");
        st.set("KSDRTourDayDateFormatter", "yyyy-MM-dd");
        st.set("KSDRTourGasSpendStat", "%d.%02d");
        st.set("KSDRTourGasUseStat", "%d.%02d L");
        st.set("KSDRTourGasStat", "%d.%02d L/100km");
    }
    void open() {
        list = ui::Scenes::shared().instantiateAs<KSDRToursSearchViewController>("mgr_dr", "KSDRToursSearchViewController");
        ASSERT_TRUE(list);
        list->setBeginDate(kDay1 + 3600);
        list->setEndDate(kDay2 + 3600);
        nav->pushViewController(list, false);
        host.advance(0.5);
    }
    // A page arrives: the facade now holds these tours too.
    void page(std::vector<std::shared_ptr<DEZUVTourSample>> more, int result = 0) {
        for (auto& t : more) fake.tours.push_back(t);
        ASSERT_TRUE(fake.searchDelegate);
        fake.searchDelegate->onFinished(result);
        host.pump();
    }
    // A finger pulls the list down past its refresh threshold and lets go;
    // the search begins a moment later.
    void pullDown() {
        host.pull(list->myTabelView->convertToWindow({list->myTabelView->bounds().width() / 2, 30}), 120);
        host.advance(0.5);
    }
    // A finger taps the middle of the row.
    void tapRow(int row) {
        const ui::Rect r = list->myTabelView->rectForRow({0, row});
        host.tap(list->myTabelView->convertToWindow({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}));
        host.advance(0.5);
    }
    std::shared_ptr<ui::TableViewCell> cell(int row) { return list->cellForRow(*list->myTabelView, {0, row}); }
    std::string text(int row, int tag) {
        auto c = cell(row);
        return c ? LabelText(*c, tag) : "<no cell>";
    }
};

TEST_F(TourList, KeepsTheWholeDaysOfItsRangeAndSearchesOnFirstAppearance) {
    open();
    EXPECT_EQ(*list->getBeginDate(), kDay1);
    EXPECT_EQ(*list->getEndDate(), kDay2 + 86399);
    EXPECT_EQ(fake.searchBegins, 1);
    EXPECT_EQ(list->myTabelView->headerState(), ui::PullToRefreshTable::State::Loading);
}

// The range pages open the list by its scene name and hand over the picked
// days as they do to the reports.
TEST_F(TourList, ARangePageHandsItsDaysToTheList) {
    list = ui::Scenes::shared().instantiateAs<KSDRToursSearchViewController>("mgr_dr", "KSDRToursSearchViewController");
    ASSERT_TRUE(list);
    ASSERT_TRUE(KSDateRangeTableController::openRange(top(), list, kDay1 + 3600, kDay2 + 3600));
    host.advance(0.5);
    EXPECT_EQ(top(), list);
    EXPECT_EQ(*list->getBeginDate(), kDay1);
    EXPECT_EQ(*list->getEndDate(), kDay2 + 86399);
    EXPECT_EQ(fake.searchBegins, 1);
}

TEST_F(TourList, AVehicleGivenBeforePushIsTheOneListedAndOpened) {
    list = ui::Scenes::shared().instantiateAs<KSDRToursSearchViewController>("mgr_dr", "KSDRToursSearchViewController");
    ASSERT_TRUE(list);
    list->setCurVehicleId(TourId(42));
    list->setBeginDate(kDay1);
    list->setEndDate(kDay1);
    nav->pushViewController(list, false);
    host.advance(0.5);
    EXPECT_EQ(list->curVehicleId, TourId(42));
    EXPECT_EQ(fake.searchedVehicle, TourId(42));
    page({Tour(1, kDay1 + 3600)});
    list->didSelectRow(*list->myTabelView, {0, 1});
    host.advance(0.5);
    auto detail = std::dynamic_pointer_cast<KSDRTourDetailViewController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->vehicleUuid, TourId(42));
}

TEST_F(TourList, ToursOfOneDayFromTwoPagesShareAGroupAndAnEarlierDayComesLast) {
    open();
    page({Tour(1, kDay2 + 9 * 3600), Tour(2, kDay2 + 8 * 3600)});
    page({Tour(3, kDay2 + 7 * 3600), Tour(4, kDay1 + 9 * 3600)});
    ASSERT_EQ(list->tableDayCells.size(), 2u);
    EXPECT_EQ(list->tableDayCells[0]->tours.size(), 3u);
    EXPECT_EQ(list->tableDayCells[0]->date, kDay2 + 9 * 3600);
    EXPECT_EQ(list->tableDayCells[1]->tours.size(), 1u);
    EXPECT_EQ(list->curIdxTour, 4);
    EXPECT_EQ(list->poiAddresses.size(), 4u);
    // A group of three takes four rows: the day row and three tours.
    ASSERT_EQ(list->numberOfRows(*list->myTabelView, 0), 6);
    const double heights[] = {60, 135, 135, 135, 60, 135};
    for (int r = 0; r < 6; ++r) EXPECT_EQ(list->heightForRow(*list->myTabelView, {0, r}), heights[r]) << r;
    EXPECT_EQ(text(0, 100), "2026-03-03");
    EXPECT_EQ(text(0, 101), "3 trips");
    EXPECT_EQ(text(4, 101), "1 trips");
    EXPECT_EQ(text(3, 100), "07:00:00~07:10:00");
    EXPECT_FALSE(list->placeOfRow(6));
    EXPECT_TRUE(list->myTabelView->hasMore());
}

// Two short trips within one minute are told apart by their seconds, and
// the times read whole beside the duration; a tap on each opens its own.
TEST_F(TourList, TwoTripsOfOneMinuteAreToldApartByTheirSeconds) {
    open();
    page({Tour(2, kDay2 + 9 * 3600 + 41, 12), Tour(1, kDay2 + 9 * 3600 + 5, 20)});
    EXPECT_EQ(text(1, 100), "09:00:41~09:00:53");
    EXPECT_EQ(text(2, 100), "09:00:05~09:00:25");
    auto row = cell(1);
    ASSERT_TRUE(row);
    auto times = std::dynamic_pointer_cast<ui::Label>(row->viewWithTag(100));
    auto duration = std::dynamic_pointer_cast<ui::Label>(row->viewWithTag(101));
    ASSERT_TRUE(times && duration);
    EXPECT_EQ(labelfit::ReadsWhole(*times), "");
    EXPECT_LE(times->frame().maxX(), duration->frame().x()) << "the times run under the duration";
    const struct {
        int row;
        uint32_t tour;
    } rows[] = {{1, 2}, {2, 1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        ASSERT_EQ(uitap::TapRow(host, *list->myTabelView, r.row), "");
        host.advance(0.5);
        auto detail = std::dynamic_pointer_cast<KSDRTourDetailViewController>(top());
        ASSERT_TRUE(detail);
        ASSERT_TRUE(detail->tourInfo);
        EXPECT_EQ(detail->tourInfo->tourId, TourId(r.tour));
        nav->popViewController(false);
        host.advance(0.5);
    }
}

TEST_F(TourList, TourRowFigures) {
    struct Case {
        int seconds, distance;
        float fuel, price;
        const char* duration;
        const char* km;
        const char* cost;
        const char* used;
        const char* avg;
    } cases[] = {
        {3725, 1050, 0.5f, 8.0f, "1h 2min", "1.05", "4.00", "0.50 L", "47.61 L/100km"},
        {125, 999, 0.25f, 7.5f, "2min 5s", "0.99", "1.87", "0.25 L", "25.02 L/100km"},
        {59, 12345, 1.0f, 0, "59s", "12.34", "0.00", "1.00 L", "8.10 L/100km"},
        {3600, 0, 0.3f, 1, "1h 0min", "0.00", "0.30", "0.30 L", "0.00 L/100km"},
        // A tour of a negative price (stored before prices were checked), or
        // a damaged record: every negative figure is one number.
        {600, 1000, 0.965f, -7.85f, "10min 0s", "1.00", "-7.57", "0.96 L", "96.50 L/100km"},
        {600, 1000, 0.0854f, -7.85f, "10min 0s", "1.00", "-0.67", "0.08 L", "8.54 L/100km"},
        {600, 1000, -1.56f, 1, "10min 0s", "1.00", "-1.56", "-1.56 L", "-156.00 L/100km"},
        {600, 1000, -0.001f, 1, "10min 0s", "1.00", "0.00", "0.00 L", "-0.10 L/100km"},
    };
    open();
    uint32_t id = 1;
    for (const Case& c : cases) {
        auto t = Tour(id, kDay1 + id * 3600, c.seconds, c.distance);
        t->driveFuel = c.fuel;
        t->fuelPrice = c.price;
        page({t});
        const int row = static_cast<int>(id);
        EXPECT_EQ(text(row, 101), c.duration) << id;
        EXPECT_EQ(text(row, 102), c.km) << id;
        EXPECT_EQ(text(row, 103), c.cost) << id;
        EXPECT_EQ(text(row, 104), c.used) << id;
        EXPECT_EQ(text(row, 105), c.avg) << id;
        ++id;
    }
}

// A row's duration is End minus Start, as the trip's page reads it,
// whatever driving and idling add up to: a trip ended by switching off
// counts neither for its last seconds, and idling counted across a stop may
// run past the end.
TEST_F(TourList, ARowsDurationIsEndMinusStartWhateverDrivingAndIdlingAddUpTo) {
    struct Case {
        int seconds, drive, idle;
        const char* duration;
    } cases[] = {
        {90, 85, 0, "1min 30s"},
        {3725, 3000, 600, "1h 2min"},
        {600, 580, 60, "10min 0s"},
    };
    open();
    uint32_t id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        auto t = Tour(id, kDay1 + id * 3600, c.seconds);
        t->driveTime = c.drive;
        t->idlingTime = c.idle;
        page({t});
        EXPECT_EQ(text(static_cast<int>(id), 101), c.duration);
        ++id;
    }
}

TEST_F(TourList, LooksUpOneEndAtATimeStartFirstAndSkipsAbsentPositions) {
    open();
    auto noStart = Tour(2, kDay1 + 7200);
    noStart->beginPos.x = 0;
    auto none = Tour(3, kDay1 + 9000);
    none->beginPos.x = 0;
    none->endPos.x = 0;
    page({Tour(1, kDay1 + 3600), noStart, none, Tour(4, kDay1 + 10000)});
    // One lookup out at a time: tour 1's start.
    ASSERT_EQ(fake.lookups.size(), 1u);
    EXPECT_EQ(list->searchingPoiRelCnt, 1);
    EXPECT_EQ(text(1, 200), "KSDRAddressSearching");
    fake.answer(0, 0, "Haidian District, Beijing");
    host.pump();
    EXPECT_EQ(text(1, 200), "Haidian District, Beijing");
    ASSERT_EQ(fake.lookups.size(), 2u);
    // A failed end counts as done without an address.
    fake.answer(1, 5, "");
    host.pump();
    EXPECT_EQ(text(1, 201), "KSDRAddressNoData");
    // Tour 2's start at x = 0 is not looked up: its end is.
    ASSERT_EQ(fake.lookups.size(), 3u);
    EXPECT_TRUE(list->poiAddresses[1]->beginProced);
    double lat = 0, lon = 0;
    StaticTools::bd_encrypt(noStart->endPos.y / 100000.0, noStart->endPos.x / 100000.0, &lat, &lon);
    EXPECT_DOUBLE_EQ(fake.lookups[2].lat, lat);
    EXPECT_DOUBLE_EQ(fake.lookups[2].lon, lon);
    fake.answer(2, 0, "Chaoyang District, Beijing");
    host.pump();
    EXPECT_EQ(text(2, 200), "KSDRAddressNoData");
    EXPECT_EQ(text(2, 201), "Chaoyang District, Beijing");
    // Tour 3 has no position at all: no lookup, both ends done.
    ASSERT_EQ(fake.lookups.size(), 4u);
    EXPECT_TRUE(list->poiAddresses[2]->beginProced && list->poiAddresses[2]->endProced);
    EXPECT_EQ(list->curSearchPoiIdx, 3);
}

TEST_F(TourList, AnAnswerArrivingAfterARefreshChangesNothing) {
    open();
    page({Tour(1, kDay1 + 3600)});
    ASSERT_EQ(fake.lookups.size(), 1u);
    pullDown();
    EXPECT_EQ(fake.searchBegins, 2);
    EXPECT_EQ(list->poiAddresses.size(), 1u) << "the listed tours stay until the new search's first page";
    page({Tour(9, kDay1 + 5000)});
    // The new list asks for its own first tour at once.
    ASSERT_EQ(fake.lookups.size(), 2u);
    fake.answer(0, 0, "Old Street");
    host.pump();
    EXPECT_FALSE(list->poiAddresses[0]->beginPoiContent);
    EXPECT_FALSE(list->poiAddresses[0]->beginProced);
    EXPECT_EQ(list->searchingPoiRelCnt, 1);
    EXPECT_EQ(fake.lookups.size(), 2u);
    fake.answer(1, 0, "New Street");
    host.pump();
    EXPECT_EQ(list->poiAddresses[0]->beginPoiContent, "New Street");
}

TEST_F(TourList, ALostAnswerDoesNotStopTheLookupsOnceTheListReappears) {
    open();
    page({Tour(1, kDay1 + 3600), Tour(2, kDay1 + 7200)});
    ASSERT_EQ(fake.lookups.size(), 1u);
    // Covered by another screen: the answer that comes meanwhile is dropped.
    auto other = std::make_shared<ui::ViewController>();
    nav->pushViewController(other, false);
    host.pump();
    fake.answer(0, 0, "Covered Street");
    host.pump();
    EXPECT_FALSE(list->poiAddresses[0]->beginProced);
    nav->popViewController(false);
    host.pump();
    // Back on show, the pending start is asked again and the lookups go on.
    ASSERT_EQ(fake.lookups.size(), 2u);
    fake.answer(1, 0, "Start Street");
    host.pump();
    EXPECT_EQ(list->poiAddresses[0]->beginPoiContent, "Start Street");
    EXPECT_EQ(fake.lookups.size(), 3u);
}

TEST_F(TourList, ResultsRefusalsAndTheLoginDecideWhatShows) {
    open();
    EXPECT_TRUE(list->emptyNote->hidden()) << "not while it searches";
    page({}, 0);
    EXPECT_EQ(list->numberOfRows(*list->myTabelView, 0), 0);
    EXPECT_FALSE(list->emptyNote->hidden()) << "an empty answer says so";
    EXPECT_EQ(list->emptyNote->text(), "KSDRToursEmpty");
    EXPECT_FALSE(list->myTabelView->hasMore());
    EXPECT_TRUE(fake.lookups.empty());
    page({Tour(1, kDay1 + 3600)}, -21);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_net_error"});
    // The failed page took nothing in, but load more stays on while the facade holds tours.
    EXPECT_EQ(list->numberOfRows(*list->myTabelView, 0), 0);
    EXPECT_TRUE(list->myTabelView->hasMore());
    closeAlerts();
    page({}, -3);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    closeAlerts();
    // Load more with the search open asks the next page; refused, the footer stops.
    list->onLoadMore();
    EXPECT_EQ(fake.nexts, 1);
    fake.searchDelegate = nullptr;
    list->onLoadMore();
    EXPECT_EQ(list->myTabelView->footerState(), ui::PullToRefreshTable::State::Normal);
}

// While the vehicle records a trip, an empty list of days that reach today
// does not say there are no trips: it says the trip under way is listed when
// it ends. Days before today, or no trip under way, keep the plain note.
TEST_F(TourList, AnEmptyListSaysTheTripUnderWayIsListedWhenItEnds) {
    bool recording = true;
    KSTourServices::shared().isTourRecording = [&](const _DEZUVUuid_t& v) { return recording && v == fake.vehicle; };
    const struct {
        double now;
        bool recording;
        const char* note;
    } cases[] = {
        {kDay2 + 7200, true, "KSDRToursEmptyRecording"},
        {kDay2 + 7200, false, "KSDRToursEmpty"},
        {kDay2 + 3 * 86400, true, "KSDRToursEmpty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        host.clock().setWall(c.now);
        recording = c.recording;
        open();
        page({}, 5);
        EXPECT_FALSE(list->emptyNote->hidden());
        EXPECT_EQ(list->emptyNote->text(), c.note);
        nav->popToRootViewController(false);
        host.advance(0.5);
        list.reset();
    }
}

// A pull ends the open search before it begins the next: a refused begin or a
// failed answer keeps the listed tours, closes the header on the age it told
// before (not "refreshed now") and is said.
TEST_F(TourList, ARefusedOrFailedPullKeepsTheListAndTheHeadersAgeAndIsSaid) {
    open();
    page({Tour(1, kDay1 + 3600)});
    ASSERT_EQ(list->numberOfRows(*list->myTabelView, 0), 2);
    auto age = [&] { return list->myTabelView->lastRefreshText(host.clock().wallSeconds()); };
    const std::string told = age();
    ASSERT_FALSE(told.empty());
    struct Case {
        const char* what;
        bool refuse;
        int result;
        const char* alert;
    };
    const Case cases[] = {
        {"a refused search", true, 0, "DEZUV_Ret_failed"},
        {"a failed answer", false, -3, "DEZUV_Ret_failed"},
        {"offline", false, -21, "DEZUV_Ret_net_error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.acceptSearch = !c.refuse;
        pullDown();
        EXPECT_EQ(list->numberOfRows(*list->myTabelView, 0), 2) << "the list stays while the search runs";
        if (!c.refuse) page({}, c.result);
        EXPECT_EQ(alertTitles(), std::vector<std::string>{c.alert});
        EXPECT_EQ(list->myTabelView->headerState(), ui::PullToRefreshTable::State::Normal);
        EXPECT_EQ(age(), told);
        EXPECT_EQ(list->numberOfRows(*list->myTabelView, 0), 2);
        EXPECT_NE(text(1, 100).find('~'), std::string::npos) << "the tour row still shows";
        closeAlerts();
    }
    // The kept tour still opens.
    host.advance(1);
    tapRow(1);
    auto detail = std::dynamic_pointer_cast<KSDRTourDetailViewController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->tourInfo->tourId, TourId(1));
}

TEST_F(TourList, NobodyLoggedInGetsTheAlertAndNoSearch) {
    fake.logined = false;
    open();
    EXPECT_EQ(fake.searchBegins, 0);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"NoOperator_DemoUser"});
    EXPECT_FALSE(list->myTabelView->hasMore());
    // Once the alert is gone the page is not blank: it says why.
    closeAlerts();
    EXPECT_FALSE(list->emptyNote->hidden());
    EXPECT_EQ(list->emptyNote->text(), "KSDRToursSignIn");
}

TEST_F(TourList, ToursFoundHideTheEmptyNote) {
    open();
    page({Tour(1, kDay1 + 3600)});
    EXPECT_TRUE(list->emptyNote->hidden());
}

TEST_F(TourList, ATapOnATourOpensItsDetailForTheListsVehicleAndADayRowOnlyDeselects) {
    open();
    page({Tour(1, kDay1 + 3600)});
    list->didSelectRow(*list->myTabelView, {0, 0});
    host.pump();
    EXPECT_EQ(top(), list);
    list->didSelectRow(*list->myTabelView, {0, 1});
    host.advance(0.5);
    auto detail = std::dynamic_pointer_cast<KSDRTourDetailViewController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->vehicleUuid, fake.vehicle);
    ASSERT_TRUE(detail->tourInfo);
    EXPECT_EQ(detail->tourInfo->tourId, TourId(1));
    EXPECT_FALSE(list->myTabelView->selectedRow());
}

TEST_F(TourList, BackOrTeardownEndsTheSearchAndADeferredRefreshDiesWithTheScreen) {
    open();
    tapBack(*list->myNaviBarView);
    EXPECT_EQ(fake.searchDelegate, nullptr);
    EXPECT_NE(top(), list);
    // Pulled, then gone before the deferred refresh fires: nothing begins.
    open();
    const int begins = fake.searchBegins;
    list->myTabelView->beginRefreshing();
    nav->popViewController(false);
    std::weak_ptr<KSDRToursSearchViewController> weak = list;
    list.reset();
    host.advance(1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(fake.searchBegins, begins);
    EXPECT_EQ(fake.searchDelegate, nullptr);
}

TEST(TourTexts, KilometresAndHundredths) {
    EXPECT_EQ(KSTourTexts::kilometres2(1050), "1.05");
    EXPECT_EQ(KSTourTexts::kilometres2(999), "0.99");
    EXPECT_EQ(KSTourTexts::kilometres2(12345), "12.34");
    EXPECT_EQ(KSTourTexts::kilometres2(0), "0.00");
    EXPECT_EQ(KSTourTexts::kilometres2(-1050), "-1.05");
    EXPECT_EQ(KSTourTexts::twoDecimals(3.0), "3.00");
    EXPECT_EQ(KSTourTexts::twoDecimals(0.999), "0.99");
    ui::Strings::shared().set("KSDRTourGasSpendStat", "Cost %d.%02d");
    EXPECT_EQ(KSTourTexts::figure("KSDRTourGasSpendStat", std::numeric_limits<double>::quiet_NaN()), "Cost 0.00");
    EXPECT_EQ(KSTourTexts::figure("KSDRTourGasSpendStat", -7.57), "Cost -7.57");
    EXPECT_EQ(KSTourTexts::figure("KSDRTourGasSpendStat", -1e40), "Cost -2147483647.99");
}

}  // namespace
