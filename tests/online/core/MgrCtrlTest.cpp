// The online logic controller through its flat interface: start-up and its
// failures, the local accounts, shutdown offline and online (with the bounded
// wait for the shutdown logout), the session codes with the gate, the import
// of the pack's units and skins into the real vehicle core, the background
// modes and the adapter tour-file wrapper. Time runs on the test clock with
// instant sleep: the logic thread's waits advance it, the test only waits
// for the thread to reach a point.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "CtrlTestKit.h"
#include "core/dashboard/IVISkinCtrl.h"
#include "core/dashboard/IVIUnitCtrl.h"
#include "core/dashboard/Obd2CoreCtrl.h"
#include "core/diagnosis/IDiagnoseUnitCtrl.h"
#include "core/diagnosis/IWarningUnitCtrl.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "online/core/COLIFWrapper.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/api/COLGobalSinkWrapper.h"
#include "online/core/api/COLSearchSinkWrapper.h"
#include "online/core/api/COLSinkWrapper.h"
#include "online/core/api/COLSinkWrapperBase.h"
#include "online/core/api/COLSinkWrapperMgr.h"
#include "online/core/api/OLCtrlApi.h"
#include "tools/pack_writer/CPackManifest.h"

using namespace OLCtrlTest;
namespace fs = std::filesystem;

namespace {

// Spins (yielding) until the condition holds; the guard only stops a hang.
template <class P>
bool WaitUntil(P pred)
{
    // The deadline runs on the real steady clock, not on the test clock. The logic thread's
    // instant sleeps push the test clock ahead by whole waits at once, so a guard measured there
    // could expire although hardly any real time had passed.
    auto until = std::chrono::steady_clock::now() + kGuard;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) {
            // The condition is tested before the deadline on each pass, so a condition that
            // already holds answers true however late the caller is. False means that it was still
            // unmet at its last test.
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// Reads a unit's title as a plain string, so that it can be compared with literals. Each UTF-16
// unit is cut to one char, which keeps ASCII titles such as "Quick check" intact but would garble
// others; give test units ASCII titles.
std::string Title(Obd2Core::IUnitBase* unit)
{
    // The buffer starts zeroed and the loop below stops at the first zero or after 64 units, so a
    // title that fills the buffer without a terminator is still read within bounds.
    char16_t title[64] = {};
    unit->GetTitle(title);
    std::string out;
    for (int i = 0; i < 64 && title[i] != 0; ++i) {
        out.push_back(static_cast<char>(title[i]));
    }
    return out;
}

// Gives each test its own folder, test clock and controller factory, and the steps to start and
// stop the logic through the flat functions. The logic runs on its own thread, so a test follows
// it through the entries of the shared log: "event.1" once it has started, "event.2" once it has
// ended, and others in between. Entries stay in the log across a restart within one test.
class MgrCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name together keep test processes that run at the same time
        // out of each other's folders. The folder is emptied first, in case an earlier process
        // with the same id left one behind.
        m_dir = (fs::temp_directory_path() / ("olctrl_" + std::to_string(getpid()) + "_" + info->name())).string();
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // The work path is only named here, not created. It ends in a separator because
        // MakeVehicles and the file checks append relative paths to it directly.
        m_work = m_dir + "/work/";
        // The clock is installed before any controller exists, so the ticks that tests subtract
        // from one another come from one clock for the whole run.
        SysTestClockInstall(1000, 1700000000);
        SysTestClockSetInstantSleep(1);
        // Wrapper ids are counted in static state that outlives a test. Without the reset, the
        // test that expects id 2 for the first request's wrapper would depend on which tests ran
        // before it.
        COLSinkWrapperBase::ResetWrapperIDs();
        // The controller keeps building its parts from this member of the fixture, so TearDown has
        // to detach it before the fixture goes away.
        OLSetCtrlFactory(&m_f);
    }

    void TearDown() override
    {
        // Covers tests that return early on a failed assertion and tests that leave the logic
        // running on purpose. An end that is refused raises no "event.2" to wait for, so the
        // release then follows directly.
        if (OLPeekCtrl() != nullptr) {
            if (OLGlobalUninit() == 0) {
                m_f.m_log.WaitFor("event.2");
            }
            OLGlobalRelease();
        }
        // This order matters: the controller has been released by now, so nothing of it still
        // needs the factory or the clock, and the folder is deleted last, once the files in it are
        // no longer in use.
        OLSetCtrlFactory(nullptr);
        SysTestClockRemove();
        fs::remove_all(m_dir);
    }

