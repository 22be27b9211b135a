// The tour screens on the running facade with the demo back end: the
// simulated car drives one tour, which the tour list finds (its ends without
// a position show as without address), and the detail downloads and opens
// it with its description, the speed graph and the map.
//
// The tour is recorded from the car as its link delivers the values, so the
// threads run at their real pace; while the car drives, the settable clock
// runs ten times faster than the real one.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>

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
#include "tests/client/facade/FacadeCarKit.h"
#include "tests/client/facade/ScopedTimeZone.h"
#include "ui/records/KSDRTourDetailMapViewController.h"
#include "ui/records/KSDRTourDetailViewController.h"
#include "ui/records/KSDRToursSearchViewController.h"
#include "ui/records/KSTourScenes.h"
#include "ui/records/KSTourServices.h"
#include "tests/WaitKit.h"

namespace {

// The cruise figure is 3000 times the acceleration's, and the test ends the tour by disconnecting
// the car, not by letting this script run out.
const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 2000, 60},
    {adapter_sim::SIM_PHASE_CRUISE, 6000000, 60},
};
// Counted on the settable clock: at kDriveRate the 20 seconds pass in about two real ones.
constexpr int kTourSeconds = 20;
constexpr int kDriveRate = 10;
constexpr int64_t kDay = 1772409600;  // 2026-03-02 00:00 UTC

class TourDemo : public facadetest::FacadeCarTest {
protected:
    void SetUp() override {
        FacadeCarTest::SetUp();
        m_wall.Start();
        // Nine in the morning of kDay, so the tour falls well inside the single day that the list
        // searches later.
        SysTestClockSetTime(kDay + 9 * 3600);
        // With no texts set, labels show the bare keys, which the address checks in the test rely
        // on.
        ui::Strings::shared().clear();
        KSTourScenes::registerAll();
        KSTourServices::shared() = KSTourServices::facade();
    }
    void TearDown() override {
        // The screens go before the facade they talk to, and the clock driver stops before the
        // settable clock it moves is removed.
        KSDRTourDetailMapViewController::destory();
        host.reset();
        FacadeCarTest::TearDown();
        m_wall.Stop();
        SysTestClockRemove();
    }
    // Registers an account, waits for the login notice, then adds a vehicle and selects it. The &&
    // chains stop at the first failure, so nothing waits for a login after a refused registration,
    // and vehicle.uuid, which is not set here, is read only once addVehicle has succeeded.
    bool RegisterWithVehicle() {
        struct Watcher : IOLIOSGobalDelegate {
            int logins = 0;
            void onUserLoginedOnline(bool, const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) override { ++logins; }
        };
        auto watcher = std::make_shared<Watcher>();
        auto global = DEZUVGlobalMgr::getInstance();
        global->addListener(watcher);
        DEZUVUserSecondaryInfo info;
        info.nickName = "trip_driver";
        const bool in = global->registerAccount("trip_driver", "secret_1", &info) &&
                        PumpUntil([&] { return watcher->logins > 0; }) && global->isLogined();
        // Removed before the result is looked at, so the watcher is unregistered on failure as
        // well.
        global->removeListener(watcher.get());
        if (!in) return false;
        DEZUVVehicleInfo vehicle;
        vehicle.baseInfo = std::make_shared<DEZUVVehicleBaseInfo>();
        vehicle.baseInfo->gasPrice = 7.5f;
        return global->userMgr()->addVehicle(&vehicle) && global->userMgr()->selCurVehicle(vehicle.uuid);
    }
    // Returns -1 when the query fails, so a wait for "not 3" also ends on a failed query; the test
    // takes 3 as connected.
    static int ConnectState(const _taguuid_t& v) {
        int status = -1;
        return OLUserVehicleSelGetVehicleConnectStatus(&v, &status, nullptr) == 0 ? status : -1;
    }
    // Pumps both the UI host and the facade's loop at each poll, because the awaited state needs
    // both to move on. Usable only once the test has created host, which is null during the drive.
    kvtest::Outcome Until(const std::function<bool()>& done, double seconds = kvtest::kWaitSeconds) {
        return kvtest::PollUntil("the screens' awaited state", done, [&] { host->pump(); m_loop.pump(); }, seconds);
    }

    // Keeps local midnight equal to kDay, which is a UTC midnight. Declared before the other
    // members, it is destroyed after them.
    facadetest::ScopedTimeZone m_utc{"UTC"};
    vseltest::CClockDriver m_wall;
    std::unique_ptr<ui::TestHost> host;
};

}  // namespace

