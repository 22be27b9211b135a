// The application delegate: the work folder's version (kept in the defaults
// and in a marker inside the folder), the start-up order on the facade's
// seam, and the life-cycle states.
#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/CUserDefaults.h"
#include "platform/ui/TestHost.h"
#include "tests/ui/shell/FakeAppServices.h"
#include "ui/shell/AppDelegate.h"
#include "ui/shell/StaticTools.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory for each instance, removed with everything in it when the instance goes out of
// scope.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/kv_appdelegate_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() {
        // The overload with an error code does not report failures by throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Creates the missing parent folders and replaces earlier content. The stream is a temporary, so
// the file is closed before the function returns and the next reader sees the whole text.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

// A file that cannot be opened reads as an empty string, so a missing marker fails a comparison
// with "2\n" instead of ending the test.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A work folder holding an account's unsynchronised tour, and what the
// defaults and the marker say before the start.
struct VersionCase {
    const char* name;
    std::optional<int> defaults;  // the defaults' "KestrovaneCurVersion"
    const char* marker;           // the marker's text; nullptr: none
    // Both the expected answer of prepareWorkFolder and whether the tour is gone afterwards.
    bool removed;
};

class WorkFolderVersion : public ::testing::TestWithParam<VersionCase> {};

// Lays out the folder, fills the two version stores as the case says, then checks the answer, the
// tour's fate and what both stores hold. For StoredOne, the defaults say 1 and there is no marker:
// the answer is true and tour.db is gone. For StoredThree the folder stays, yet both stores are
// expected to hold 2 afterwards.
TEST_P(WorkFolderVersion, RemovesTheFolderOnlyWhenNoStoreNamesALaterLayout) {
    const VersionCase& c = GetParam();
    TempDir tmp;
    const fs::path work = tmp.path / "Kestrovane";
    const fs::path tour = work / "core" / "acct" / "tour.db";
    writeFile(tour, "unsynchronised tour");
    const std::string defaults = AppDelegate::defaultsFile(work.string());
    // Without a value nothing is written, so the defaults file does not exist when the folder is
    // prepared. The inner scope ends this object before prepareWorkFolder reads the file.
    if (c.defaults) {
        CUserDefaults d(defaults);
        d.setInteger(*c.defaults, AppDelegate::kVersionKey);
        ASSERT_EQ(d.synchronize(), 0);
    }
    if (c.marker) writeFile(work / AppDelegate::kVersionMarker, c.marker);

    EXPECT_EQ(AppDelegate::prepareWorkFolder(work.string(), defaults), c.removed);
    EXPECT_EQ(fs::exists(tour), !c.removed);
    // Both stores say 2 afterwards, and the next start keeps the folder.
    EXPECT_EQ(CUserDefaults(defaults).integerForKey(AppDelegate::kVersionKey), AppDelegate::kCurVersion);
    EXPECT_EQ(readFile(work / AppDelegate::kVersionMarker), "2\n");
    // In the cases that removed the folder the tour no longer exists, so it is written again; the
    // second start then has something to lose in every case.
    writeFile(tour, "tour of the next run");
    EXPECT_FALSE(AppDelegate::prepareWorkFolder(work.string(), defaults));
    EXPECT_TRUE(fs::exists(tour));
}

