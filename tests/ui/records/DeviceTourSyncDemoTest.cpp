// The adapter screens on the running facade (demo back end) with the current
// vehicle connected to the simulated adapter: the software page shows the
// version the core reads, and the adapter's own tours are copied through the
// tour-file screen and become tours of the vehicle. The link is real: these
// tests wait on it, bounded by a guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "client/facade/DEZUVDriveRecordMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "core/link/driver/Obd2Lib.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "tests/client/facade/FacadeCarKit.h"
#include "tests/ui/ScreenDemoKit.h"
#include "ui/account/KSAccountScenes.h"
#include "ui/account/KSAccountServices.h"
#include "ui/account/KSVehicleDeviceSoftwareInfo.h"
#include "ui/account/KSVehicleEditController.h"
#include "ui/account/KSVehicleServices.h"
#include "ui/records/KSDeviceFileServices.h"
#include "ui/records/KSOtherDeviceTourSyncViewController.h"
#include "ui/shell/KSMsgConntentView.h"

namespace {

// Both tests pass this script along with a 2, the number of its segments, so a segment added here
// needs that argument changed in both calls.
const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 2000, 50},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 50},
};

// Collects the search's callback. The tests look only at whether a result has arrived, not at its
// value.
struct Tours : DEZUVSearchDelegate {
    std::vector<int> results;
    void onFinished(int result) override { results.push_back(result); }
};

class AdapterScreensDemo : public uidemo::ScreenDemoTest<facadetest::FacadeCarTest> {
protected:
    // Clearing the strings makes texts show as their keys, which the copy test compares against.
    // The three shared service tables are assigned after the base set-up, replacing whatever they
    // held before with the facade's own.
    void SetUp() override {
        FacadeCarTest::SetUp();
        ui::Strings::shared().clear();
        KSAccountScenes::registerAll();
        KSOtherDeviceTourSyncViewController::registerScene();
        KSAccountServices::shared() = KSAccountServices::facade();
        KSVehicleServices::shared() = KSVehicleServices::facade();
        KSDeviceFileServices::shared() = KSDeviceFileServices::facade();
    }
    // The pushed screens leave the stack before the base class tears down what they work on. The
    // check on nav covers a test that stops before OpenEditor, for instance when Start fails.
    void TearDown() override {
        if (nav) nav->popToRootViewController(false);
        ScreenDemoTest::TearDown();
    }
    // ShowHost has to come first, since nav and host are used right after it. The vehicle is set
    // before the push so that the editor already knows it when its view loads.
    std::shared_ptr<KSVehicleEditController> OpenEditor(const _DEZUVUuid_t& vehicle) {
        ShowHost();
        auto editor = ui::Scenes::shared().instantiateAs<KSVehicleEditController>("mgr_vehicle", "KSVehicleEditController");
        editor->vehicleUuid = vehicle;
        nav->pushViewController(editor, false);
        host->render();
        return editor;
    }
};

}  // namespace

// The expected version is asked of the user manager while the car is connected, so no version text
// is fixed here. If the page does not open, the failure message carries the title of the last
// alert.
TEST_F(AdapterScreensDemo, TheSoftwarePageShowsTheVersionTheCoreReads) {
    ASSERT_TRUE(Start());
    const _DEZUVUuid_t vehicle = ConnectCar(kDrive, 2);
    auto editor = OpenEditor(vehicle);
    editor->contentController()->didSelectRow(KSVehicleEditTableController::kRowDeviceVersion);
    host->advance(1);
    auto page = std::dynamic_pointer_cast<KSVehicleDeviceSoftwareInfo>(top());
    ASSERT_TRUE(page) << (host->recorder().alerts.empty() ? "" : host->recorder().alerts.back().title);
    DEZUVVehicleInfo info;
    ASSERT_TRUE(DEZUVGlobalMgr::getInstance()->userMgr()->getVehicle(&info, vehicle));
    const DEZUVText version = DEZUVGlobalMgr::getInstance()->userMgr()->deviceGetVersion(info.deviceInfo.get());
    ASSERT_TRUE(version.has_value());
    EXPECT_FALSE(version->empty());
    EXPECT_EQ(page->versionLabel->text(), *version);
    // With the version shown, the page must be at rest: no update offered, no check or wait
    // running.
    EXPECT_TRUE(page->updateBtn->hidden());
    EXPECT_TRUE(page->checkIndicator->hidden());
    EXPECT_TRUE(page->waitView->hidden());
}

