// The side pages on the running facade (demo back end): the settings page
// against the account's stored switches, and the adapter-log page with the
// current vehicle connected to the simulated adapter, its log mailed as a
// ZIP into the outbox. The link is real: these tests wait on it, bounded by
// a guard.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "client/facade/DEZUVUserMgr.h"
#include "core/link/CLinkDataLog.h"
#include "platform/mail/CMailComposeViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "tests/client/facade/FacadeCarKit.h"
#include "tests/platform/mail/ZipReader.h"
#include "ui/shell/KSOtherDataChunnelLogViewController.h"
#include "ui/shell/KSOtherScenes.h"
#include "ui/shell/KSOtherServices.h"
#include "ui/shell/KSOtherSettingController.h"
#include "ui/shell/StaticTools.h"
#include "tests/WaitKit.h"

namespace fs = std::filesystem;

namespace {

// The drive played by the simulated adapter, an acceleration and then a cruise. ConnectCar is
// given this table with a literal 2, its number of segments, so a segment added here needs that 2
// raised too.
const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 2000, 50},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 50},
};

// Runs the side pages over the started facade instead of a fake. A test calls Start() first, then
// OpenHost(), then Push() for each page; m_dir and m_loop come from the base fixture.
class OtherPagesDemo : public facadetest::FacadeCarTest {
protected:
    void SetUp() override
    {
        // The base goes first because the folders below are made under its m_dir.
        FacadeCarTest::SetUp();
        ui::Strings::shared().clear();
        KSOtherScenes::registerAll();
        // The services table is shared by the whole process, so the facade's set is put in
        // explicitly, whatever an earlier test left there.
        KSOtherServices::shared() = KSOtherServices::facade();
        m_savedDocDir = StaticTools::appDocDir();
        StaticTools::setAppDocDir(m_dir + "/docs");
        fs::create_directories(m_dir + "/docs");
    }
    void TearDown() override
    {
        // nav is still null when a test stopped before OpenHost(). Pages, stack and host are let
        // go in that order, and before the base fixture's TearDown, so that no page outlives the
        // facade it calls.
        if (nav) nav->popToRootViewController(false);
        nav.reset();
        host.reset();
        StaticTools::setAppDocDir(m_savedDocDir);
        FacadeCarTest::TearDown();
        LinkDataLogEnable(0, nullptr);  // the link data log is process-wide
    }
    // Kept out of SetUp so that a test can start the facade before there is a screen.
    void OpenHost()
    {
        host = std::make_unique<ui::TestHost>();
        nav = std::make_shared<ui::NavigationController>(rootPage);
        host->setRoot(nav);
        host->render();
    }
    // Makes the page from the "other" scene and pushes it without animation; the pump lets the
    // work queued by the push run before the caller touches the page.
    template <class T>
    std::shared_ptr<T> Push(const char* id)
    {
        auto vc = ui::Scenes::shared().instantiateAs<T>("other", id);
        EXPECT_TRUE(vc);
        nav->pushViewController(vc, false);
        host->pump();
        return vc;
    }
    // Waits for a state that needs both loops: each poll pumps the host for the screens and m_loop
    // for the facade. Waiting on one alone could starve the other until the time runs out.
    kvtest::Outcome Until(const std::function<bool()>& done, double seconds = kvtest::kWaitSeconds)
    {
        return kvtest::PollUntil("the screens' awaited state", done, [&] { host->pump(); m_loop.pump(); }, seconds);
    }
    // The link data log's files saved so far: "<32 hex digits>_<time>.txt".
    size_t LinkLogFiles() const
    {
        // Walks the folder while the log may still be writing to it. The error_code forms keep a
        // file system error from throwing: the walk ends there and the count so far is returned.
        size_t n = 0;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(m_dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            // 32 digits, the underscore and ".txt" make 37 characters, so a name must be longer to
            // have any time in it: "_5.txt" after the digits gives 38 and counts. The length test
            // also guards name[32]. The first character outside the set must be the one at 32, so
            // lower-case digits are not counted.
            if (name.size() > 37 && name[32] == '_' && it->path().extension() == ".txt" &&
                name.find_first_not_of("0123456789ABCDEF") == 32)
                ++n;
        }
        return n;
    }

    std::unique_ptr<ui::TestHost> host;
    std::shared_ptr<ui::ViewController> rootPage = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> nav;
    std::string m_savedDocDir;
};

}  // namespace

TEST_F(OtherPagesDemo, SettingsShowUnwrittenSwitchesOnAndStoreWhatTheUserLeft)
{
    ASSERT_TRUE(Start());
    OpenHost();
    auto global = DEZUVGlobalMgr::getInstance();
    auto page = Push<KSOtherSettingController>("KSOtherSettingController");
    auto t = page->myTableController.lock();
    ASSERT_TRUE(t);
    for (auto* sw : {&t->screenLongLightSwitch, &t->sheckChangeSkinSwitch, &t->warnVoiceTishiSwitch,
                     &t->warnContentTishiSwitch, &t->deviceConnectedSucTishiSwitch})
        EXPECT_TRUE((*sw)->isOn());
    // Set beforehand so that the check after goBack proves a change made by the page and not the
    // value the host began with.
    host->app().setIdleTimerDisabled(true);
    // No ValueChanged is sent from here, unlike for the log's switch in the next test; the checks
    // below rest on what is stored when the page is left.
    t->screenLongLightSwitch->setOn(false);
    t->warnContentTishiSwitch->setOn(false);
    page->goBack();
    host->pump();
    EXPECT_FALSE(global->isScreenLongLight());
    EXPECT_FALSE(global->isWarnTishiContentSpeak());
    EXPECT_TRUE(global->isShakeChangeSkin());
    EXPECT_FALSE(host->app().idleTimerDisabled());

    // A second page instance has to get its switches from the store, so it shows whether the
    // values outlived the first page.
    auto again = Push<KSOtherSettingController>("KSOtherSettingController");
    auto t2 = again->myTableController.lock();
    EXPECT_FALSE(t2->screenLongLightSwitch->isOn());
    EXPECT_FALSE(t2->warnContentTishiSwitch->isOn());
    EXPECT_TRUE(t2->deviceConnectedSucTishiSwitch->isOn());
}

