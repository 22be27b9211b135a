// What the drive records keep over a relaunch, on the running facade with the
// demo back end and the simulated car:
// - totals whose stored cost went out of range (as a negative fuel price
//   left them) come back with the stored tours' figures and their "Since";
// - a tour running when the app is killed (SIGKILL: nothing saved on the
//   way out) is listed after the next start with what it had driven.
//
// The killed run is a child process of the test: it drives until the tour
// has counted for a while, tells the test over a pipe and waits to be killed.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "client/facade/DEZUVDriveRecordMgr.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVSearchDelegate.h"
#include "client/facade/DEZUVTourSample.h"
#include "client/facade/DEZUVUserMgr.h"
#include "online/accounts/OLDRApi.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "RecordsDemoFixture.h"
#include "systemlib/system/systemapi.h"
#include "ui/records/KSMgrDRAddInfoViewController.h"
#include "ui/records/KSMgrDRController.h"
#include "ui/records/KSRecordsTabScenes.h"
#include "ui/records/KSReportScenes.h"
#include "ui/records/KSReportServices.h"

namespace fs = std::filesystem;

namespace {

struct Found : DEZUVSearchDelegate {
    std::vector<int> results;
    void onFinished(int result) override { results.push_back(result); }
};

class RecordsKeptDemo : public RecordsDemoFixture {
protected:
    void SetUp() override {
        // The settable clock is started by each test: the killed run starts
        // it in its own process.
        FacadeCarTest::SetUp();
        ui::Strings::shared().clear();
        KSReportScenes::registerAll();
        KSRecordsTabScenes::registerAll();
        KSReportServices::shared() = KSReportServices::facade();
    }
    void TearDown() override {
        nav.reset();
        host.reset();
        RecordsDemoFixture::TearDown();
    }

    // Drives until the running tour counts `seconds` (its own count, kept on
    // the settable clock).
    bool DriveFor(const _taguuid_t& v, int seconds) {
        m_wall.SetRate(kDriveRate);
        const bool driven = PumpUntil([&] {
            tagOLDRTourSummary_t cur{};
            if (OLDRGetCurTourInfo(&v, &cur) != 0 || cur.beginTime == 0) return false;
            return cur.driveTime + cur.idlingTime >= seconds;
        }, 180);
        m_wall.SetRate(1);
        return driven;
    }
    // The logic stopped and started again on the same work folder, with the
    // account signed in again and its vehicle's figures open.
    bool Relaunch(const _DEZUVUuid_t& vehicle) {
        if (!DEZUVGlobalMgr::getInstance()->globalUninit()) return false;
        return Launch(vehicle);
    }
    bool Launch(const _DEZUVUuid_t& vehicle) {
        if (!Start()) return false;
        DEZUVDriveRecordCurInfo add;
        return PumpUntil([&] {
            return DEZUVGlobalMgr::getInstance()->isLogined() &&
                   DEZUVGlobalMgr::getInstance()->driveRecordMgr()->getAddTourInfo(&add, vehicle);
        }, 120);
    }
    // The vehicle's tours as the trip list finds them.
    std::vector<std::shared_ptr<DEZUVTourSample>> Tours(const _DEZUVUuid_t& vehicle) {
        auto dr = DEZUVGlobalMgr::getInstance()->driveRecordMgr();
        std::vector<std::shared_ptr<DEZUVTourSample>> out;
        Found found;
        if (!dr->beginSearchToursByVehicleId(vehicle, 0.0, 2000000000.0, 20, &found)) return out;
        if (PumpUntil([&] { return !found.results.empty(); }, 60)) {
            const int n = dr->getSearchToursCntByVehicleId(vehicle);
            for (int i = 0; i < n; ++i)
                if (auto t = dr->getSearchToursByVehicleId(vehicle, i)) out.push_back(t);
        }
        dr->endSearchToursByVehicleId(vehicle);
        return out;
    }
    // Every totals file of the account's vehicles under the work folder.
    std::vector<std::string> TotalsFiles() {
        std::vector<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(m_work)) {
            if (e.path().filename() == "mgr.db" &&
                (e.path().parent_path().filename() == "drive_record" || e.path().parent_path().filename() == "fuel"))
                files.push_back(e.path().string());
        }
        return files;
    }

    std::unique_ptr<ui::TestHost> host;
    std::shared_ptr<ui::NavigationController> nav;
};

}  // namespace