// One store naming 2 or more is enough to keep the folder. A missing store, a 1 and a marker that
// is not a number all fail to protect it.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkFolderVersion,
    ::testing::Values(VersionCase{"FirstLaunch", std::nullopt, nullptr, true},
                      VersionCase{"StoredOne", 1, nullptr, true},
                      VersionCase{"StoredOneMarkedOne", 1, "1\n", true},
                      VersionCase{"StoredTwo", 2, "2\n", false},
                      VersionCase{"StoredThree", 3, nullptr, false},
                      // The defaults file went missing; the folder's own marker keeps it.
                      VersionCase{"LostDefaultsMarkedTwo", std::nullopt, "2\n", false},
                      VersionCase{"LostDefaultsMarkedOne", std::nullopt, "1\n", true},
                      VersionCase{"LostDefaultsGarbledMarker", std::nullopt, "two", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Differs from the lost-defaults cases in that the file is there but cannot be read as defaults.
// The marker alone has to keep the folder.
TEST(WorkFolderVersionFile, ADamagedDefaultsFileWithAMarkedFolderKeepsTheFolder) {
    TempDir tmp;
    const fs::path work = tmp.path / "Kestrovane";
    writeFile(work / "core" / "keep.db", "data");
    writeFile(work / CUserDefaults::kFileName, "not a set of defaults");
    writeFile(work / AppDelegate::kVersionMarker, "2\n");
    EXPECT_FALSE(AppDelegate::prepareWorkFolder(work.string(), AppDelegate::defaultsFile(work.string())));
    EXPECT_TRUE(fs::exists(work / "core" / "keep.db"));
}

// The delegate talks to state through the functions from state.services(), which hold a pointer to
// it. Tests therefore reset state by assigning to it in place and then build a new delegate.
// Members are destroyed in reverse order, so the fixture lets go of its delegate before the state
// goes.
class Delegate : public ::testing::Test {
protected:
    void SetUp() override {
        StaticTools::setAppDocDir(tmp.path.string());
        delegate = std::make_shared<AppDelegate>(state.services());
        // Points the delegate into the temporary directory before any start-up, so that preparing
        // the folder cannot remove a real one.
        delegate->work = (tmp.path / "Kestrovane").string();
    }
    // Start-up installs standard defaults whose file lies under tmp. They are process-wide, so
    // they are dropped here before the directory disappears.
    void TearDown() override { CUserDefaults::setStandard(nullptr); }

    TempDir tmp;
    FakeAppState state;
    std::shared_ptr<AppDelegate> delegate;
};

// The answer of didFinishLaunching follows globalInit, but the steps after it must run either way.
// The loop checks this with nobody logged in and a vehicle connected; the last part repeats the
// start with a user logged in, where the vehicle stays connected.
TEST_F(Delegate, StartUpPreparesTheFolderStartsTheLogicAndRunsTheLaterStepsWhateverItAnswers) {
    for (bool inited : {true, false}) {
        SCOPED_TRACE(inited);
        state = FakeAppState();
        state.inited = inited;
        state.logined = false;
        state.connected = true;
        state.screenLongLight = true;
        delegate = std::make_shared<AppDelegate>(state.services());
        delegate->work = (tmp.path / "Kestrovane").string();
        EXPECT_EQ(delegate->didFinishLaunching(), inited);
        // The facade's settings share the defaults that hold the version.
        EXPECT_EQ(CUserDefaults::standard()->path(), AppDelegate::defaultsFile(delegate->work));
        EXPECT_EQ(CUserDefaults::standard()->integerForKey(AppDelegate::kVersionKey), 2);
        EXPECT_EQ(state.count("disconnectVehicle"), 1) << "nobody logged in keeps no vehicle connected";
        // Comparing with an optional tells a value of false from a timer setting that was never
        // made, which would be nullopt.
        EXPECT_EQ(state.idleDisabled, std::optional<bool>(true));
        EXPECT_EQ(state.listeners, 1);
    }
    state = FakeAppState();
    state.logined = true;
    state.connected = true;
    delegate = std::make_shared<AppDelegate>(state.services());
    delegate->work = (tmp.path / "Kestrovane").string();
    delegate->didFinishLaunching();
    EXPECT_EQ(state.count("disconnectVehicle"), 0);
    // The fresh state leaves screenLongLight at false, so start-up has to hand on false
    // explicitly.
    EXPECT_EQ(state.idleDisabled, std::optional<bool>(false));
}

// The whole call list is compared, so a beginBackgroundTask between the two entries would fail the
// test. Status goes from 0 to 1 on resigning and back to 0.
TEST_F(Delegate, ResigningAndBecomingActiveAgainBeginsNoBackgroundTask) {
    delegate->applicationWillResignActive();
    EXPECT_EQ(delegate->status(), 1);
    delegate->applicationDidBecomeActive();
    EXPECT_EQ(state.calls, (std::vector<std::string>{"enterBGRun", "enterFGRun"}));
    EXPECT_EQ(delegate->status(), 0);
    EXPECT_EQ(delegate->bgTask(), AppDelegate::kBackgroundTaskInvalid);
}

// An answer of false and no answer at all are treated alike. Resigning goes straight through the
// background run to status 2, and the later background and pause events add no call and no spoken
// notice.
TEST_F(Delegate, WithoutMultitaskingTheLogicPausesAtOnce) {
    for (std::optional<bool> answer : {std::optional<bool>(false), std::optional<bool>()}) {
        state = FakeAppState();
        state.multitasking = answer;
        delegate = std::make_shared<AppDelegate>(state.services());
        delegate->applicationWillResignActive();
        EXPECT_EQ(delegate->status(), 2);
        delegate->applicationDidEnterBackground();
        delegate->onEnterPause();
        EXPECT_EQ(state.calls, (std::vector<std::string>{"enterBGRun", "enterBGPause"}));
        EXPECT_TRUE(state.spoken.empty());
    }
}

// Entering the background opens one task, and onEnterPause closes it and moves status from 1 to 2.
// After that the pause is spent: repeating it, or having it arrive once the application is active
// again, leaves enterBGPause at one call.
TEST_F(Delegate, TheBackgroundRunHoldsATaskUntilTheLogicPauses) {
    state.connectStatus = 3;
    delegate->applicationWillResignActive();
    delegate->applicationDidEnterBackground();
    EXPECT_EQ(delegate->status(), 1);
    EXPECT_EQ(state.openTasks.size(), 1u);
    EXPECT_EQ(delegate->bgTask(), state.openTasks[0]);
    delegate->onEnterPause();
    EXPECT_EQ(delegate->status(), 2);
    EXPECT_TRUE(state.openTasks.empty());
    EXPECT_EQ(delegate->bgTask(), AppDelegate::kBackgroundTaskInvalid);
    EXPECT_EQ(state.count("enterBGPause"), 1);
    // A second pause and the foreground's pause change nothing.
    delegate->onEnterPause();
    delegate->applicationWillEnterForeground();
    delegate->applicationDidBecomeActive();
    delegate->onEnterPause();
    EXPECT_EQ(state.count("enterBGPause"), 1);
    EXPECT_EQ(delegate->status(), 0);
}

// Entering the foreground already gives the task back, but status stays 1 until the application
// becomes active. The two events are separate steps and must not be merged.
TEST_F(Delegate, ReturningBeforeThePauseEndsTheTask) {
    delegate->applicationWillResignActive();
    delegate->applicationDidEnterBackground();
    delegate->applicationWillEnterForeground();
    EXPECT_TRUE(state.openTasks.empty());
    EXPECT_EQ(delegate->status(), 1);
    delegate->applicationDidBecomeActive();
    EXPECT_EQ(delegate->status(), 0);
}

// The notice needs a connection status other than 0 and the setting switched on. The background
// event is sent twice to show that the second one stays silent, and isSpeakBKRun is false
// afterwards even in the cases where nothing was spoken.
TEST_F(Delegate, TheBackgroundNoticeIsSpokenAtMostOncePerResignAndOnlyWhileConnected) {
    struct Case {
        int status;
        bool setting;
        size_t spoken;
    };
    for (const Case c : {Case{0, true, 0}, Case{3, false, 0}, Case{3, true, 1}, Case{1, true, 1}}) {
        SCOPED_TRACE(c.status);
        state = FakeAppState();
        state.connectStatus = c.status;
        state.speakConnected = c.setting;
        delegate = std::make_shared<AppDelegate>(state.services());
        delegate->applicationWillResignActive();
        delegate->applicationDidEnterBackground();
        delegate->applicationDidEnterBackground();
        EXPECT_EQ(state.spoken.size(), c.spoken);
        EXPECT_FALSE(delegate->isSpeakBKRun());
    }
    // A new resign owes the notice again.
    delegate->applicationDidBecomeActive();
    delegate->applicationWillResignActive();
    delegate->applicationDidEnterBackground();
    EXPECT_EQ(state.spoken.size(), 2u);
    EXPECT_EQ(state.spoken.back(), StaticTools::getUILocalString("KSEnterBackGroundRunMode"));
}

// From the foreground the waiting globalUninit is used, from either background state the one that
// does not wait. Terminating twice must still shut down once.
TEST_F(Delegate, TerminationFromTheBackgroundIsBoundedAndReleasesBothMapPages) {
    struct Case {
        int resigns;  // 0 foreground, 1 background run, 2 paused
        const char* uninit;
    };
    for (const Case c : {Case{0, "globalUninit"}, Case{1, "globalUninitNoWait"}, Case{2, "globalUninitNoWait"}}) {
        SCOPED_TRACE(c.uninit);
        state = FakeAppState();
        delegate = std::make_shared<AppDelegate>(state.services());
        int released = 0;
        delegate->terminationReleases = {[&] { ++released; }, [&] { ++released; }};
        if (c.resigns >= 1) {
            delegate->applicationWillResignActive();
            delegate->applicationDidEnterBackground();
        }
        if (c.resigns == 2) delegate->onEnterPause();
        EXPECT_EQ(delegate->status(), c.resigns);
        delegate->applicationWillTerminate();
        delegate->applicationWillTerminate();
        EXPECT_EQ(state.count(c.uninit), 1);
        // The sum shows that the other variant was not called as well.
        EXPECT_EQ(state.count("globalUninit") + state.count("globalUninitNoWait"), 1);
        // Two release functions, each run once although termination was announced twice.
        EXPECT_EQ(released, 2);
    }
}

// Here the events come from the host application instead of direct calls. Only the two background
// task functions are the platform's, so that the host knows about the task and its state depends
// on it; everything else is still answered by state.
TEST_F(Delegate, ThePlatformsLifeCycleDrivesTheStates) {
    ui::TestHost host;
    KSAppServices services = state.services();
    const KSAppServices platform = KSAppServices::facade();
    services.beginBackgroundTask = platform.beginBackgroundTask;
    services.endBackgroundTask = platform.endBackgroundTask;
    delegate = std::make_shared<AppDelegate>(services);
    delegate->attach(host.app());
    host.app().enterBackground();
    EXPECT_EQ(delegate->status(), 1);
    EXPECT_EQ(host.app().state(), ui::AppState::BackgroundRun) << "the task keeps the application running";
    // Ending the task is what lets the host move from BackgroundRun to BackgroundPaused.
    delegate->onEnterPause();
    EXPECT_EQ(host.app().state(), ui::AppState::BackgroundPaused);
    host.app().enterForeground();
    EXPECT_EQ(delegate->status(), 0);
    host.app().terminate();
    EXPECT_EQ(state.count("globalUninit"), 1);
}

TEST(SkipBackupAttribute, MarksAnExistingFolderAndReportsAMissingOne) {
    TempDir tmp;
    EXPECT_FALSE(AppDelegate::addSkipBackupAttributeToItemAtURL((tmp.path / "missing").string()));
    // The path is given with a trailing slash, while the attribute is read back below without one:
    // the mark must land on the folder itself. A false answer here is taken to mean that the file
    // system lacks user attributes, and the test is skipped.
    if (!AppDelegate::addSkipBackupAttributeToItemAtURL(tmp.path.string() + "/"))
        GTEST_SKIP() << "this file system keeps no user attributes";
    char value = 0;
    // getxattr returns the number of bytes read, so 1 means that the attribute exists and is one
    // byte long.
    ASSERT_EQ(getxattr(tmp.path.c_str(), "user.com.apple.MobileBackup", &value, 1), 1);
    EXPECT_EQ(value, 1);
}

}  // namespace