TEST_F(OtherPagesDemo, ADriveWithTheLogOnIsMailedAsAZipOfTheTwoMarkedFiles)
{
    ASSERT_TRUE(Start());
    OpenHost();
    auto log = Push<KSOtherDataChunnelLogViewController>("KSOtherDataChunnelLogViewController");
    // setOn sets the switch and sendActions runs what a user's turn would run. The log has to be
    // on before ConnectCar, or the drive's first bytes would go unrecorded.
    log->logEnableSwitch->setOn(true);
    log->logEnableSwitch->sendActions(ui::ControlEvent::ValueChanged);
    ASSERT_TRUE(DEZUVGlobalMgr::getInstance()->dataChunnelLogIsEnabled());

    // A drive, its log saved in pieces along the way.
    ConnectCar(kDrive, 2);
    // Connecting may already have saved files, so the pieces are counted from here: with one file
    // saved, the loop waits for two, three and four.
    const size_t saved = LinkLogFiles();
    for (size_t piece = 1; piece <= 3; ++piece) {
        // A flush saves a file only once bytes have passed over the link.
        ASSERT_TRUE(Until([&] {
            LinkDataLogFlush();
            return LinkLogFiles() >= saved + piece;
        })) << "piece " << piece << " of the drive's link data log";
    }
    auto user = DEZUVGlobalMgr::getInstance()->userMgr();
    ASSERT_TRUE(user->disconnectVehicle());
    // An accepted disconnect is only a request; the log is loaded once the facade says the vehicle
    // is gone.
    ASSERT_TRUE(Until([&] { return !user->isConnectVehicle(); }));

    log->onLoadRecordBtnClicked();
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    std::vector<int> fileRows;
    // The table mixes run headings with files in one sequence of rows. getGroupIdx splits a row
    // into group and file, and a negative file index means the row is no file.
    for (int r = 0; r < log->numberOfRows(*log->myTableView, 0); ++r) {
        int g = 0, f = 0;
        ASSERT_TRUE(log->getGroupIdx(&g, &f, r));
        if (f >= 0) fileRows.push_back(r);
    }
    ASSERT_GE(fileRows.size(), 2u);
    std::set<std::string> marked;
    for (int i = 0; i < 2; ++i) {
        log->didSelectRow(*log->myTableView, {0, fileRows[static_cast<size_t>(i)]});
        int g = 0, f = 0;
        log->getGroupIdx(&g, &f, fileRows[static_cast<size_t>(i)]);
        const auto& rec = log->recordGroups[static_cast<size_t>(g)][static_cast<size_t>(f)].record;
        const DEZUVText path = DEZUVGlobalMgr::getInstance()->dataChunnelLogGetRecordFilePathByRecord(&rec);
        ASSERT_TRUE(path);
        // A set, so that its size of two proves that two different files were marked.
        marked.insert(fs::path(*path).filename().string());
    }
    ASSERT_EQ(marked.size(), 2u);

    fs::create_directories(KSOtherDataChunnelLogViewController::outboxFolder());
    log->seledAction(KSOtherDataChunnelLogViewController::kMenuSendRecord);
    host->pump();
    // The cast is null when the action ended in an alert instead of the composer, and the message
    // then gives that alert's title.
    auto composer = std::dynamic_pointer_cast<CMailComposeViewController>(nav->topViewController());
    ASSERT_TRUE(composer) << (host->recorder().alerts.empty() ? "" : host->recorder().alerts.back().title);
    ASSERT_EQ(composer->message().attachments.size(), 1u);
    const std::string zipCopy = m_dir + "/attached.zip";
    // The temporary stream is closed at the end of this statement, so the whole archive is on disk
    // before ReadZip opens it.
    std::ofstream(zipCopy, std::ios::binary) << composer->message().attachments[0].data;
    std::set<std::string> names;
    for (const auto& [name, data] : ReadZip(zipCopy)) {
        names.insert(name);
        EXPECT_FALSE(data.empty()) << name;
    }
    // Equal sets mean that no marked file is missing from the archive and no other one slipped in.
    EXPECT_EQ(names, marked);
    composer->send();
    host->pump();
    // Sending must also take the composer off the stack and bring the same log page back.
    EXPECT_EQ(nav->topViewController(), log);
    ASSERT_FALSE(composer->sentPath().empty());
    EXPECT_EQ(fs::path(composer->sentPath()).parent_path(), fs::path(KSOtherDataChunnelLogViewController::outboxFolder()));
    log->goBack();
}