TEST_F(RecordsKeptDemo, TotalsWhoseCostWentOutOfRangeComeBackWithTheStoredToursAndTheirSince) {
    m_wall.Start();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RegisterWithVehicle("kept_totals"));
    const _DEZUVUuid_t vehicle = ConnectCar(kDrive, 2);
    const _taguuid_t v = DEZUVUuidToRecord(vehicle);
    ASSERT_TRUE(DriveFor(v, kTourSeconds)) << "no tour ran";
    ASSERT_EQ(OLUserVehicleSelDisconnectVehicle(), 0);
    ASSERT_TRUE(PumpUntil([&] { return ConnectState(v) != 3; }));
    auto dr = [] { return DEZUVGlobalMgr::getInstance()->driveRecordMgr(); };
    DEZUVDriveRecordCurInfo before;
    ASSERT_TRUE(PumpUntil([&] {
        return dr()->getAddTourInfo(&before, vehicle) && before.driveDistance > 0 &&
               before.driveFuelSpend + before.idlingFuelSpend > 0;
    }));
    ASSERT_TRUE(before.beginTime.has_value());

    // The stored cost goes out of range while the app is away.
    ASSERT_TRUE(DEZUVGlobalMgr::getInstance()->globalUninit());
    const std::vector<std::string> files = TotalsFiles();
    ASSERT_FALSE(files.empty());
    for (const std::string& path : files) {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(16 + 28);
        const float minus = -7.57f;
        f.write(reinterpret_cast<const char*>(&minus), 4);
        f.close();
        ASSERT_EQ(SysSafeFileCommit(path.c_str()), 1) << path;
    }
    ASSERT_TRUE(Launch(vehicle)) << "the relaunched app never opened the vehicle's figures";

    // The stored tours' sum, once the trip list has the finished tour.
    std::vector<std::shared_ptr<DEZUVTourSample>> tours;
    ASSERT_TRUE(PumpUntil([&] {
        tours = Tours(vehicle);
        return !tours.empty();
    }, 120)) << "the finished tour is not listed";
    long long distance = 0;
    double cost = 0;
    for (const auto& t : tours) {
        distance += t->driveDistance;
        cost += (static_cast<double>(t->driveFuel) + t->idlingFuel) * t->fuelPrice;
    }
    DEZUVDriveRecordCurInfo after;
    ASSERT_TRUE(dr()->getAddTourInfo(&after, vehicle));
    EXPECT_EQ(after.driveDistance, distance);
    EXPECT_EQ(after.driveDistance, before.driveDistance);
    EXPECT_NEAR(after.driveFuelSpend + after.idlingFuelSpend, cost, 0.01 + cost * 0.001);
    EXPECT_GE(after.driveFuelSpend, 0.0f);
    ASSERT_TRUE(after.beginTime.has_value());
    EXPECT_EQ(*after.beginTime, *before.beginTime) << "the totals keep their Since";

    // The totals page of the vehicle shows them.
    ASSERT_TRUE(DEZUVGlobalMgr::getInstance()->userMgr()->selCurVehicle(vehicle));
    host = std::make_unique<ui::TestHost>();
    nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    host->setRoot(nav);
    host->render();
    auto tab = ui::Scenes::shared().instantiateAs<KSMgrDRController>("Main", "KSMgrDRController");
    ASSERT_TRUE(tab);
    nav->pushViewController(tab, false);
    host->advance(0.5);
    auto page = tab->pageAs<KSMgrDRAddInfoViewController>(1);
    ASSERT_TRUE(page);
    page->fillData();
    EXPECT_EQ(page->distLabel->text(), KSMgrDRAddInfoViewController::distance(distance));
}

TEST_F(RecordsKeptDemo, ATourRunningAtAKillIsListedAfterTheNextStart) {
    struct Said {
        _DEZUVUuid_t vehicle;
        int beginTime;
    } said{};
    int pipeFd[2];
    ASSERT_EQ(pipe(pipeFd), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The app's run: drives 30 s, well inside the 300 s between writes,
        // says which vehicle and tour, then waits for the kill.
        close(pipeFd[0]);
        m_wall.Start();
        bool ok = Start() && RegisterWithVehicle("killed_trip");
        if (ok) {
            said.vehicle = ConnectCar(kDrive, 2);
            const _taguuid_t v = DEZUVUuidToRecord(said.vehicle);
            ok = DriveFor(v, 30);
            tagOLDRTourSummary_t cur{};
            ok = ok && OLDRGetCurTourInfo(&v, &cur) == 0;
            said.beginTime = cur.beginTime;
        }
        if (!ok || write(pipeFd[1], &said, sizeof(said)) != static_cast<ssize_t>(sizeof(said))) _exit(2);
        for (;;) pause();
    }
    close(pipeFd[1]);
    pollfd p{pipeFd[0], POLLIN, 0};
    const bool told = poll(&p, 1, 240000) == 1 && read(pipeFd[0], &said, sizeof(said)) == static_cast<ssize_t>(sizeof(said));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFd[0]);
    ASSERT_TRUE(told) << "the app's run never drove its tour (exit " << status << ")";
    ASSERT_TRUE(WIFSIGNALED(status)) << "killed, not ended";

    m_wall.Start();
    ASSERT_TRUE(Launch(said.vehicle)) << "the next start never opened the vehicle's figures";
    std::vector<std::shared_ptr<DEZUVTourSample>> tours;
    // Listed once the logic has it (the cloud's list after its upload).
    ASSERT_TRUE(PumpUntil([&] {
        tours = Tours(said.vehicle);
        return !tours.empty();
    }, 120)) << "the killed tour is not listed";
    ASSERT_EQ(tours.size(), 1u);
    const auto& t = *tours[0];
    ASSERT_TRUE(t.beginTime.has_value());
    EXPECT_EQ(static_cast<int>(*t.beginTime), said.beginTime);
    ASSERT_TRUE(t.endTime.has_value());
    EXPECT_GE(*t.endTime - *t.beginTime, 10) << "the tour as it counted";
    EXPECT_GT(t.driveTime + t.idlingTime, 0);
    EXPECT_GT(t.driveDistance, 0);
}
