/*
 * Drives the screen that lists an adapter's tours against an exchange kept in memory. FakeFiles
 * puts its lambdas into the shared KSDeviceFileServices, and an accepted begin hands it the
 * screen's delegate. A test then plays the adapter: it changes the file states in the fake first,
 * calls the delegate second and renders before it looks at a cell. The fake goes in before a
 * screen is made, and the services saved by the fixture are put back after the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVDeviceTourRecordIdx.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "ui/records/KSDeviceFileServices.h"
#include "ui/records/KSOtherDeviceTourSyncViewController.h"
#include "tests/client/facade/ScopedTimeZone.h"
#include "tests/ui/LabelFitKit.h"
#include "ui/shell/KSMsgConntentView.h"

namespace {

// The adapter's files as a fake file exchange keeps them.
struct FakeFiles {
    struct File {
        int id;
        std::string name;
        // The tests tie the codes to the row's text: 0 shows no status, 1 queued for copying, 2
        // copying, 3 copied, 4 queued for deletion, 5 deleting. ratio is a percentage, so 40 gives
        // a progress of 0.4.
        int state = 0, ratio = 0;
    };
    std::vector<File> files;
    // Switches that make a step refuse: begin, the list request, both file requests together, and
    // reading by index. With readOk off, fileById and status still answer.
    bool beginOk = true, statOk = true, requestOk = true, readOk = true;
    // Not owned. It is set by an accepted begin and cleared by end, so null means that no exchange
    // is open.
    DEZUVDeviceFileOptDelegate* delegate = nullptr;
    int ends = 0;
    // One inner list of ids for each accepted request, in the order they came; a refused request
    // adds nothing.
    std::vector<std::vector<int>> synced, deleted;

    // The pointer goes into files, so it holds until that vector is changed or replaced. An
    // unknown id gives null.
    File* byId(int id) {
        for (auto& f : files)
            if (f.id == id) return &f;
        return nullptr;
    }
    static void fill(const File& f, DEZUVDeviceTourRecordIdx* out) {
        out->recordId = f.id;
        out->fileName = f.name;
        // Trips start one minute apart and differ in length by a second: id 1 begins at 1700000060
        // and lasts 61 s, id 2 begins at 1700000120 and lasts 62 s.
        out->beginTime = 1700000000.0 + f.id * 60;
        out->gujiSpendSecond = 60 + f.id;
    }
    // The lambdas keep this pointer and read the members at each call. The fake therefore has to
    // stay where it is while installed, and a test may change files or switches after installing.
    void install() {
        auto& s = KSDeviceFileServices::shared();
        s.begin = [this](DEZUVDeviceFileOptDelegate* d) {
            // A refused begin leaves delegate as it was, so a test can tell from null that nobody
            // was registered.
            if (beginOk) delegate = d;
            return beginOk;
        };
        // Answers just whether the request was taken. The list itself comes when a test calls
        // onFileStatRecved, which leaves time to look at the waiting screen.
        s.recvStat = [this] { return statOk; };
        s.end = [this] {
            ++ends;
            delegate = nullptr;
        };
        s.count = [this] { return static_cast<int>(files.size()); };
        s.fileAtIdx = [this](DEZUVDeviceTourRecordIdx* out, int i) {
            // Cleared before the checks, so a failed read does not leave the values of an earlier
            // record in out.
            out->clear();
            if (!readOk || i < 0 || i >= static_cast<int>(files.size())) return false;
            fill(files[static_cast<size_t>(i)], out);
            return true;
        };
        s.fileById = [this](DEZUVDeviceTourRecordIdx* out, int id) {
            out->clear();
            auto* f = byId(id);
            if (f) fill(*f, out);
            return f != nullptr;
        };
        s.status = [this](int* st, int* ratio, int id) {
            auto* f = byId(id);
            // For an unknown id the two outputs keep whatever the caller had in them.
            if (!f) return false;
            *st = f->state;
            *ratio = f->ratio;
            return true;
        };
        s.allFinished = [this] {
            // A file queued for deletion (4) counts as unfinished, while an empty list counts as
            // finished, since all_of is true for no elements.
            return std::all_of(files.begin(), files.end(), [](auto& f) { return f.state == 3; });
        };
        // A local of install, so the two request lambdas below capture it by copy; a reference
        // would outlive it.
        auto ids = [](const KSDeviceFileServices::Files& fs) {
            std::vector<int> out;
            for (auto& f : fs) out.push_back(f->recordId);
            return out;
        };
        s.syncFiles = [this, ids](const KSDeviceFileServices::Files& fs) {
            // Refused before anything is recorded or changed, so the same request can be repeated
            // once requestOk is set again.
            if (!requestOk) return false;
            synced.push_back(ids(fs));
            // Moves the files to the queued state at once, as the next render is expected to show.
            // The ids must belong to files, because the result of byId is used directly.
            for (int id : synced.back()) byId(id)->state = 1;
            return true;
        };
        s.delFiles = [this, ids](const KSDeviceFileServices::Files& fs) {
            if (!requestOk) return false;
            deleted.push_back(ids(fs));
            // The file stays in the list in state 4; a test sets the later states itself.
            for (int id : deleted.back()) byId(id)->state = 4;
            return true;
        };
    }
};

struct DeviceTourSync : ::testing::Test {
    ui::TestHost host;
    FakeFiles fake;
    // Copied while the fixture is constructed, before SetUp installs the fake, so it holds the
    // services as they were.
    KSDeviceFileServices saved = KSDeviceFileServices::shared();
    std::shared_ptr<ui::ViewController> rootPage = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> nav = std::make_shared<ui::NavigationController>(rootPage);
    std::shared_ptr<KSOtherDeviceTourSyncViewController> screen;

    void SetUp() override {
        // With no texts set, a lookup shows its key, which is why the tests compare labels and
        // alerts with key names.
        ui::Strings::shared().clear();
        KSOtherDeviceTourSyncViewController::registerScene();
        fake.files = {{1, "a.tour"}, {2, "b.tour"}, {3, "c.tour"}};
        fake.install();
        host.setRoot(nav);
        host.render();
    }
    void TearDown() override { KSDeviceFileServices::shared() = saved; }
    void open() {
        screen = ui::Scenes::shared().instantiateAs<KSOtherDeviceTourSyncViewController>(
            "other", "KSOtherDeviceTourSyncViewController");
        // A failed ASSERT leaves this helper alone; the calling test goes on after it.
        ASSERT_TRUE(screen);
        nav->pushViewController(screen, false);
        host.advance(0.1);
    }
    // Needs an accepted begin, as it calls through delegate. A result of 0 means that the list can
    // be read.
    void listArrives() {
        fake.delegate->onFileStatRecved(0);
        host.render();
    }
    // The recorder collects titles over the whole test, so answered alerts stay in this list until
    // a test clears it.
    std::vector<std::string> alerts() {
        std::vector<std::string> out;
        for (auto& a : host.recorder().alerts) out.push_back(a.title);
        return out;
    }
    std::shared_ptr<ui::TableViewCell> cell(int row) { return screen->myTableView->cellForRow({0, row}); }
    // Tags in a cell: 100 the start, 101 the status, 102 the progress bar, 103 the duration. Null
    // stands for a missing cell, a missing tag or a view of another type.
    template <class T>
    std::shared_ptr<T> part(int row, int tag) {
        auto c = cell(row);
        return c ? std::dynamic_pointer_cast<T>(c->viewWithTag(tag)) : nullptr;
    }
    // A tap on the bar's back button, left in the bar under the status bar.
    void tapBack() {
        host.tap({29, 42});
        host.advance(1);
    }
    // Calls the table's selection handler directly, without a tap on the screen. A second call for
    // the same row takes the choice back.
    void choose(int row) { screen->didSelectRow(*screen->myTableView, {0, row}); }
    // Looks at the direct subviews of the screen's view, in their order, so the newest notice is
    // expected at the back.
    std::vector<std::string> notices() {
        std::vector<std::string> out;
        for (auto& v : screen->view()->subviews())
            if (auto m = std::dynamic_pointer_cast<KSMsgConntentView>(v)) out.push_back(m->text());
        return out;
    }
};

}  // namespace

TEST_F(DeviceTourSync, TheListArrivesAfterTheWait) {
    open();
    EXPECT_FALSE(screen->waitView->hidden());
    EXPECT_TRUE(screen->optView->hidden());
    ASSERT_NE(fake.delegate, nullptr);
    listArrives();
    EXPECT_TRUE(screen->waitView->hidden());
    EXPECT_FALSE(screen->optView->hidden());
    ASSERT_EQ(screen->myTableView->numberOfRows(0), 3);
    EXPECT_TRUE(screen->emptyNote->hidden());
    EXPECT_EQ(part<ui::Label>(0, 100)->text(), KSOtherDeviceTourSyncViewController::dateText(1700000060.0));
    EXPECT_EQ(part<ui::Label>(0, 103)->text(), "1Minite1Second");
    // State 0 has neither a status text nor a bar.
    EXPECT_TRUE(part<ui::Label>(0, 101)->hidden());
    EXPECT_TRUE(part<ui::ProgressView>(0, 102)->hidden());
    // A non-zero answer: no list.
    fake.delegate->onFileStatRecved(4);
    EXPECT_EQ(alerts(), std::vector<std::string>{"KSVehicleSyncFileNo"});
}

// The adapter's trips show their start to the second (two begun within one
// minute stay apart), whole beside the row's state.
TEST_F(DeviceTourSync, ATripsStartShowsItsSecondsWhole) {
    // The expected texts are UTC times (1700000060 reads 22:14:20), so the zone is set before the
    // cells are filled.
    facadetest::ScopedTimeZone utc("UTC");
    open();
    listArrives();
    auto start = part<ui::Label>(0, 100);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->text(), "2023-11-14 22:14:20");
    EXPECT_EQ(part<ui::Label>(1, 100)->text(), "2023-11-14 22:15:20");
    EXPECT_EQ(labelfit::ReadsWhole(*start), "");
    EXPECT_LE(start->frame().maxX(), part<ui::Label>(0, 101)->frame().x()) << "the start runs under the state";
}

TEST_F(DeviceTourSync, AnAdapterWithoutTripsSaysSo) {
    fake.files.clear();
    open();
    EXPECT_TRUE(screen->emptyNote->hidden()) << "not while it waits";
    listArrives();
    // An empty list with result 0 is a valid answer: it gets the note in the screen and no alert.
    EXPECT_TRUE(alerts().empty());
    EXPECT_FALSE(screen->emptyNote->hidden());
    EXPECT_EQ(screen->emptyNote->text(), "KSVehicleSyncFileEmpty");
}

TEST_F(DeviceTourSync, AnExchangeThatCannotStartEndsTheWaitAndBackAnswersATap) {
    // Pass 0 refuses begin, pass 1 accepts begin and refuses the list request. The number of
    // expected ends is therefore the pass number: nothing to end in the first, one exchange in the
    // second.
    for (int which = 0; which < 2; ++which) {
        fake.beginOk = which != 0;
        fake.statOk = which == 0;
        fake.ends = 0;
        open();
        EXPECT_EQ(alerts(), std::vector<std::string>{"DEZUV_Ret_failed"}) << which;
        EXPECT_TRUE(screen->waitView->hidden()) << which;
        EXPECT_EQ(fake.ends, which) << "a refused list request ends the exchange at once";
        // Answers alerts until none is left, so that the back button can be tapped. The recorder
        // keeps the titles and is cleared separately for the next pass.
        while (host.answerAlert(0)) {
        }
        host.recorder().alerts.clear();
        tapBack();
        EXPECT_EQ(nav->topViewController(), rootPage) << which;
    }
}

TEST_F(DeviceTourSync, TheBackButtonAnswersATapWhileTheListIsAwaited) {
    open();
    ASSERT_FALSE(screen->waitView->hidden());
    tapBack();
    EXPECT_EQ(nav->topViewController(), rootPage);
    // The fixture still holds the screen here, so this end comes from going back and not from the
    // screen's destruction.
    EXPECT_EQ(fake.ends, 1);
}

TEST_F(DeviceTourSync, ALostConnectionBeforeTheListEndsTheWait) {
    open();
    ASSERT_FALSE(screen->waitView->hidden());
    fake.delegate->onVehicleNotConnected();
    EXPECT_EQ(alerts(), std::vector<std::string>{"KSVehicleDeviceDisconnectedNoSyncFile"});
    EXPECT_TRUE(screen->waitView->hidden());
    while (host.answerAlert(0)) {
    }
    tapBack();
    EXPECT_EQ(nav->topViewController(), rootPage);
    EXPECT_EQ(fake.ends, 1);
}

// The facade keeps the screen as the exchange's delegate without holding
// it: a screen that goes without back (the stack returns to its root) ends
// the exchange it began, once; one whose exchange never began ends nothing.
TEST_F(DeviceTourSync, AScreenGoneWithoutBackEndsItsExchange) {
    for (bool began : {true, false}) {
        SCOPED_TRACE(began ? "began" : "refused");
        fake.beginOk = began;
        fake.ends = 0;
        open();
        std::weak_ptr<KSOtherDeviceTourSyncViewController> gone = screen;
        if (began) listArrives();
        // The fixture's own reference has to go first; otherwise the pop below would leave the
        // screen alive and no end could be expected.
        screen.reset();
        nav->popToRootViewController(false);
        host.advance(0.1);
        // Shows that the screen is really destroyed before the ends are counted.
        ASSERT_TRUE(gone.expired());
        ASSERT_EQ(fake.delegate, nullptr);
        EXPECT_EQ(fake.ends, began ? 1 : 0);
        host.recorder().alerts.clear();
    }
}

TEST_F(DeviceTourSync, Durations) {
    // Minutes are not turned into hours: 3725 s is 62 * 60 + 5. Division rounds towards zero, so
    // -61 gives -1 and -1, and a minute count of 0 is left out, as for -59.
    const std::pair<int, const char*> cases[] = {{0, "0Second"}, {59, "59Second"}, {60, "1Minite0Second"},
                                                 {-59, "-59Second"}, {-61, "-1Minite-1Second"}, {3725, "62Minite5Second"}};
    for (auto [s, text] : cases) EXPECT_EQ(KSOtherDeviceTourSyncViewController::getGujiTime(s), text) << s;
}

TEST_F(DeviceTourSync, ChoosingCopyingAndTheFinishNotice) {
    open();
    listArrives();
    // With nothing chosen the buttons do nothing.
    screen->onSyncFileBtnClick();
    screen->onDelFileBtnClick();
    EXPECT_TRUE(fake.synced.empty() && fake.deleted.empty());
    // A row chosen twice is chosen no more.
    choose(2);
    EXPECT_EQ(cell(2)->accessory(), ui::CellAccessory::Checkmark);
    choose(2);
    EXPECT_EQ(cell(2)->accessory(), ui::CellAccessory::None);
    EXPECT_TRUE(screen->selFileIdxInfos->empty());
    choose(0);
    choose(1);
    // A refused request keeps the choice.
    fake.requestOk = false;
    screen->onSyncFileBtnClick();
    EXPECT_EQ(alerts(), std::vector<std::string>{"DEZUV_Ret_failed"});
    // The kept choice is what the second click sends, without the rows being chosen again.
    EXPECT_EQ(screen->selFileIdxInfos->size(), 2u);
    fake.requestOk = true;
    screen->onSyncFileBtnClick();
    // Rows 0 and 1 hold ids 1 and 2, and both go out in one request.
    ASSERT_EQ(fake.synced, (std::vector<std::vector<int>>{{1, 2}}));
    EXPECT_TRUE(screen->selFileIdxInfos->empty());
    host.render();
    EXPECT_EQ(cell(0)->accessory(), ui::CellAccessory::None);
    EXPECT_EQ(part<ui::Label>(0, 101)->text(), "KSVehicleSyncFileStatusSyncPrepare");
    // The first copies.
    fake.files[0].state = 2;
    fake.files[0].ratio = 40;
    fake.delegate->onSyncFile(1, 40);
    host.render();
    EXPECT_EQ(part<ui::Label>(0, 101)->text(), "KSVehicleSyncFileStatusSyncing");
    EXPECT_FALSE(part<ui::ProgressView>(0, 102)->hidden());
    EXPECT_DOUBLE_EQ(part<ui::ProgressView>(0, 102)->progress(), 0.4);
    fake.files[0].state = 3;
    fake.files[2].state = 3;  // the third was copied before
    fake.delegate->onSyncFileFinished(1, 0);
    host.render();
    EXPECT_EQ(part<ui::Label>(0, 101)->text(), "KSVehicleSyncFileStatusSyncFinish");
    EXPECT_TRUE(part<ui::ProgressView>(0, 102)->hidden());
    // The states are now 3, 1 and 3: the second file is still queued, so the notice has to wait
    // for it.
    EXPECT_TRUE(notices().empty()) << "not after each file";
    fake.files[1].state = 3;
    fake.delegate->onSyncFileFinished(2, 0);
    EXPECT_EQ(notices(), std::vector<std::string>{"KSVehicleSyncFileAllFinished"});
}

TEST_F(DeviceTourSync, FailuresNameTheFileAndAnUnknownStateShowsNothingPending) {
    ui::Strings::shared().set("KSVehicleSyncFileErrorFormat", "Not copied: %@");
    ui::Strings::shared().set("KSVehicleDelSyncFileErrorFormat", "Not deleted: %@");
    open();
    listArrives();
    choose(1);
    screen->onDelFileBtnClick();
    ASSERT_EQ(fake.deleted, (std::vector<std::vector<int>>{{2}}));
    host.render();
    EXPECT_EQ(part<ui::Label>(1, 101)->text(), "KSVehicleSyncFileStatusDelPrepare");
    fake.files[1].state = 5;
    fake.delegate->onSyncFileDeling(2);
    host.render();
    EXPECT_EQ(part<ui::Label>(1, 101)->text(), "KSVehicleSyncFileStatusDeling");
    fake.delegate->onSyncFileDeled(2, -1);
    EXPECT_EQ(notices(), std::vector<std::string>{"Not deleted: b.tour"});
    // The third file was never chosen; the notice finds its name by the id in the callback.
    fake.delegate->onSyncFileFinished(3, -1);
    EXPECT_EQ(notices().back(), "Not copied: c.tour");
    // A state this screen does not know: the reused cell keeps no status.
    fake.files[1].state = 9;
    screen->myTableView->reloadData();
    host.render();
    EXPECT_TRUE(part<ui::Label>(1, 101)->hidden());
    EXPECT_TRUE(part<ui::ProgressView>(1, 102)->hidden());
    // A file that cannot be read shows an empty row.
    fake.readOk = false;
    // The count is still three, so the row stays in the table and just its reading fails.
    screen->myTableView->reloadData();
    host.render();
    EXPECT_EQ(part<ui::Label>(0, 100)->text(), "");
    EXPECT_TRUE(part<ui::Label>(0, 101)->hidden());
}

TEST_F(DeviceTourSync, ALostConnectionLocksTheButtons) {
    open();
    listArrives();
    // A row is chosen because the buttons do nothing without one, and the lock could not be told
    // from that.
    choose(0);
    fake.delegate->onVehicleNotConnected();
    EXPECT_EQ(alerts(), std::vector<std::string>{"KSVehicleDeviceDisconnectedNoSyncFile"});
    screen->onSyncFileBtnClick();
    screen->onDelFileBtnClick();
    // One alert from the lost connection and one from each of the two clicks.
    EXPECT_EQ(alerts().size(), 3u);
    EXPECT_EQ(alerts().back(), "KSVehicleDeviceDisconnectedNoSyncFile");
    EXPECT_TRUE(fake.synced.empty() && fake.deleted.empty());
    // Back ends the exchange.
    screen->goBack();
    EXPECT_EQ(fake.ends, 1);
    // Leaving drops the list of chosen files altogether: null after going back, as against empty
    // when nothing is chosen.
    EXPECT_FALSE(screen->selFileIdxInfos);
}

TEST_F(DeviceTourSync, PictureWhileCopying) {
    const std::pair<const char*, const char*> texts[] = {
        {"KSOtherDeviceTourSyncViewController_title", "Adapter tours"},
        {"KSVehicleSyncFileBtnSync", "Copy"},
        {"KSVehicleSyncFileBtnDel", "Delete"},
        {"KSVehicleSyncFileStatusSyncPrepare", "Queued"},
        {"KSVehicleSyncFileStatusSyncing", "Copying"},
        {"Second", " s"},
        {"Minite", " min "},
    };
    for (auto [key, text] : texts) ui::Strings::shared().set(key, text);
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the new TZ. This comes before the screen opens, as the picture
    // contains start times in local time.
    tzset();
    open();
    listArrives();
    choose(2);
    // The picture holds three different rows: the first copying at 60 percent, the second queued,
    // the third chosen and not yet requested.
    fake.files[0].state = 2;
    fake.files[0].ratio = 60;
    fake.files[1].state = 1;
    fake.delegate->onSyncFile(1, 60);
    host.advance(1);
    std::string why;
    EXPECT_TRUE(host.matchesReference("device_tour_files_copying", &why)) << why;
    ui::Strings::shared().clear();
}