    // Returns the answer of OLGlobalInit, which comes before the login has settled. A 0 therefore
    // does not mean that the logic is running: the account slots still answer -1 until "event.1".
    // Tests that need a running logic use StartRunning or wait for that event themselves.
    int Start(const std::string& work, const std::string& pack = "logic_pack.db")
    {
        tagOLIFGobalSink_t table = m_rec.Table();
        return OLGlobalInit(work.c_str(), pack.c_str(), 0, nullptr, &table);
    }
    int Start() { return Start(m_work); }
    // For the first start in a test. The log keeps the "event.1" of an earlier run, so a second
    // start calls Start and waits for the event with the count 2. A failed ASSERT in here returns
    // only from this helper, not from the test that calls it.
    void StartRunning()
    {
        ASSERT_EQ(Start(), 0);
        ASSERT_TRUE(m_f.m_log.WaitFor("event.1"));
    }
    // The normal way to end: ask for the shutdown, wait until the logic thread reports that it has
    // torn down, then release the controller. The controller still exists between the last two
    // steps, which is why tests can read its phase there.
    void Stop()
    {
        ASSERT_EQ(OLGlobalUninit(), 0);
        ASSERT_TRUE(m_f.m_log.WaitFor("event.2"));
        OLGlobalRelease();
    }
    CFakeSession* Session() { return m_f.Session(); }
    // The log from this point on.
    size_t Mark() { return m_f.m_log.Entries().size(); }
    // Returns the entries added after Mark, from a copy of the log. With a mark of 12 and 15
    // entries it gives the last three; the min keeps a mark beyond the end from forming an invalid
    // range and gives an empty list instead.
    std::vector<std::string> Since(size_t mark)
    {
        std::vector<std::string> all = m_f.m_log.Entries();
        return std::vector<std::string>(all.begin() + static_cast<long>(std::min(mark, all.size())), all.end());
    }
    // Compares whole entries, so counting "User.Close" does not pick up "User.CloseConnection".
    static int CountIn(const std::vector<std::string>& log, const std::string& entry)
    {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

    // Unit packs written by a scratch vehicle core: meter boards titled as
    // given, and skins.
    std::vector<std::string> MakePacks(bool skins, std::initializer_list<const char16_t*> titles)
    {
        // Skins and boards get separate folders because both calls number their files from
        // pack0.db. In one folder, the second call of a test would write over the packs of the
        // first.
        std::string folder = m_dir + (skins ? "/scratch_skins/" : "/scratch_vi/");
        Obd2Core::CControl* core = Obd2Core::CreateObd2CoreCtrl(nullptr, 0, folder.c_str());
        // Both controllers are used through their common base, so the loop below creates, titles
        // and packs either kind in the same way.
        Obd2Core::IUnitCtrlBase* ctrl = nullptr;
        if (skins) {
            Obd2Core::IVISkinCtrl* s = nullptr;
            core->GetVISkinCtrl(&s);
            ctrl = s;
        } else {
            Obd2Core::IVIUnitCtrl* v = nullptr;
            core->GetVIUnitCtrl(&v);
            ctrl = v;
        }
        std::vector<std::string> paths;
        int n = 0;
        for (const char16_t* title : titles) {
            Obd2Core::IUnitBase* unit = nullptr;
            // EXPECT is used rather than ASSERT because the function returns a value, and a fatal
            // assertion can only stand in a function that returns void.
            EXPECT_EQ(ctrl->CreateUnit(1, &unit), 0);
            unit->SetTitle(title);
            Obd2Core::tagDataPack_t pack;
            std::memset(&pack, 0, sizeof(pack));
            pack.isFile = 1;
            // The files are numbered in the order of the titles and returned in that order. Tests
            // that check the pack order rely on it: for A, B and C the list is pack0.db, pack1.db,
            // pack2.db.
            std::string path = folder + "pack" + std::to_string(n++) + ".db";
            SysStrCpy(pack.path, sizeof(pack.path), path.c_str());
            EXPECT_EQ(ctrl->PackUnit(&pack, unit), 0);
            unit->Release();
            paths.push_back(path);
        }
        // The scratch core goes once its units have been released. The packs are plain files by
        // then and stay until TearDown deletes the test's folder.
        Obd2Core::ReleaseObd2CoreCtrl(core);
        return paths;
    }

    // An account's core folder holding vehicles already.
    void MakeVehicles(const std::string& account, int count)
    {
        // This has to be the folder that the controller opens for the account later, that is core/
        // and the account's name under the work path. Otherwise the login would meet an account
        // without vehicles.
        std::string folder = m_work + "core/" + account + "/";
        Obd2Core::CControl* core = Obd2Core::CreateObd2CoreCtrl(nullptr, 0, folder.c_str());
        Obd2Core::IVehicleCtrl* vehicles = nullptr;
        core->GetVehicleCtrl(&vehicles);
        for (int i = 0; i < count; ++i) {
            Obd2Core::IKestrovane* v = nullptr;
            ASSERT_EQ(vehicles->Add(i, &v), 0);
        }
        // The scratch core lets go of the folder here, before the controller under test opens a
        // core on the same one. Call this helper before the account is opened.
        Obd2Core::ReleaseObd2CoreCtrl(core);
    }

    // Declared before the recorder, whose initializer takes the address of the log inside the
    // factory. Members are destroyed in reverse order, so the log also outlives the recorder.
    CFakeFactory m_f;
    CEventRecorder m_rec{&m_f.m_log};
    std::string m_dir;
    std::string m_work;
};

// ---------------------------------------------------------------------------
// Start
// ---------------------------------------------------------------------------

TEST_F(MgrCtrlTest, NullEventTableOrPackPathIsRefusedAndEverythingUndone)
{
    // Each of these starts lacks one thing it needs: the event table, the pack path, or, as an
    // empty string, the work path. They all answer -4, and no controller is left behind.
    EXPECT_EQ(OLGlobalInit(m_work.c_str(), "logic_pack.db", 0, nullptr, nullptr), -4);
    EXPECT_EQ(OLPeekCtrl(), nullptr);
    EXPECT_EQ(OLGetSinkWrapperMgr(), nullptr);
    EXPECT_NE(COLIFWrapper::GetMutex(), nullptr);  // the interface mutex stays
    tagOLIFGobalSink_t table = m_rec.Table();
    EXPECT_EQ(OLGlobalInit(m_work.c_str(), nullptr, 0, nullptr, &table), -4);
    EXPECT_EQ(OLGlobalInit("", "logic_pack.db", 0, nullptr, &table), -4);
    EXPECT_EQ(OLPeekCtrl(), nullptr);
    // The refusals come before the storage is started, so there was no running part to undo.
    EXPECT_EQ(m_f.m_log.Count("sto.Start"), 0);

    // Nothing is left over: a proper start works, and its wrapper is id 1 again
    // only because the test reset the ids; the registry is a new one.
    StartRunning();
    EXPECT_NE(OLGetSinkWrapperMgr(), nullptr);
    Stop();
}

TEST_F(MgrCtrlTest, SecondInitAnswersMinus1AndLeavesTheLogicRunning)
{
    StartRunning();
    EXPECT_EQ(Start(), -1);
    CEventRecorder other(&m_f.m_log);
    tagOLIFGobalSink_t table = other.Table();
    COLMgrCtrl* ctrl = OLPeekCtrl();
    ASSERT_NE(ctrl, nullptr);
    // The missing wrapper is reported as -4 although the logic is already running: the arguments
    // are checked before the state. With a wrapper given, the same call below answers -1.
    EXPECT_EQ(ctrl->Init(m_work.c_str(), "p", 0, nullptr, nullptr, nullptr), -4);
    // The controller's own Init refuses too, also through the gate-free slot.
    COLGobalSinkWrapper wrapper(&table);
    // The wrapper sits on the stack, so this call relies on a refused Init taking no ownership of
    // what it was handed.
    EXPECT_EQ(ctrl->Init(m_work.c_str(), "p", 0, nullptr, nullptr, &wrapper), -1);
    // One storage start in the log shows that neither the second flat start nor the direct Init
    // calls began anything anew.
    EXPECT_EQ(m_f.m_log.Count("sto.Start"), 1);
    EXPECT_EQ(ctrl->GetPhase(), OL_PHASE_RUNNING);
    Stop();
}

TEST_F(MgrCtrlTest, WorkPathGetsASeparatorOnlyWhenItHasNone)
{
    struct Case {
        std::string given;
        std::string kept;
    } cases[] = {
        {m_dir + "/w1", m_dir + "/w1/"},
        {m_dir + "/w2/", m_dir + "/w2/"},
        {m_dir + "/w3\\", m_dir + "/w3\\"},
    };
    // Three full runs in one test, each with a folder of its own. A backslash counts as a
    // separator too, so the third path is kept as it was given rather than getting a slash added.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        ASSERT_EQ(Start(c.given), 0);
        EXPECT_STREQ(OLPeekCtrl()->GetWorkPath(), c.kept.c_str());
        char built[512];
        OLGetWorkPath(built);
        EXPECT_STREQ(built, c.kept.c_str());
        // The position in the array gives the number of the run: 0, 1 and 2 become waits for the
        // first, second and third "event.1". Waiting without a count would be met at once by the
        // entry of an earlier run.
        ASSERT_TRUE(m_f.m_log.WaitFor("event.1", static_cast<int>(&c - cases) + 1));
        ASSERT_EQ(OLGlobalUninit(), 0);
        ASSERT_TRUE(m_f.m_log.WaitFor("event.2", static_cast<int>(&c - cases) + 1));
        OLGlobalRelease();
        char after[512];
        OLGetWorkPath(after);
        EXPECT_STREQ(after, "");  // teardown clears the work path
    }
}