TEST_F(TourDemo, ADriveListsAndOpensWithItsDescriptionGraphAndMap) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RegisterWithVehicle());
    const _DEZUVUuid_t vehicle = ConnectCar(kDrive, 2);
    const _taguuid_t v = DEZUVUuidToRecord(vehicle);
    vseltest::OfferOnlyPids(*m_streams[0], vseltest::kTourCarPids);
    ASSERT_EQ(OLUserVehicleSelDisconnectVehicle(), 0);
    // Without this wait the check for state 3 below could be met by the old connection, before the
    // new one is up.
    ASSERT_TRUE(vseltest::WaitUntil([&] { return ConnectState(v) != 3; }));
    m_wall.SetRate(kDriveRate);
    ASSERT_EQ(OLUserVehicleSelConnectVehicle(), 0);
    ASSERT_TRUE(vseltest::WaitUntil([&] { return ConnectState(v) == 3; }));
    ASSERT_TRUE(vseltest::WaitUntil([&] {
        tagOLDRTourSummary_t cur{};
        // The zeroed struct and any begin time before kDay are turned away, so the elapsed time is
        // measured only from a tour begun under the set clock.
        if (OLDRGetCurTourInfo(&v, &cur) != 0 || cur.beginTime < kDay) return false;
        return static_cast<int>(SysGetTime()) - cur.beginTime >= kTourSeconds;
    }));
    m_wall.SetRate(1);
    // Ends the tour, so that it can be kept and then found by the list.
    ASSERT_EQ(OLUserVehicleSelDisconnectVehicle(), 0);
    ASSERT_TRUE(vseltest::WaitUntil([&] { return ConnectState(v) != 3; }));

    host = std::make_unique<ui::TestHost>();
    auto rootPage = std::make_shared<ui::ViewController>();
    auto nav = std::make_shared<ui::NavigationController>(rootPage);
    host->setRoot(nav);
    host->render();
    // The tour reaches the list once the logic has kept it.
    std::shared_ptr<KSDRToursSearchViewController> list;
    ASSERT_TRUE(Until([&] {
        if (list) {
            // Two rows mean the tour has arrived: the tour sits in row 1, below the day's own row.
            // A list still loading is left alone; one that finished without the tour is closed and
            // a new search is opened on the next poll.
            if (list->numberOfRows(*list->myTabelView, 0) == 2) return true;
            if (list->myTabelView->headerState() == ui::PullToRefreshTable::State::Loading) return false;
            list->goBack();
            host->advance(1);
        }
        // Drops alerts raised by earlier searches that came too soon, so the check after the loop
        // judges the last search alone.
        host->recorder().alerts.clear();
        list = ui::Scenes::shared().instantiateAs<KSDRToursSearchViewController>("mgr_dr", "KSDRToursSearchViewController");
        list->setBeginDate(static_cast<double>(kDay));
        list->setEndDate(static_cast<double>(kDay));
        nav->pushViewController(list, false);
        host->advance(0.5);
        return false;
    }, 60));
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.front().title;
    const auto& tour = *list->tableDayCells.at(0)->tours.at(0);
    EXPECT_GT(tour.driveTime + tour.idlingTime, 0);
    // Every end is looked up or known to be without a position.
    ASSERT_TRUE(Until([&] {
        const auto& poi = *list->poiAddresses.at(0);
        return poi.beginProced && poi.endProced;
    }));
    auto cell = list->cellForRow(*list->myTabelView, {0, 1});
    ASSERT_TRUE(cell);
    auto text = [](ui::View& v, int tag) {
        auto l = std::dynamic_pointer_cast<ui::Label>(v.viewWithTag(tag));
        return l ? l->text() : std::string();
    };
    // A label still showing this key is one whose address lookup has not been answered in the
    // cell.
    EXPECT_NE(text(*cell, 200), "KSDRAddressSearching");
    EXPECT_NE(text(*cell, 201), "KSDRAddressSearching");

    list->didSelectRow(*list->myTabelView, {0, 1});
    host->advance(0.5);
    auto detail = std::dynamic_pointer_cast<KSDRTourDetailViewController>(nav->topViewController());
    ASSERT_TRUE(detail);
    // A hidden wait view shows that the waiting is over but not that it went well, hence the alert
    // check that follows.
    ASSERT_TRUE(Until([&] { return detail->waitView->hidden(); }));
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.front().title;
    EXPECT_FALSE(detail->descController->totalTimeLabel->text().empty());
    EXPECT_NE(detail->descController->driveDistLabel->text(), "");
    ASSERT_TRUE(detail->statController->curSelItem);
    ASSERT_TRUE(detail->statController->samples);
    EXPECT_GT(detail->statController->numberOfRows(*detail->statController->sampleTableView, 0), 0);
    // The canvas records drawing operations instead of pixels; the test asks only that the graph
    // draws something, not what it looks like.
    ui::RecordingCanvas canvas;
    detail->statController->statView->draw(canvas);
    EXPECT_FALSE(canvas.ops().empty());
    ASSERT_TRUE(detail->mapController->bkPolyline);
    host->render();
    // Screens close in the reverse order of opening, each given a second to finish leaving before
    // the next one goes.
    detail->goBack();
    host->advance(1);
    list->goBack();
    host->advance(1);
}
