// The drive-record report on the running facade with the demo back end: the
// simulated car drives one tour on each of seven days (the settable clock is
// set to each day), then the distance page shows one column and one row per
// day with that day's driven distance.
//
// The tours are recorded from the car as its link delivers the values, so
// the threads run at their real pace; while the car connects and drives, the
// settable clock runs ten times faster than the real one, so a tour long
// enough to be kept takes about a real second. Each of the connections still
// takes some 2.6 s of the link's own real-time pauses.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>

#include "client/facade/DEZUVDriveRecordMgr.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "online/accounts/OLDRApi.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RecordingCanvas.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "systemlib/system/systemapi.h"
#include "RecordsDemoFixture.h"
#include "tests/client/facade/FacadeCarKit.h"
#include "tests/client/facade/ScopedTimeZone.h"
#include "ui/records/KSDRReportViewController.h"
#include "ui/records/KSReportCalendar.h"
#include "ui/records/KSReportScenes.h"
#include "ui/records/KSReportServices.h"
#include "ui/shell/KSNaviBarView.h"
#include "tests/platform/ui/TapKit.h"
#include "tests/WaitKit.h"

namespace {

constexpr int kDays = 7;
// Monday 2026-03-02, 00:00 UTC.
constexpr int64_t kFirstDay = 1772409600;

class ReportDemo : public RecordsDemoFixture {
protected:
    void SetUp() override {
        RecordsDemoFixture::SetUp();
        SysTestClockSetTime(kFirstDay + 9 * 3600);
        ui::Strings::shared().clear();
        KSReportScenes::registerAll();
        KSReportServices::shared() = KSReportServices::facade();
    }
    void TearDown() override {
        host.reset();
        RecordsDemoFixture::TearDown();
    }
    bool RegisterWithVehicle() { return RecordsDemoFixture::RegisterWithVehicle("week_driver"); }
    // Drives until the running tour, begun on this day, has lasted long enough
    // to be kept; then drops the link. Answers the tour's begin.
    int DriveTour(const _taguuid_t& v, int64_t dayBegin) {
        int begin = 0;
        m_wall.SetRate(kDriveRate);
        EXPECT_TRUE(vseltest::WaitUntil([&] {
            tagOLDRTourSummary_t cur{};
            if (OLDRGetCurTourInfo(&v, &cur) != 0 || cur.beginTime < dayBegin) return false;
            begin = cur.beginTime;
            return static_cast<int>(SysGetTime()) - cur.beginTime >= kTourSeconds;
        }));
        m_wall.SetRate(1);
        EXPECT_EQ(OLUserVehicleSelDisconnectVehicle(), 0);
        EXPECT_TRUE(vseltest::WaitUntil([&] { return ConnectState(v) != 3; }));
        return begin;
    }
    // The vehicle's tours and their distances, oldest first.
    std::vector<std::pair<int, int>> Tours(const _DEZUVUuid_t& vehicle) {
        struct Done : DEZUVSearchDelegate {
            int result = INT_MIN;
            void onFinished(int r) override { result = r; }
        } done;
        auto dr = DEZUVGlobalMgr::getInstance()->driveRecordMgr();
        std::vector<std::pair<int, int>> out;
        if (!dr->beginSearchToursByVehicleId(vehicle, 0.0, static_cast<double>(INT_MAX), 20, &done)) return out;
        EXPECT_TRUE(PumpUntil([&] { return done.result != INT_MIN; }));
        for (int i = 0; i < dr->getSearchToursCntByVehicleId(vehicle); ++i)
            if (auto t = dr->getSearchToursByVehicleId(vehicle, i))
                out.insert(out.begin(), {static_cast<int>(t->beginTime.value_or(0)), t->driveDistance});
        dr->endSearchToursByVehicleId(vehicle);
        return out;
    }
    kvtest::Outcome Until(const std::function<bool()>& done, double seconds = kvtest::kWaitSeconds) {
        return kvtest::PollUntil("the screens' awaited state", done, [&] { host->pump(); m_loop.pump(); }, seconds);
    }

    std::unique_ptr<ui::TestHost> host;
};

}  // namespace