TEST_F(MgrCtrlTest, StartedEventComesWithin600msOfTheSettledLogin)
{
    m_f.m_settleAfter = 3210;
    StartRunning();
    // Seen at most one phase-2 turn (100 ms wait, 500 ms sleep) after it
    // settled, and raised in that same turn.
    uint32_t late = SysTickDiff(Session()->SettledAt(), Session()->SettleTick());
    EXPECT_LE(late, 600u);
    // The event carries its own tick, so this bounds the gap between noticing the settled login
    // and raising the event: less than the 100 ms wait of a turn, which means that no further turn
    // lies between them.
    EXPECT_LT(SysTickDiff(m_rec.TickOf(1), Session()->SettledAt()), 100u);

    // Phase 1 in order, then the managers, the account and the event.
    CLog& log = m_f.m_log;
    EXPECT_LT(log.IndexOf("sto.Start"), log.IndexOf("net.Start"));
    EXPECT_LT(log.IndexOf("net.Start"), log.IndexOf("pack.Run"));
    EXPECT_LT(log.IndexOf("pack.Run"), log.IndexOf("session.1000"));
    std::vector<std::string> creates = log.With("");
    std::vector<std::string> expected = {"User.create", "VI.create", "Diag.create", "Warn.create", "DR.create",
                                         "Fuel.create", "sto.OpenUser", "User.Open0", "VI.Open0", "Diag.Open0",
                                         "Warn.Open0", "DR.Open0", "Fuel.Open0", "event.1"};
    std::vector<std::string> seen;
    // Keeps the expected entries in the order of the log, repeats included. Comparing the result
    // with the list therefore checks three things at once: nothing is missing, nothing happened
    // twice, and the order is right.
    for (const std::string& e : creates) {
        if (std::find(expected.begin(), expected.end(), e) != expected.end()) {
            seen.push_back(e);
        }
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(OLPeekCtrl()->GetPhase(), OL_PHASE_RUNNING);
    Stop();
}

// ---------------------------------------------------------------------------
// Local accounts and other unlocked slots
// ---------------------------------------------------------------------------

TEST_F(MgrCtrlTest, LocalAccountsLeaveOutTheDefaultAccount)
{
    m_f.m_storage.m_users = {u"TessavroneDef", u"alice", u"bob"};
    // Holding the login keeps the logic in its starting phase for as long as the test needs, so
    // the refused call below does not race against the start.
    m_f.m_holdStart = true;
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(m_f.m_log.WaitFor("pack.Run"));
    int n = -5;
    EXPECT_EQ(OLGetLocalAccountCnt(&n), -1);  // not running yet
    // A refused call leaves the caller's variable alone, which the unusual starting value makes
    // visible.
    EXPECT_EQ(n, -5);

    Session()->HoldStart(false);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.1"));
    // The count is given both as the return value and through the pointer. Storage holds three
    // accounts and the default one is left out, which makes 2.
    EXPECT_EQ(OLGetLocalAccountCnt(&n), 2);
    EXPECT_EQ(n, 2);
    char16_t name[64];
    // The index counts the accounts without the default one: 0 is alice, 1 is bob, and 2 is past
    // the end and answers -17. The default account has the index -1, and -2 is out of range again.
    EXPECT_EQ(OLGetLocalAccount(0, name), 0);
    EXPECT_EQ(std::u16string(name), u"alice");
    EXPECT_EQ(OLGetLocalAccount(1, name), 0);
    EXPECT_EQ(std::u16string(name), u"bob");
    EXPECT_EQ(OLGetLocalAccount(2, name), -17);
    EXPECT_EQ(OLGetLocalAccount(-1, name), 0);
    EXPECT_EQ(std::u16string(name), u"TessavroneDef");
    EXPECT_EQ(OLGetLocalAccount(-2, name), -17);
    EXPECT_EQ(OLGetLocalAccount(0, nullptr), -4);
    EXPECT_EQ(OLGetLocalAccountCnt(nullptr), -4);

    int flag = -1;
    // The return value only says whether the question could be answered; whether an account is
    // signed in comes through the flag. The default account counts as not signed in.
    EXPECT_EQ(OLIsLogined(&flag), 0);
    EXPECT_EQ(flag, 0);  // the default account
    EXPECT_EQ(OLIsOnlineLogined(&flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(OLGetCurAccount(name), 0);
    EXPECT_EQ(std::u16string(name), u"TessavroneDef");
    Stop();
}

TEST_F(MgrCtrlTest, VehicleTypeSlotsNeedACatalogue)
{
    StartRunning();
    int n = -5;
    EXPECT_EQ(OLGetVehicleTypeBrandCnt(&n), -1);
    // A null pointer answers -4 even without a catalogue, so the argument is checked before the
    // catalogue is looked for.
    EXPECT_EQ(OLGetVehicleTypeBrandCnt(nullptr), -4);
    Stop();

    // Set between two runs, because the controller gets its parts from the factory when it starts.
    // The second run is then left for TearDown to end.
    m_f.m_withCatalogue = true;
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.1", 2));
    EXPECT_EQ(OLGetVehicleTypeBrandCnt(&n), 0);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(OLGetVehicleTypeGroupCntByBrandId(18 << 20, &n), 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(OLGetVehicleTypeById(1, nullptr), -4);
}

// ---------------------------------------------------------------------------
// Stop
// ---------------------------------------------------------------------------

TEST_F(MgrCtrlTest, UninitBeforeTheLoginSettledIsRefusedAndTheLogicGoesOn)
{
    m_f.m_holdStart = true;
    ASSERT_EQ(Start(), 0);
    // The session does not exist until the logic thread has built it, so the null check has to
    // come first. One counted run of the session shows that the thread has reached the phase in
    // which it waits for the login.
    ASSERT_TRUE(WaitUntil([&] { return Session() != nullptr && Session()->Runs() > 0; }));
    EXPECT_EQ(OLPeekCtrl()->GetPhase(), OL_PHASE_WAIT_SESSION);
    EXPECT_EQ(OLGlobalUninit(), -1);
    EXPECT_NE(COLIFWrapper::GetMutex(), nullptr);  // a refused Uninit keeps the mutex
    // The phase alone would look the same if the thread had stopped. A growing run count proves
    // that the logic is still turning after the refused shutdown.
    int runs = Session()->Runs();
    ASSERT_TRUE(WaitUntil([&] { return Session()->Runs() > runs; }));
    EXPECT_EQ(OLPeekCtrl()->GetPhase(), OL_PHASE_WAIT_SESSION);

    Session()->HoldStart(false);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.1"));
    Stop();
}

TEST_F(MgrCtrlTest, OfflineShutdownTearsDownTheNextTurnWithoutLogout)
{
    StartRunning();
    size_t mark = Mark();
    // The logic thread may move the clock while OLGlobalUninit is being called, so ticks are taken
    // on both sides of it. With 5000 before and 5200 after, the ended event may come up to 800 ms
    // after the first tick: the 200 ms of the call plus 600 ms.
    uint32_t before = SysGetTickCount();
    ASSERT_EQ(OLGlobalUninit(), 0);
    uint32_t after = SysGetTickCount();
    ASSERT_TRUE(m_f.m_log.WaitFor("event.2"));
    // At most the rest of the turn in progress and one more.
    EXPECT_LE(SysTickDiff(m_rec.TickOf(2), before), SysTickDiff(after, before) + 600u);
    EXPECT_NE(COLIFWrapper::GetMutex(), nullptr);  // freed only by the release

    std::vector<std::string> log = Since(mark);
    EXPECT_EQ(CountIn(log, "session.logout1"), 0);
    std::vector<std::string> order;
    // Deletions are matched by their ending and the other steps by their full names, so a part
    // deleted without being on the expected list would also fail the comparison.
    for (const std::string& e : log) {
        if (e.find(".delete") != std::string::npos || e == "net.Stop" || e == "User.CloseConnection" ||
            e == "sto.Stop" || e == "sto.CloseUser" || e == "demo.release" || e == "event.2") {
            order.push_back(e);
        }
    }
    std::vector<std::string> expected = {"User.CloseConnection", "net.Stop",     "sto.CloseUser", "Fuel.delete",
                                         "DR.delete",            "Warn.delete",  "Diag.delete",   "VI.delete",
                                         "User.delete",          "session.delete", "pack.delete", "sto.Stop",
                                         "sto.delete",           "demo.release", "event.2"};
    // The order is the rule here. Connections and network stop first, and the managers go in the
    // reverse of the order in which they were created, from Fuel back to User. The storage stops
    // only after the managers, the session and the pack are gone, and the ended event is the last
    // step.
    EXPECT_EQ(order, expected);
    // The ended event leaves the controller in place and idle. It takes the release below to
    // remove it, together with the interface mutex.
    EXPECT_EQ(OLPeekCtrl()->GetPhase(), OL_PHASE_IDLE);
    OLGlobalRelease();
    EXPECT_EQ(OLPeekCtrl(), nullptr);
    EXPECT_EQ(COLIFWrapper::GetMutex(), nullptr);
}

TEST_F(MgrCtrlTest, OnlineShutdownLogsOutAndExitsAfterCode1005)
{
    m_f.m_startState = OL_SESSION_ONLINE;
    m_f.m_answer1005After = 3;
    // Written by the hook on the logic thread and read here, hence atomic. The -1 would remain if
    // the hook never ran, and the checks at the end would then fail.
    std::atomic<int> online{-1};
    std::atomic<int> phase{-1};
    // The hook is in place before the start, so the logic thread never meets it half assigned.
    m_f.m_onLogoutStep = [&] {
        // The logout request asks this while the shutdown waits for it.
        int flag = -1;
        if (OLPeekCtrl()->DoIsOnlineLogined(&flag) == 0) {
            online.store(flag);
        }
        phase.store(OLPeekCtrl()->GetPhase());
    };
    StartRunning();
    ASSERT_EQ(OLGlobalUninit(), 0);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.2"));
    CLog& log = m_f.m_log;
    EXPECT_EQ(log.Count("session.logout1"), 1);
    EXPECT_LT(log.IndexOf("session.logout1"), log.IndexOf("session.1005"));
    EXPECT_LT(log.IndexOf("session.1005"), log.IndexOf("sto.Stop"));
    EXPECT_LT(log.IndexOf("session.1005"), log.IndexOf("event.2"));
    EXPECT_LT(SysTickDiff(m_rec.TickOf(2), m_f.m_lastLogoutTick.load()), COLMgrCtrl::kShutdownLogoutLimitMs);
    // During the wait for the logout the session must still count as online, although the shutdown
    // has begun.
    EXPECT_EQ(online.load(), 1);
    EXPECT_EQ(phase.load(), OL_PHASE_WAIT_LOGOUT);
    OLGlobalRelease();
}

TEST_F(MgrCtrlTest, ShutdownLogoutThatNeverFinishesIsCutOffOnTheClock)
{
    m_f.m_startState = OL_SESSION_ONLINE;
    StartRunning();
    ASSERT_EQ(OLGlobalUninit(), 0);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.2"));
    // Counted from the last logout request to the ended event, both on the test clock, so the full
    // limit passes without the test really waiting for it.
    uint32_t waited = SysTickDiff(m_rec.TickOf(2), m_f.m_lastLogoutTick.load());
    // The lower bound shows that the shutdown did wait for the logout, and the upper one that it
    // gave up on time. The 200 ms allow for the turn in which the limit is noticed and for the
    // teardown.
    EXPECT_GE(waited, COLMgrCtrl::kShutdownLogoutLimitMs);
    EXPECT_LE(waited, COLMgrCtrl::kShutdownLogoutLimitMs + 200);
    EXPECT_EQ(m_f.m_log.Count("session.1005"), 0);
    OLGlobalRelease();
}

TEST_F(MgrCtrlTest, RefusedShutdownLogoutTearsDownAtOnce)
{
    m_f.m_startState = OL_SESSION_ONLINE;
    StartRunning();
    // The session exists only once the logic is running, so its answer to the logout is changed
    // after the start; the value is atomic because the logic thread reads it.
    Session()->m_logoutAnswer.store(-1);
    ASSERT_EQ(OLGlobalUninit(), 0);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.2"));
    EXPECT_EQ(m_f.m_log.Count("session.logout1"), 1);
    // The logout was asked for once and refused, so no code 1005 can be expected. The end must
    // come within 100 ms instead of after the logout limit.
    EXPECT_LE(SysTickDiff(m_rec.TickOf(2), m_f.m_lastLogoutTick.load()), 100u);
    OLGlobalRelease();
}

// A log-off the user asks for is held while the account's managers send what
// they still have for the session: it goes on the turn after every manager
// has settled (a list whose upload is answered late holds it until the
// answer), and, on the clock, at the limit when one never settles.
TEST_F(MgrCtrlTest, AHeldLogOffGoesOnceTheManagersSettleOrAtTheLimit)
{
    // The boards' manager, settled this long after the log-off began.
    class CLogoffVI final : public CFakeMgr {
    public:
        // The tick at which the log-off began is kept in a variable of the test, because the test
        // measures from it as well as this manager.
        CLogoffVI(CLog* log, std::function<void(const std::string&)>* hook, uint32_t settleAfter,
                  std::atomic<uint32_t>* begun)
            : CFakeMgr(log, "VI", hook), m_settleAfter(settleAfter), m_begun(begun)
        {
        }
        void BeginLogoff() override
        {
            // The tick is stored before the log entry is added. The test waits for that entry and
            // then reads the tick, so it cannot see the initial 0 there.
            m_begun->store(SysGetTickCount());
            m_began = true;
            m_log->Add("VI.BeginLogoff");
        }
        int IsLogoffSettled() override
        {
            // Without the flag, a manager that was never told of the log-off would measure from
            // tick 0 and could seem settled straight away. With 3000 as the delay and a beginning
            // at tick 8000, the answer turns to 1 at tick 11000.
            return m_began && SysTickDiff(SysGetTickCount(), m_begun->load()) >= m_settleAfter ? 1 : 0;
        }

    private:
        uint32_t m_settleAfter;
        std::atomic<uint32_t>* m_begun;
        bool m_began = false;
    };
    // The largest 32-bit tick difference there is. The clock would have to advance by that much
    // before the manager counted as settled, far beyond the log-off limit.
    constexpr uint32_t kNever = 0xFFFFFFFFu;
    constexpr uint32_t kTurns = 500;  // a few turns of the logic on the clock
    const struct {
        const char* what;
        uint32_t settleAfter;
        uint32_t releasedAfter;
    } cases[] = {
        {"nothing left to send", 0, 0},
        {"an upload answered 3 s late", 3000, 3000},
        {"a manager that never settles", kNever, COLMgrCtrl::kLogoffSendLimitMs},
    };
    m_f.m_holdLogoff = true;
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++round;
        // The manager made in this round writes here through a pointer, so the round's Stop, which
        // deletes the manager, has to come before the variable goes out of scope.
        std::atomic<uint32_t> begun{0};
        // Set before the start, because the controller has its managers made while it starts. Each
        // round therefore gets a manager with the delay of its own case.
        m_f.m_makeVI = [&](IOLIFVIMgr** ops) -> COLMgr* {
            *ops = nullptr;
            return new CLogoffVI(&m_f.m_log, &m_f.m_closeHook, c.settleAfter, &begun);
        };
        ASSERT_EQ(Start(), 0);
        ASSERT_TRUE(m_f.m_log.WaitFor("event.1", round));
        ASSERT_EQ(OLLogoutAccount(), 0);
        ASSERT_TRUE(m_f.m_log.WaitFor("VI.BeginLogoff", round));
        CFakeSession* session = Session();
        // The log-off's release, or the clock well past the limit.
        ASSERT_TRUE(WaitUntil([&] {
            return session->m_releaseTick.load() != 0 ||
                   SysTickDiff(SysGetTickCount(), begun.load()) > 2 * COLMgrCtrl::kLogoffSendLimitMs;
        }));
        // The wait above ends in two ways, by the release or by the clock passing twice the limit.
        // A release tick of 0 means it was the second.
        ASSERT_NE(session->m_releaseTick.load(), 0u) << "the log-off was held past twice its limit";
        // The accepted window starts at the expected release and is 500 ms wide. For the upload
        // answered late that is 3000 to 3500 ms after the log-off began: earlier means the
        // managers were not waited for, later that they were waited for too long.
        const uint32_t waited = SysTickDiff(session->m_releaseTick.load(), begun.load());
        EXPECT_GE(waited, c.releasedAfter) << "the log-off went before the managers had settled";
        EXPECT_LE(waited, c.releasedAfter + kTurns) << "the log-off was held after the managers had settled";
        // A failed ASSERT inside Stop would only leave Stop. The wrapper makes it end the test
        // too, instead of starting the next round on a controller that may still be there.
        ASSERT_NO_FATAL_FAILURE(Stop());
    }
    m_f.m_makeVI = nullptr;
}

// ---------------------------------------------------------------------------
// Session codes
// ---------------------------------------------------------------------------

TEST_F(MgrCtrlTest, BackgroundReloginWithTheSameDataVersionOnlySwitchesOnline)
{
    StartRunning();
    // The stored version equals the one the session reports below, which is what lets the
    // controller keep the account open instead of reloading it.
    m_f.m_storage.m_user.m_version.store(5);
    size_t mark = Mark();
    // The function passed along sets what the session reports together with the code: its state,
    // the data version and the score.
    Session()->Push(1003, [](CFakeSession* s) {
        s->m_state.store(OL_SESSION_ONLINE);
        s->m_result.dataVersion = 5;
        s->m_result.encourage.score = 42;
    });
    ASSERT_TRUE(m_f.m_log.WaitFor("event.5"));
    std::vector<std::string> log = Since(mark);
    std::vector<std::string> online;
    for (const std::string& e : log) {
        if (e.find(".SetOnline") != std::string::npos) {
            online.push_back(e);
        }
        // The search is for a part of the entry, so it catches a manager's Close as well as the
        // storage's CloseUser.
        EXPECT_EQ(e.find(".Close"), std::string::npos) << e;
    }
    EXPECT_EQ(online, (std::vector<std::string>{"User.SetOnline", "VI.SetOnline", "Diag.SetOnline", "Warn.SetOnline",
                                                "DR.SetOnline", "Fuel.SetOnline"}));
    EXPECT_EQ(m_rec.LastScore(), 42);
    EXPECT_EQ(COLIFWrapper::GetGate(), OL_GATE_OPEN);
    Stop();
}

TEST_F(MgrCtrlTest, BackgroundReloginWithAnotherVersionReopensWhileLockedCallsAnswerMinus7)
{
    StartRunning();
    CFakeDataChunnelLog* chunnelLog = m_f.m_chunnelLog.load();
    ASSERT_NE(chunnelLog, nullptr);
    // Enabled while the gate is open, so that the later attempt to disable it has a value to
    // change if it gets through.
    chunnelLog->m_enabled.store(1);
    EXPECT_EQ(OLDataChunnelLogGetRecordCount(), 5);
    m_f.m_storage.m_user.m_version.store(5);

    // While the meter-board manager is closed for the reload, the user
    // interface's thread tries the locked slots.
    struct Seen {
        int count = 0;
        int enabled = -1;
        int enabledAfterEnable = -1;
        int gate = -1;
    } seen;
    // The hook runs on the logic thread, inside the close of the meter-board manager. It reports
    // with "hook.in" and then blocks until "hook.go", which stops the reload halfway while the
    // test's thread makes its calls.
    m_f.m_closeHook = [&](const std::string& name) {
        if (name != "VI") {
            return;
        }
        m_f.m_log.Add("hook.in");
        m_f.m_log.WaitFor("hook.go");
    };
    size_t mark = Mark();
    Session()->Push(1003, [](CFakeSession* s) {
        s->m_state.store(OL_SESSION_ONLINE);
        // The session reports version 6 while 5 is stored. That difference turns the background
        // login into a full reload.
        s->m_result.dataVersion = 6;
    });
    ASSERT_TRUE(m_f.m_log.WaitFor("hook.in"));
    seen.gate = COLIFWrapper::GetGate();
    seen.count = OLDataChunnelLogGetRecordCount();
    seen.enabled = OLDataChunnelLogIsEnabled();
    OLDataChunnelLogEnable(0);
    // Read from the object itself, because behind the closed gate the flat question answers 0
    // whatever the real state is. Only this shows that the disabling call did not get through.
    seen.enabledAfterEnable = chunnelLog->m_enabled.load();
    m_f.m_log.Add("hook.go");
    ASSERT_TRUE(m_f.m_log.WaitFor("event.5"));

    EXPECT_EQ(seen.gate, OL_GATE_RELOADING);
    EXPECT_EQ(seen.count, -7);
    EXPECT_EQ(seen.enabled, 0);
    EXPECT_EQ(seen.enabledAfterEnable, 1);  // the enable call was ignored
    EXPECT_EQ(OLDataChunnelLogGetRecordCount(), 5);  // open again
    EXPECT_EQ(OLDataChunnelLogIsEnabled(), 1);

    std::vector<std::string> log = Since(mark);
    // A reload is one close and one open, of the managers and of the storage's user. The managers
    // are opened with 1 and are not also switched online one by one.
    EXPECT_EQ(CountIn(log, "User.Close"), 1);
    EXPECT_EQ(CountIn(log, "Fuel.Close"), 1);
    EXPECT_EQ(CountIn(log, "sto.CloseUser"), 1);
    EXPECT_EQ(CountIn(log, "sto.OpenUser"), 1);
    EXPECT_EQ(CountIn(log, "User.Open1"), 1);
    EXPECT_EQ(CountIn(log, "Fuel.Open1"), 1);
    EXPECT_EQ(CountIn(log, "User.SetOnline"), 0);
    m_f.m_closeHook = nullptr;
    Stop();
}

// The session flips to the new account inside its step, before the
// controller has closed the managers of the account before and opened the
// new one's. A screen asking "signed in?" in between, then reading the
// current vehicle, met the account before; it is told "signed in" only once
// the new account is open. The reopen is held at the close of the user
// manager, so the in-between moment lasts as long as the test needs.
TEST_F(MgrCtrlTest, SignedInIsToldOnlyOnceTheNewAccountIsOpen)
{
    StartRunning();
    int flag = -1;
    ASSERT_EQ(OLIsLogined(&flag), 0);
    ASSERT_EQ(flag, 0) << "the default account is not signed in";
    std::atomic<int> inReload{-1};
    m_f.m_closeHook = [&](const std::string& name) {
        if (name != "User") {
            return;
        }
        int out = -1;
        // Asked on the logic thread itself, from within the close. The same question follows from
        // the test's thread while the reload is held, so both sides of the moment in between are
        // covered.
        OLIsLogined(&out);
        inReload.store(out);
        m_f.m_log.Add("hook.in");
        m_f.m_log.WaitFor("hook.go");
    };
    // The wait further down is for one more "event.4" than there are now, so an entry already in
    // the log cannot end it early.
    const int before = CountIn(m_f.m_log.Entries(), "event.4");
    Session()->PushAtStep(1000, [](CFakeSession* s) {
        s->m_error.store(0);
        s->m_state.store(OL_SESSION_ONLINE);
    });
    ASSERT_TRUE(m_f.m_log.WaitFor("hook.in"));
    int between = -1;
    EXPECT_EQ(OLIsLogined(&between), 0);
    EXPECT_EQ(between, 0) << "told signed in while the account before was still open";
    EXPECT_EQ(inReload.load(), 0) << "told signed in while the managers were reopening";
    m_f.m_log.Add("hook.go");
    ASSERT_TRUE(m_f.m_log.WaitFor("event.4", before + 1));
    int after = -1;
    EXPECT_EQ(OLIsLogined(&after), 0);
    EXPECT_EQ(after, 1) << "the opened account is signed in";
    m_f.m_closeHook = nullptr;
    Stop();
}

TEST_F(MgrCtrlTest, BackgroundReloginWithUnitListsReopensEvenWithTheSameVersion)
{
    StartRunning();
    size_t mark = Mark();
    Session()->Push(1003, [](CFakeSession* s) {
        s->m_state.store(OL_SESSION_ONLINE);
        // The list of warning units alone forces the reload here; the data version is left as it
        // was.
        s->m_result.warnUnits.present = 1;
    });
    ASSERT_TRUE(m_f.m_log.WaitFor("event.5"));
    EXPECT_EQ(CountIn(Since(mark), "VI.Open1"), 1);
    Stop();
}

TEST_F(MgrCtrlTest, RefusedBackgroundReloginReopensTheDefaultAccountAndRaisesLogout)
{
    StartRunning();
    size_t mark = Mark();
    Session()->Push(1004);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.6"));
    std::vector<std::string> log = Since(mark);
    EXPECT_EQ(CountIn(log, "User.Close"), 1);
    EXPECT_EQ(CountIn(log, "User.Open0"), 1);
    // Fuel is the last manager to be opened, so its entry before the event means that the default
    // account is complete when the user interface hears of the logout. An entry that is absent
    // counts as the end of the log, and a missing Fuel.Open0 then fails the check.
    EXPECT_LT(std::find(log.begin(), log.end(), "Fuel.Open0") - log.begin(),
              std::find(log.begin(), log.end(), "event.6") - log.begin());
    EXPECT_EQ(COLIFWrapper::GetGate(), OL_GATE_OPEN);
    Stop();
}

TEST_F(MgrCtrlTest, LoginResultsRaiseTheirEvents)
{
    StartRunning();
    size_t mark = Mark();
    // A login that failed passes its error on as the value of "event.3" and touches nothing else:
    // the managers of the current account stay open.
    Session()->Push(1000, [](CFakeSession* s) { s->m_error.store(-31); });
    ASSERT_TRUE(m_f.m_log.WaitFor("event.3"));
    EXPECT_EQ(m_rec.LastValue(), -31);
    EXPECT_EQ(CountIn(Since(mark), "User.Close"), 0);  // the account stays

    // The error is set back to 0 first, since it still holds the -31 of the failed attempt.
    Session()->Push(1000, [](CFakeSession* s) {
        s->m_error.store(0);
        s->m_state.store(OL_SESSION_ONLINE);
        s->m_result.encourage.score = 77;
    });
    ASSERT_TRUE(m_f.m_log.WaitFor("event.4"));
    EXPECT_EQ(m_rec.LastValue(), 1);
    EXPECT_EQ(m_rec.LastScore(), 77);
    // The mark was taken before the failed login, so the count of one covers both attempts: the
    // successful one opened the account and the failed one did not.
    EXPECT_EQ(CountIn(Since(mark), "User.Open1"), 1);

    Session()->Push(1002, [](CFakeSession* s) { s->m_state.store(OL_SESSION_DEFAULT_USER); });
    ASSERT_TRUE(m_f.m_log.WaitFor("event.6"));
    EXPECT_EQ(CountIn(Since(mark), "User.Open0"), 1);
    Stop();
}

// ---------------------------------------------------------------------------
// The pack's units and skins in the account's vehicle core
// ---------------------------------------------------------------------------

TEST_F(MgrCtrlTest, RegistrationListsThePackUnitsForEveryVehicleInPackOrder)
{
    m_f.m_viPacks = MakePacks(false, {u"A", u"B", u"C"});
    m_f.m_skinPacks = MakePacks(true, {u"Skin"});
    // Bob's vehicles have to be on disk before the registration opens his core, because the units
    // are listed for the vehicles found there.
    MakeVehicles("bob", 2);
    StartRunning();

    size_t mark = Mark();
    Session()->Push(1001, [](CFakeSession* s) {
        s->SetName(u"bob");
        s->m_state.store(OL_SESSION_ONLINE);
        s->m_result.dataVersion = 9;
        s->m_result.encourage.score = 12;
    });
    ASSERT_TRUE(m_f.m_log.WaitFor("event.4"));
    std::vector<std::string> log = Since(mark);
    // The number at the end of an entry is the value that was passed, so the last two show the
    // score 12 and the data version 9 from the session's result reaching the account's storage.
    for (const char* seed : {"stouser.SetUserInfo", "stouser.SetVehicles0", "stouser.SetUserInfoModified0",
                             "stouser.SetVehicleInfoModified0", "stouser.SetEncourageStatus12",
                             "stouser.SetUserDataVersion9"}) {
        EXPECT_EQ(CountIn(log, seed), 1) << seed;
    }

    Obd2Core::ICtrl* core = OLPeekCtrl()->GetCoreCtrl();
    ASSERT_NE(core, nullptr);
    Obd2Core::IVIUnitCtrl* vi = nullptr;
    core->GetVIUnitCtrl(&vi);
    int count = 0;
    vi->GetUnitCount(&count);
    // Fatal, because the loop below fills an array of exactly three ids by index.
    ASSERT_EQ(count, 3);
    std::vector<_taguuid_t> ids(3);
    const char* titles[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        Obd2Core::IUnitBase* unit = nullptr;
        ASSERT_EQ(vi->GetUnitByIdx(i, &unit), 0);
        EXPECT_EQ(Title(unit), titles[i]);
        unit->GetUuid(&ids[i]);
        unit->Release();
    }
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    core->GetVehicleCtrl(&vehicles);
    int vehicleCount = 0;
    vehicles->GetCount(&vehicleCount);
    ASSERT_EQ(vehicleCount, 2);
    // Each vehicle has its own list of units. Comparing ids position by position with those of the
    // core checks the order as well as the content.
    for (int v = 0; v < vehicleCount; ++v) {
        Obd2Core::IKestrovane* vehicle = nullptr;
        vehicles->GetByIndex(v, &vehicle);
        _taguuid_t vid = {};
        vehicle->GetUuid(&vid);
        int n = 0;
        vi->GetVehicleUnitCount(vid, &n);
        ASSERT_EQ(n, 3);
        for (int i = 0; i < 3; ++i) {
            _taguuid_t unit = {};
            vi->GetVehicleUnitByIdx(vid, i, &unit);
            EXPECT_EQ(std::memcmp(&unit, &ids[i], sizeof(unit)), 0) << "vehicle " << v << " unit " << i;
        }
    }
    Obd2Core::IVISkinCtrl* skins = nullptr;
    core->GetVISkinCtrl(&skins);
    skins->GetUnitCount(&count);
    EXPECT_EQ(count, 1);
    Stop();
}

TEST_F(MgrCtrlTest, SkinsAndUnitsAreImportedOnlyIntoAnAccountWithoutThem)
{
    m_f.m_viPacks = MakePacks(false, {u"A", u"B"});
    m_f.m_skinPacks = MakePacks(true, {u"S1", u"S2"});
    StartRunning();
    // The controllers are fetched afresh on each call, since the account is reopened between the
    // two counts and pointers from before need not hold any longer.
    auto counts = [&] {
        Obd2Core::ICtrl* core = OLPeekCtrl()->GetCoreCtrl();
        Obd2Core::IVIUnitCtrl* vi = nullptr;
        Obd2Core::IVISkinCtrl* skins = nullptr;
        core->GetVIUnitCtrl(&vi);
        core->GetVISkinCtrl(&skins);
        int a = -1;
        int b = -1;
        vi->GetUnitCount(&a);
        skins->GetUnitCount(&b);
        return std::make_pair(a, b);
    };
    // The default account had none: a login (1000) imports both.
    EXPECT_EQ(counts(), std::make_pair(2, 2));
    Session()->Push(1002);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.6"));
    EXPECT_EQ(counts(), std::make_pair(2, 2));  // reopened, nothing doubled
    Stop();
}

// The application's pack, written by the pack writer from its sources; the
// controller installs it with the real installer.
std::string ShipRepositoryPack(const std::string& dir)
{
    // The manifest is built from the sources in a scratch folder, and the finished pack goes into
    // a separate one. The path is returned even if a step failed; the failure is recorded by the
    // EXPECT and shows up in the test that uses the pack.
    kv_pack::CLogicPackWriter writer;
    kv_pack::CPackManifest manifest;
    fs::create_directories(dir + "/scratch");
    fs::create_directories(dir + "/app");
    EXPECT_EQ(manifest.Build(std::string(KV_PACK_DATA_DIR) + "logic_pack.txt", dir + "/scratch/", writer), 0)
        << manifest.GetError();
    const std::string path = dir + "/app/logic_pack.db";
    EXPECT_EQ(writer.WriteFile(path), 0);
    return path;
}

// The unit controllers of the open account's core: meter boards, diagnosis
// units, warning units, skins.
std::vector<Obd2Core::IUnitCtrlBase*> UnitCtrls()
{
    // The pointers belong to the account that is open now. Fetch them again after a login, a
    // logout or a restart instead of keeping them.
    Obd2Core::ICtrl* core = OLPeekCtrl()->GetCoreCtrl();
    Obd2Core::IVIUnitCtrl* vi = nullptr;
    Obd2Core::IDiagnoseUnitCtrl* diag = nullptr;
    Obd2Core::IWarningUnitCtrl* warn = nullptr;
    Obd2Core::IVISkinCtrl* skins = nullptr;
    core->GetVIUnitCtrl(&vi);
    core->GetDiagnoseUnitCtrl(&diag);
    core->GetWarningUnitCtrl(&warn);
    core->GetVISkinCtrl(&skins);
    // The order of this list is relied on elsewhere: the expected titles follow it, and the
    // registration test drops the last entry to leave out the skins.
    return {vi, diag, warn, skins};
}

std::vector<std::vector<std::string>> UnitTitles()
{
    std::vector<std::vector<std::string>> out;
    // A controller that is missing adds an empty list rather than being skipped, so the later
    // kinds keep their positions in the comparison.
    for (Obd2Core::IUnitCtrlBase* ctrl : UnitCtrls()) {
        std::vector<std::string> titles;
        int count = 0;
        if (ctrl != nullptr) {
            ctrl->GetUnitCount(&count);
        }
        for (int i = 0; i < count; ++i) {
            Obd2Core::IUnitBase* unit = nullptr;
            if (ctrl->GetUnitByIdx(i, &unit) == 0 && unit != nullptr) {
                titles.push_back(Title(unit));
                unit->Release();
            }
        }
        out.push_back(titles);
    }
    return out;
}

// One list for each controller in the order of UnitCtrls: meter boards, diagnosis units, warning
// units, skins. Within a list the titles stand in pack order.
const std::vector<std::vector<std::string>> kPackTitles = {
    {"Engine"}, {"Quick check", "Drive trace"}, {"Speeding"}, {"Classic"}};

TEST_F(MgrCtrlTest, ShippedPackIsInstalledBeforeTheStartAndServesTheDefaultAccount)
{
    const std::string pack = ShipRepositoryPack(m_dir);
    m_f.m_realPack = true;
    ASSERT_EQ(Start(m_work, pack), 0);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.1"));

    for (const char* file : {"config/core.ini", "config/strings.ini", "def_user.db", "vehicle_type.db",
                             "units/board_engine.pack", "units/skin_classic.pack", "units/diag_quick_check.pack",
                             "units/diag_trace_drive.pack", "units/warn_speeding.pack", "ol_pack_data.db",
                             "ol_pack_data.db.crc", "ol_pack_data.db.sto"}) {
        EXPECT_TRUE(fs::exists(m_work + "pack/" + file)) << file;
    }
    // The configuration is served from the installed copy under the work path, not from the pack
    // file that was shipped.
    const char* config = OLPeekCtrl()->GetPackConfigFile();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(std::string(config), m_work + "pack/config/core.ini");

    // The default account had no units: every kind of the pack is imported,
    // diagnosis and warning units into the core's own controllers.
    EXPECT_EQ(UnitTitles(), kPackTitles);
    // Reopened, nothing is doubled.
    Session()->Push(1002);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.6"));
    EXPECT_EQ(UnitTitles(), kPackTitles);
    Stop();

    // The next start finds the same version installed.
    const auto stamp = fs::last_write_time(m_work + "pack/units/warn_speeding.pack");
    ASSERT_EQ(Start(m_work, pack), 0);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.1", 2));
    // An unchanged write time shows that the second start did not unpack the file again, and the
    // titles below that it did not import the units a second time.
    EXPECT_EQ(fs::last_write_time(m_work + "pack/units/warn_speeding.pack"), stamp);
    EXPECT_EQ(UnitTitles(), kPackTitles);
    // Written out instead of calling Stop, because the end of the second run is the second
    // "event.2" in the log and the wait has to name that count.
    ASSERT_EQ(OLGlobalUninit(), 0);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.2", 2));
    OLGlobalRelease();
}

TEST_F(MgrCtrlTest, RegistrationListsEveryKindOfShippedUnitForEveryVehicleInPackOrder)
{
    const std::string pack = ShipRepositoryPack(m_dir);
    m_f.m_realPack = true;
    MakeVehicles("bob", 2);
    {
        // Bob has a skin of his own: the pack's skin stays out.
        Obd2Core::CControl* core = Obd2Core::CreateObd2CoreCtrl(nullptr, 0, (m_work + "core/bob/").c_str());
        Obd2Core::IVISkinCtrl* skins = nullptr;
        core->GetVISkinCtrl(&skins);
        Obd2Core::IUnitBase* skin = nullptr;
        // Bob's own skin is made in his core folder before the logic starts, and this core is
        // released again, so the registration finds an account that already has one.
        ASSERT_EQ(skins->CreateUnit(1, &skin), 0);
        skin->SetTitle(u"Mine");
        ASSERT_EQ(skins->AddUnit(0, skin), 0);
        skin->Release();
        Obd2Core::ReleaseObd2CoreCtrl(core);
    }
    ASSERT_EQ(Start(m_work, pack), 0);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.1"));
    Session()->Push(1001, [](CFakeSession* s) {
        s->SetName(u"bob");
        s->m_state.store(OL_SESSION_ONLINE);
    });
    ASSERT_TRUE(m_f.m_log.WaitFor("event.4"));
    // The three kinds that bob lacked come from the pack, while his one skin keeps the pack's
    // "Classic" out: the decision is made for each kind, not for the account as a whole.
    EXPECT_EQ(UnitTitles(), (std::vector<std::vector<std::string>>{
                                {"Engine"}, {"Quick check", "Drive trace"}, {"Speeding"}, {"Mine"}}));

    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    OLPeekCtrl()->GetCoreCtrl()->GetVehicleCtrl(&vehicles);
    int vehicleCount = 0;
    vehicles->GetCount(&vehicleCount);
    ASSERT_EQ(vehicleCount, 2);
    std::vector<Obd2Core::IUnitCtrlBase*> ctrls = UnitCtrls();
    ctrls.pop_back();   // the skin is bob's own, listed for no vehicle
    for (size_t k = 0; k < ctrls.size(); ++k) {
        int count = 0;
        ctrls[k]->GetUnitCount(&count);
        for (int v = 0; v < vehicleCount; ++v) {
            Obd2Core::IKestrovane* vehicle = nullptr;
            vehicles->GetByIndex(v, &vehicle);
            _taguuid_t vid = {};
            vehicle->GetUuid(&vid);
            int n = 0;
            ctrls[k]->GetVehicleUnitCount(vid, &n);
            // Each vehicle must list as many units as the controller holds, here 1 board, 2
            // diagnosis units and 1 warning unit. Being fatal, the check also keeps the loop below
            // from reading past a shorter list.
            ASSERT_EQ(n, count) << "controller " << k << " vehicle " << v;
            for (int i = 0; i < count; ++i) {
                Obd2Core::IUnitBase* unit = nullptr;
                ASSERT_EQ(ctrls[k]->GetUnitByIdx(i, &unit), 0);
                _taguuid_t id = {};
                unit->GetUuid(&id);
                unit->Release();
                _taguuid_t listed = {};
                ctrls[k]->GetVehicleUnitByIdx(vid, i, &listed);
                EXPECT_EQ(std::memcmp(&listed, &id, sizeof(id)), 0)
                    << "controller " << k << " vehicle " << v << " unit " << i;
            }
        }
    }
    Stop();
}

// ---------------------------------------------------------------------------
// Background modes
// ---------------------------------------------------------------------------

TEST_F(MgrCtrlTest, PauseNeedsBackgroundRunAndHandshakesOnce)
{
    StartRunning();
    // A pause is accepted only from background run, so the same call is refused here and passes a
    // few lines further down.
    EXPECT_EQ(OLEnterBGPause(), -1);
    EXPECT_EQ(OLEnterBGRun(), 0);
    int bg = -1;
    EXPECT_EQ(OLIsBackground(&bg), 0);
    EXPECT_EQ(bg, 1);
    EXPECT_EQ(m_f.m_log.Count("sto.EnterBGRun"), 1);

    EXPECT_EQ(OLEnterBGPause(), 0);
    EXPECT_EQ(OLPeekCtrl()->IsPaused(), 1);
    // Pausing twice answers 0 again, but the counts below stay at one: the second call does not
    // pass the pause on to the parts.
    EXPECT_EQ(OLEnterBGPause(), 0);
    for (const char* once : {"net.Pause", "sto.Pause", "chunnellog.Pause", "User.EnterBGPause", "Fuel.EnterBGPause"}) {
        EXPECT_EQ(m_f.m_log.Count(once), 1) << once;
    }

    // One call undoes both steps, the pause and the background run.
    EXPECT_EQ(OLEnterFGRun(), 0);
    EXPECT_EQ(OLPeekCtrl()->IsPaused(), 0);
    EXPECT_EQ(OLIsBackground(&bg), 0);
    EXPECT_EQ(bg, 0);
    for (const char* once : {"net.Resume", "sto.Resume", "chunnellog.Resume", "VI.EnterFGRun"}) {
        EXPECT_EQ(m_f.m_log.Count(once), 1) << once;
    }
    // Background run without a pause: the foreground only clears the flag.
    EXPECT_EQ(OLEnterBGRun(), 0);
    EXPECT_EQ(OLEnterFGRun(), 0);
    // Still one from the return after the pause. Coming back without a pause must not resume parts
    // that were never stopped.
    EXPECT_EQ(m_f.m_log.Count("sto.Resume"), 1);
    EXPECT_EQ(OLIsBackground(nullptr), -4);

    // The thread runs again: a session code is acted upon.
    Session()->Push(1004);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.6"));
    Stop();
}

// Flat functions called on another thread in a loop while the main thread
// ends the logic and releases it: every call answers - a value, or -7 once
// no logic runs - none reaches a controller that is gone, and none makes a
// controller again.
TEST_F(MgrCtrlTest, FlatCallsOnAnotherThreadAcrossTheFinalRelease)
{
    StartRunning();
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::atomic<int> refusedAfter{0};
    std::atomic<bool> released{false};
    std::thread caller([&] {
        while (!stop.load()) {
            // Read before the calls are made. A round that overlaps the release may still get real
            // values, so only rounds that began after it are held to the -7.
            const bool after = released.load();
            int out = 0;
            const int codes[] = {OLIsLogined(&out), OLGetLocalAccountCnt(&out), OLDataChunnelLogGetRecordCount(),
                                 OLIsBackground(&out), OLDeviceFileOptRecvStat()};
            OLDataChunnelLogEnable(0);
            if (after) {
                for (int code : codes) {
                    refusedAfter.fetch_add(code == -7 ? 0 : 1);
                }
            }
            rounds.fetch_add(1);
        }
    });
    // Waits until the other thread is really calling, so the shutdown happens under calls and not
    // before the first of them.
    ASSERT_TRUE(WaitUntil([&] { return rounds.load() > 20; }));
    ASSERT_EQ(OLGlobalUninit(), 0);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.2"));
    OLGlobalRelease();
    released.store(true);
    // Taken after the release was announced. Twenty more rounds then guarantee that some began
    // after it and were checked for -7.
    const int at = rounds.load();
    EXPECT_TRUE(WaitUntil([&] { return rounds.load() > at + 20; }));
    stop.store(true);
    caller.join();
    EXPECT_EQ(refusedAfter.load(), 0) << "after the release every call answers -7";
    EXPECT_EQ(OLPeekCtrl(), nullptr) << "no call made a controller again";
}

TEST_F(MgrCtrlTest, BackgroundOperationsBeforeTheStartAnswerMinus1)
{
    m_f.m_holdStart = true;
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(OLEnterBGRun(), -1);
    EXPECT_EQ(OLEnterBGPause(), -1);
    // Returning to the foreground answers 0 although there was no background run to end, unlike
    // the two calls before it.
    EXPECT_EQ(OLEnterFGRun(), 0);
    Session()->HoldStart(false);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.1"));
    Stop();
}

// ---------------------------------------------------------------------------
// The adapter tour-file wrapper and the wrapper ids
// ---------------------------------------------------------------------------

struct CFileOptCalls {
    // Atomic because the callback may come on a thread other than the one that reads it.
    std::atomic<int> stat{0};
    void* context = nullptr;
};

tagOLIFDeviceFileOptSink_t FileOptRecord(CFileOptCalls* calls)
{
    // The record is zeroed, so the callbacks a test does not need are null. The object travels as
    // the context, which is how a plain function without captures finds it again; it has to
    // outlive the tour-file session.
    tagOLIFDeviceFileOptSink_t r;
    std::memset(&r, 0, sizeof(r));
    r.context = calls;
    r.OnFileStatRecved = [](void* c, int result) { static_cast<CFileOptCalls*>(c)->stat.store(result); };
    return r;
}

TEST_F(MgrCtrlTest, GlobalWrapperIsIdOneAndTheFirstRequestWrapperIdTwo)
{
    m_f.m_withFileOpt = true;
    StartRunning();
    CFileOptCalls calls;
    tagOLIFDeviceFileOptSink_t record = FileOptRecord(&calls);
    ASSERT_EQ(OLDeviceFileOptBegin(&record), 0);
    // The wrapper of the global event table took id 1 at the start, so the first request gets 2.
    EXPECT_EQ(OLGetDeviceFileOptSinkId(), 2u);
    EXPECT_EQ(OLGetSinkWrapperMgr()->IsHasSink(2), 1);
    IOLIFDeviceFileOptListenerSink* listener = m_f.m_fileOpt.load()->m_listener.load();
    ASSERT_NE(listener, nullptr);
    // Calls the listener that the worker was given. The 3 must travel through the wrapper into the
    // caller's record and arrive in the object behind its context.
    listener->OnFileStatRecved(3);
    EXPECT_EQ(calls.stat.load(), 3);

    EXPECT_EQ(OLDeviceFileOptEnd(), 0);
    EXPECT_EQ(OLGetDeviceFileOptSinkId(), 0u);
    // The registry is empty again although the global wrapper still exists: that one is not
    // counted here.
    EXPECT_EQ(OLGetSinkWrapperMgr()->GetSinkCount(), 0);
    EXPECT_EQ(m_f.m_log.Count("files.End"), 1);
    Stop();
}

TEST_F(MgrCtrlTest, RefusedTourFileSessionLeavesNoWrapper)
{
    m_f.m_withFileOpt = true;
    m_f.m_fileOptBeginAnswer = -1;
    StartRunning();
    CFileOptCalls calls;
    tagOLIFDeviceFileOptSink_t record = FileOptRecord(&calls);
    EXPECT_EQ(OLDeviceFileOptBegin(&record), -1);
    // A wrapper is needed to begin the session, so the refusal has to take it out again. Neither
    // the registry nor the stored id may keep a trace of it.
    EXPECT_EQ(OLGetSinkWrapperMgr()->GetSinkCount(), 0);
    EXPECT_EQ(OLGetDeviceFileOptSinkId(), 0u);
    EXPECT_EQ(OLDeviceFileOptBegin(nullptr), -4);
    Stop();

    // Without a tour-file worker (none built) the slot refuses as well.
    m_f.m_withFileOpt = false;
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.1", 2));
    EXPECT_EQ(OLDeviceFileOptBegin(&record), -1);
    EXPECT_EQ(OLGetSinkWrapperMgr()->GetSinkCount(), 0);
}

TEST_F(MgrCtrlTest, ReleaseDeletesWrappersOfRequestsThatNeverFinished)
{
    StartRunning();
    tagOLIFSink_t record = {};
    // The registry takes over the wrapper, and the test never deletes it. No request finishes
    // here, so the release has to free both.
    OLGetSinkWrapperMgr()->AddSink(new COLSinkWrapper(&record));
    tagOLIFSearchSink_t search = {};
    OLGetSinkWrapperMgr()->AddSink(new COLSearchSinkWrapper(&search));
    EXPECT_EQ(OLGetSinkWrapperMgr()->GetSinkCount(), 2);
    Stop();  // the leak checker sees any wrapper left behind
    EXPECT_EQ(OLGetSinkWrapperMgr(), nullptr);
}

// ---------------------------------------------------------------------------
// More of the frame
// ---------------------------------------------------------------------------

TEST_F(MgrCtrlTest, ANetworkTableRunsTheLogicOnItsBridgeInsteadOfTheDemo)
{
    int table = 0;  // the bridge stand-in does not read it
    tagOLIFGobalSink_t events = m_rec.Table();
    // A table that is not null is what selects the bridge; the null passed by Start selects the
    // demo.
    ASSERT_EQ(OLGlobalInit(m_work.c_str(), "logic_pack.db", 0, reinterpret_cast<const tagOLCBNSinkMgr_t*>(&table),
                           &events),
              0);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.1"));
    EXPECT_EQ(m_f.m_log.Count("bridge.Start"), 1);
    EXPECT_EQ(m_f.m_log.Count("net.Start"), 0);
    Stop();
    CLog& log = m_f.m_log;
    EXPECT_EQ(log.Count("bridge.Stop"), 1);
    EXPECT_EQ(log.Count("demo.release"), 1);  // released also when not used
    EXPECT_LT(log.IndexOf("event.2"), log.IndexOf("bridge.delete"));  // the bridge outlives the thread's use
}

TEST_F(MgrCtrlTest, ReleasedWithoutUninitStillTearsDown)
{
    StartRunning();
    // Without a shutdown request there is no wait for the ended event in between, so the release
    // itself has to bring the logic thread to its end and tear everything down once.
    OLGlobalRelease();
    EXPECT_EQ(OLPeekCtrl(), nullptr);
    EXPECT_EQ(m_f.m_log.Count("sto.Stop"), 1);
    EXPECT_EQ(m_f.m_log.Count("session.delete"), 1);
    EXPECT_EQ(m_f.m_log.Count("User.delete"), 1);
}

TEST_F(MgrCtrlTest, AdapterOperationsNeedTheirWorkersAndAVehicle)
{
    m_f.m_holdStart = true;
    ASSERT_EQ(Start(), 0);
    tagOLDeviceBT_t device = {};
    char16_t version[32] = {};
    // The same call gives two different refusals in this test: -1 while the managers are not there
    // yet, and -17 once they are but no vehicle has been selected.
    EXPECT_EQ(OLDeviceGetVersion(&device, version), -1);  // no user manager yet
    EXPECT_EQ(OLDeviceEnableDebug(&device, 1), -1);
    EXPECT_EQ(OLDeviceSelfCheck(&device), 0);             // queued; it waits for the core control
    int n = 0;
    EXPECT_EQ(OLDeviceFileOptGetNeedSyncFileCount(&n), -1);
    Session()->HoldStart(false);
    ASSERT_TRUE(m_f.m_log.WaitFor("event.1"));
    EXPECT_EQ(OLDeviceGetVersion(&device, version), -17);  // no vehicle selected
    EXPECT_EQ(OLDeviceEnableDebug(&device, 1), -17);
    EXPECT_EQ(OLDeviceGetVersion(nullptr, version), -4);
    EXPECT_EQ(OLDeviceSelfCheck(nullptr), -4);
    Stop();
}

// Locked calls keep coming from the user interface's thread while the logic
// thread reloads the managers again and again: each call either passes or
// answers -7, and every reload finishes.
TEST_F(MgrCtrlTest, LockedCallsDuringRepeatedReloadsPassOrAnswerMinus7)
{
    StartRunning();
    m_f.m_storage.m_user.m_version.store(1);
    std::atomic<bool> stop{false};
    std::atomic<int> passed{0};
    std::atomic<int> refused{0};
    std::atomic<int> other{0};
    std::thread caller([&] {
        while (!stop.load()) {
            // 5 is the count that the open gate lets through and -7 the refusal during a reload.
            // Anything else is collected separately and must not occur.
            int rc = OLDataChunnelLogGetRecordCount();
            (rc == 5 ? passed : rc == -7 ? refused : other).fetch_add(1);
        }
    });
    // The caller may not be scheduled while this thread reloads (one core, a
    // loaded machine): the reloads begin once its calls pass, and it goes on
    // until its calls pass again after the last reload.
    bool running = WaitUntil([&] { return passed.load() > 0; });
    constexpr int kReloads = 20;
    int reloads = 0;
    // Failures are carried in the flag instead of a fatal assertion, so the calling thread is
    // stopped and joined whatever happens here.
    for (; running && reloads < kReloads; ++reloads) {
        const int i = reloads;
        Session()->Push(1003, [i](CFakeSession* s) {
            s->m_state.store(OL_SESSION_ONLINE);
            // A new version each time, from 100 to 119, differs from the stored one. A repeated
            // version would only switch the managers online and reload nothing.
            s->m_result.dataVersion = 100 + i;
        });
        running = m_f.m_log.WaitFor("event.5", i + 1);
    }
    if (running) {
        const int before = passed.load();
        // Two further passes are asked for, not one: a single one could be a call that had its
        // answer before the counter was read and was only counted afterwards.
        running = WaitUntil([&] { return passed.load() > before + 1; });
    }
    stop.store(true);
    caller.join();
    ASSERT_TRUE(running) << "the caller's calls passed " << passed.load() << " times; " << reloads << " reloads";
    EXPECT_EQ(reloads, kReloads);
    EXPECT_EQ(other.load(), 0);
    EXPECT_EQ(m_f.m_log.Count("VI.Open1"), kReloads);
    // Each locked call that entered has also left again; a caller left in the count would point to
    // a way out that skips the leaving step.
    EXPECT_EQ(COLIFWrapper::GetCallerCount(), 0);
    EXPECT_EQ(COLIFWrapper::GetGate(), OL_GATE_OPEN);
    Stop();
}

} // namespace

// The user's own login, registration and logout reopen the managers behind the
// gate too: a locked call never meets a manager between Close and Open.
TEST_F(MgrCtrlTest, UserLoginRegistrationAndLogoutReopenBehindTheGate)
{
    StartRunning();
    CFakeDataChunnelLog* chunnelLog = m_f.m_chunnelLog.load();
    ASSERT_NE(chunnelLog, nullptr);
    struct tagCase_t {
        int code;
        const char* event;
    };
    for (const tagCase_t& c : {tagCase_t{1000, "event.4"}, tagCase_t{1001, "event.4"}, tagCase_t{1002, "event.6"}}) {
        SCOPED_TRACE(c.code);
        // New for each code and captured by reference, so the hook is cleared at the end of the
        // round, before they go out of scope.
        std::atomic<int> gate{-1};
        std::atomic<int> count{0};
        m_f.m_closeHook = [&](const std::string& name) {
            if (name == "VI") {
                gate.store(COLIFWrapper::GetGate());
                count.store(OLDataChunnelLogGetRecordCount());  // same thread: the gate alone decides
            }
        };
        // The codes 1000 and 1001 raise the same event, so the second round has to wait for one
        // more entry than the log already holds.
        int before = CountIn(m_f.m_log.Entries(), c.event);
        Session()->Push(c.code, [](CFakeSession* s) {
            s->m_error.store(0);
            s->m_state.store(OL_SESSION_ONLINE);
        });
        ASSERT_TRUE(m_f.m_log.WaitFor(c.event, before + 1));
        EXPECT_EQ(gate.load(), OL_GATE_RELOADING);
        EXPECT_EQ(count.load(), -7);
        EXPECT_EQ(COLIFWrapper::GetGate(), OL_GATE_OPEN);
        m_f.m_closeHook = nullptr;
    }
    Stop();
}