TEST_F(AdapterScreensDemo, TwoOfTheAdaptersToursAreCopiedAndBecomeToursOfTheVehicle) {
    ASSERT_TRUE(Start());
    const _DEZUVUuid_t vehicle = ConnectCar(kDrive, 2);
    const _taguuid_t v = DEZUVUuidToRecord(vehicle);
    char vid[9] = {};
    Obd2UuidToBase62(&v, vid);
    std::set<std::string> names;
    {
        // The lock keeps the adapter's state steady while both tours are added. It is released at
        // the end of this block, before the screens start asking the adapter for its files.
        std::lock_guard<std::recursive_mutex> lock(m_streams[0]->Lock());
        names.insert(m_streams[0]->Adapter().AddRecordedTour(vid, 240));
        names.insert(m_streams[0]->Adapter().AddRecordedTour(vid, 180));
    }
    auto editor = OpenEditor(vehicle);
    auto dr = DEZUVGlobalMgr::getInstance()->driveRecordMgr();
    // Runs one whole search: begin, wait for the callback, read the count, end. The search is
    // ended before the local delegate goes out of scope. A timeout gives -1. The checks are EXPECT
    // because ASSERT cannot be used in a lambda that returns a value.
    auto tourCount = [&] {
        Tours tours;
        EXPECT_TRUE(dr->beginSearchToursByVehicleId(vehicle, 0.0, 2000000000.0, 20, &tours));
        EXPECT_TRUE(Until([&] { return !tours.results.empty(); }, 60));
        const int n = tours.results.empty() ? -1 : dr->getSearchToursCntByVehicleId(vehicle);
        dr->endSearchToursByVehicleId(vehicle);
        return n;
    };
    const int toursBefore = tourCount();
    editor->contentController()->didSelectRow(KSVehicleEditTableController::kRowDeviceTourFiles);
    host->advance(0.5);
    auto screen = std::dynamic_pointer_cast<KSOtherDeviceTourSyncViewController>(top());
    ASSERT_TRUE(screen) << (host->recorder().alerts.empty() ? "" : host->recorder().alerts.back().title);
    // The file list arrives over the link, so the rows can be read only once the wait view has
    // gone.
    ASSERT_TRUE(Until([&] { return screen->waitView->hidden(); }, 60));
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    host->render();
    auto& table = *screen->myTableView;
    // Gives null when the row has no cell or the tag is not a label, so callers must check it.
    auto label = [&](int row, int tag) {
        auto cell = table.cellForRow({0, row});
        return cell ? std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(tag)) : nullptr;
    };
    // Choose the two tours recorded here.
    std::vector<int> rows;
    // A table row doubles as the index into the file list. Matching by name leaves any other file
    // on the adapter unselected.
    for (int row = 0; row < table.numberOfRows(0); ++row) {
        DEZUVDeviceTourRecordIdx f;
        ASSERT_TRUE(KSDeviceFileServices::shared().fileAtIdx(&f, row));
        if (names.count(f.fileName.value_or(""))) {
            rows.push_back(row);
            screen->didSelectRow(table, {0, row});
        }
    }
    // Two equal names would collapse into one in the set; this count guards the later sum as well.
    ASSERT_EQ(rows.size(), 2u);
    screen->onSyncFileBtnClick();
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    // Watch the rows until the notice of the whole copy.
    std::set<std::string> seen;
    bool sawProgress = false;
    // Looks only at the direct subviews of the screen's view, and matches the notice by its key.
    auto notice = [&] {
        for (auto& sub : screen->view()->subviews())
            if (auto m = std::dynamic_pointer_cast<KSMsgConntentView>(sub))
                if (m->text() == "KSVehicleSyncFileAllFinished") return true;
        return false;
    };
    bool noticeEarly = false;
    // Each pass renders, then counts finished rows before looking for the notice. With one row
    // finished and the notice up, finished is 1 and noticeEarly is set; a row without a visible
    // status counts as unfinished too.
    ASSERT_TRUE(Until([&] {
        host->render();
        int finished = 0;
        for (int row : rows) {
            auto status = label(row, 101);
            if (!status || status->hidden()) continue;
            seen.insert(status->text());
            if (status->text() == "KSVehicleSyncFileStatusSyncFinish") ++finished;
            auto cell = table.cellForRow({0, row});
            auto progress = std::dynamic_pointer_cast<ui::ProgressView>(cell->viewWithTag(102));
            if (progress && !progress->hidden()) sawProgress = true;
        }
        const bool shown = notice();
        if (shown && finished < 2) noticeEarly = true;
        return shown;
    }, 120));
    EXPECT_FALSE(noticeEarly) << "the notice comes only after the last file";
    // States are sampled between passes, so a short one can be missed; either of the two is
    // enough.
    EXPECT_TRUE(seen.count("KSVehicleSyncFileStatusSyncPrepare") || seen.count("KSVehicleSyncFileStatusSyncing"));
    EXPECT_TRUE(seen.count("KSVehicleSyncFileStatusSyncFinish"));
    // A progress bar is demanded only if the syncing state was caught.
    EXPECT_TRUE(sawProgress || seen.count("KSVehicleSyncFileStatusSyncing") == 0);
    screen->goBack();
    host->advance(0.5);

    // Both are tours of the vehicle now.
    ASSERT_GE(toursBefore, 0);
    // From 0 tours the second count must be 2. A timed-out first search would give -1 and an
    // expected 1, which is why toursBefore is checked first.
    EXPECT_EQ(tourCount(), toursBefore + 2);
}