TEST_F(ReportDemo, TheDistancePageShowsADayColumnPerDriveOfTheWeek) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RegisterWithVehicle());
    const _DEZUVUuid_t vehicle = ConnectCar(kDrive, 2);
    const _taguuid_t v = DEZUVUuidToRecord(vehicle);
    // The core polls every value the car supports before a tour counts: the
    // car offers a few, from the next connection on.
    vseltest::OfferOnlyPids(*m_streams[0], vseltest::kTourCarPids);
    ASSERT_EQ(OLUserVehicleSelDisconnectVehicle(), 0);
    ASSERT_TRUE(vseltest::WaitUntil([&] { return ConnectState(v) != 3; }));
    for (int day = 0; day < kDays; ++day) {
        const int64_t dayBegin = kFirstDay + day * 86400LL;
        {
            SysTestClockSetTime(dayBegin + 9 * 3600);
            m_wall.SetRate(kDriveRate);
            ASSERT_EQ(OLUserVehicleSelConnectVehicle(), 0);
            ASSERT_TRUE(vseltest::WaitUntil([&] { return ConnectState(v) == 3; }));
        }
        DriveTour(v, dayBegin);
    }
    std::vector<std::pair<int, int>> tours;
    ASSERT_TRUE(vseltest::WaitUntil([&] {
        tours = Tours(vehicle);
        return tours.size() == kDays;
    }, 60)) << tours.size();

    host = std::make_unique<ui::TestHost>();
    auto rootPage = std::make_shared<ui::ViewController>();
    auto nav = std::make_shared<ui::NavigationController>(rootPage);
    host->setRoot(nav);
    host->render();
    auto report = ui::Scenes::shared().instantiateAs<KSDRReportViewController>("mgr_dr", "KSDRReportViewController");
    ASSERT_TRUE(report);
    report->setBeginDate(static_cast<double>(kFirstDay) + 3600);
    report->setEndDate(static_cast<double>(kFirstDay + (kDays - 1) * 86400LL));
    nav->pushViewController(report, false);
    ASSERT_TRUE(Until([&] { return report->waitView && report->waitView->hidden(); }));
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.front().title;

    auto dist = report->distController();
    ASSERT_TRUE(dist);
    ASSERT_EQ(dist->tableView->numberOfRows(0), kDays + 1);
    long long total = 0;
    for (int day = 0; day < kDays; ++day) {
        auto cell = dist->cellForRow(*dist->tableView, {0, day + 1});
        const double dayBegin = static_cast<double>(kFirstDay + day * 86400LL);
        EXPECT_EQ(KSReportTablePage::labelText(*cell, 100), KSReportCalendar::formatDate(dayBegin, "MM-dd"));
        ASSERT_GE(tours[static_cast<size_t>(day)].first, dayBegin);
        ASSERT_LT(tours[static_cast<size_t>(day)].first, dayBegin + 86400);
        const int metres = tours[static_cast<size_t>(day)].second;
        EXPECT_GT(metres, 0);
        EXPECT_EQ(KSReportTablePage::labelText(*cell, 101), KSReportCalendar::kilometres(metres)) << day;
        total += metres;
    }
    auto stat = dist->cellForRow(*dist->tableView, {0, 0});
    EXPECT_EQ(KSReportTablePage::labelText(*stat, 101), KSReportCalendar::kilometres(total));

    // The graph: one column per day, each with its day's sample.
    auto graph = std::dynamic_pointer_cast<KSDRReportItemContinusSamplesView>(stat->viewWithTag(100));
    ASSERT_TRUE(graph);
    ui::RecordingCanvas canvas;
    graph->draw(canvas);
    EXPECT_EQ(graph->xScaleFactCnt, kDays);
    for (int day = 0; day < kDays; ++day) {
        auto s = graph->findSample(static_cast<double>(kFirstDay + day * 86400LL));
        ASSERT_TRUE(s) << day;
        EXPECT_EQ(s->driveDistance, tours[static_cast<size_t>(day)].second) << day;
    }
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(report->myNaviBarView->subviews().at(0));
    ASSERT_TRUE(bar);
    ASSERT_TRUE(uitap::Tap(*host, *bar->leftBtn())) << "the back button cannot be reached by a finger";
    EXPECT_EQ(nav->topViewController(), rootPage);
}
