// The account side end to end: the real controller, storage, vehicle core and
// pack installer of the built-in factory, started through the flat interface
// without a network table, so the demo back end answers in a temp work folder.
// The test clock stays where the test puts it (no instant sleep): the demo
// plays the service being offline when the wall clock's seconds end in 8, and
// the silent re-login waits on the tick the test sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>

#include "online/accounts/OLUserInfoApi.h"
#include "online/accounts/OLUserNotifyApi.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/api/COLSinkWrapperBase.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/core/demo/CDemoNetUserRecord.h"
#include "online/core/demo/CDemoNetWorkerUser.h"
#include "online/storage/COLMgrSto.h"
#include "tests/WaitKit.h"
#include "tests/online/core/CtrlTestKit.h"
#include "tools/pack_writer/CPackManifest.h"

using OLCtrlTest::CLog;
namespace fs = std::filesystem;

namespace {

constexpr int64_t kWallNotOffline = 1700000001;  // seconds ending in 1

// Every global event as "event.<code>" in the log, with the last values seen.
class CEvents {
public:
    tagOLIFGobalSink_t Table()
    {
        tagOLIFGobalSink_t t{};
        t.context = this;
        t.OnStarted = [](void* c) { Self(c)->Add(1); };
        t.OnExited = [](void* c) { Self(c)->Add(2); };
        t.OnUserLoginedFailed = [](void* c, int error) {
            Self(c)->m_lastValue.store(error);
            Self(c)->Add(3);
        };
        t.OnUserLoginedOnline = [](void* c, int online, const tagOLUserEncourageStatusInfo_t*) {
            Self(c)->m_lastValue.store(online);
            Self(c)->Add(4);
        };
        t.OnUserOnline = [](void* c, const tagOLUserEncourageStatusInfo_t*) { Self(c)->Add(5); };
        t.OnUserLogout = [](void* c) { Self(c)->Add(6); };
        t.OnUserEncourageStatusUpdate = [](void* c, const tagOLUserEncourageStatusInfo_t*) { Self(c)->Add(7); };
        return t;
    }
    int LastValue() const { return m_lastValue.load(); }
    CLog log;

private:
    static CEvents* Self(void* c) { return static_cast<CEvents*>(c); }
    void Add(int code) { log.Add("event." + std::to_string(code)); }
    std::atomic<int> m_lastValue{0};
};

std::u16string Name(const char16_t* text)
{
    std::u16string out;
    for (int i = 0; i < 64 && text[i] != 0; ++i) {
        out.push_back(text[i]);
    }
    return out;
}

std::u16string CurAccount()
{
    char16_t name[64] = {};
    EXPECT_EQ(OLGetCurAccount(name), 0);
    return Name(name);
}

int Online()
{
    int online = -1;
    EXPECT_EQ(OLIsOnlineLogined(&online), 0);
    return online;
}

class DemoAccountFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info->name();
        std::replace(name.begin(), name.end(), '/', '_');  // a parameterised test's name holds its index
        m_dir = (fs::temp_directory_path() / ("kv_demo_acc_" + std::to_string(getpid()) + "_" + name)).string();
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_work = m_dir + "/work/";
        SysTestClockInstall(100000, kWallNotOffline);
        COLSinkWrapperBase::ResetWrapperIDs();
        OLSetCtrlFactory(nullptr);
        m_pack = ShipPack();
    }
    void TearDown() override
    {
        if (OLPeekCtrl() != nullptr) {
            if (OLGlobalUninit() == 0) {
                m_events.log.WaitFor("event.2", m_starts);
            }
            OLGlobalRelease();
        }
        SysTestClockRemove();
        OLSetWorkPath("");
        fs::remove_all(m_dir);
    }

    // The application's pack, written by the pack writer from its sources.
    std::string ShipPack()
    {
        kv_pack::CLogicPackWriter writer;
        kv_pack::CPackManifest manifest;
        fs::create_directories(m_dir + "/scratch");
        fs::create_directories(m_dir + "/app");
        EXPECT_EQ(manifest.Build(std::string(KV_PACK_DATA_DIR) + "logic_pack.txt", m_dir + "/scratch/", writer), 0)
            << manifest.GetError();
        const std::string path = m_dir + "/app/logic_pack.db";
        EXPECT_EQ(writer.WriteFile(path), 0);
        return path;
    }
    void Start()
    {
        tagOLIFGobalSink_t table = m_events.Table();
        ASSERT_EQ(OLGlobalInit(m_work.c_str(), m_pack.c_str(), 0, nullptr, &table), 0);
        ++m_starts;
        ASSERT_TRUE(m_events.log.WaitFor("event.1", m_starts));
    }
    void Stop()
    {
        ASSERT_EQ(OLGlobalUninit(), 0);
        ASSERT_TRUE(m_events.log.WaitFor("event.2", m_starts));
        OLGlobalRelease();
    }
    int LocalAccounts()
    {
        int n = -1;
        EXPECT_EQ(OLGetLocalAccountCnt(&n), n);  // the count is also the answer
        return n;
    }
    int VehicleCount()
    {
        int n = -1;
        EXPECT_EQ(OLUserInfoGetVehicleCount(&n), 0);
        return n;
    }
    // The demo's own record of an account, read from its folder.
    bool DemoRecord(const char* account, CDemoNetUserRecord* rec)
    {
        return rec->Load((m_work + "demo_net/" + account + "/userinfo/mgr.db").c_str()) == 1;
    }
    std::map<std::string, fs::file_time_type> PackStamps()
    {
        std::map<std::string, fs::file_time_type> out;
        for (const auto& entry : fs::recursive_directory_iterator(m_work + "pack")) {
            if (entry.is_regular_file()) {
                out[entry.path().string()] = entry.last_write_time();
            }
        }
        return out;
    }

    std::string m_dir;
    std::string m_work;
    std::string m_pack;
    CEvents m_events;
    int m_starts = 0;
};

TEST_F(DemoAccountFlowTest, FirstStartOpensTheDefaultAccountAndASecondStartUnpacksNothing)
{
    Start();
    EXPECT_EQ(LocalAccounts(), 0);
    EXPECT_EQ(Online(), 0);
    EXPECT_EQ(CurAccount(), u"TessavroneDef");
    Stop();

    // The default account is the first of the storage's account list.
    OLSetWorkPath(m_work.c_str());
    {
        COLMgrSto sto;
        ASSERT_EQ(sto.Start(), 0);
        ASSERT_GE(sto.GetUserCnt(), 1);
        EXPECT_EQ(Name(sto.GetUserAccountAt(0)), u"TessavroneDef");
        sto.Stop();
    }
    OLSetWorkPath("");

    const auto before = PackStamps();
    ASSERT_FALSE(before.empty());
    Start();
    EXPECT_EQ(PackStamps(), before);  // no file written again, none added
    EXPECT_EQ(LocalAccounts(), 0);
    EXPECT_EQ(CurAccount(), u"TessavroneDef");
}

TEST_F(DemoAccountFlowTest, RegistrationOnTheDemoLogsInOnlineAndTheFlatFunctionsServeTheAccount)
{
    Start();
    tagOLUserSecondaryInfo_t info{};
    SysWcsCpy(info.nickName, 64, u"Al");
    ASSERT_EQ(OLRegisterAccount(u"alice", u"pw1", &info), 0);
    ASSERT_TRUE(m_events.log.WaitFor("event.4"));
    EXPECT_EQ(m_events.LastValue(), 1);
    EXPECT_EQ(Online(), 1);
    EXPECT_EQ(CurAccount(), u"alice");
    ASSERT_EQ(LocalAccounts(), 1);
    char16_t listed[64] = {};
    ASSERT_EQ(OLGetLocalAccount(0, listed), 0);
    EXPECT_EQ(Name(listed), u"alice");

    // The registration's vehicle, as the account now holds it.
    ASSERT_EQ(VehicleCount(), 1);
    tagOLVehicleInfo_t first{};
    ASSERT_EQ(OLUserInfoGetVehicleAtIdx(0, &first), 0);
    EXPECT_EQ(first.base.gasKind, 92);
    EXPECT_FLOAT_EQ(first.base.vehicleED, 1.4f);
    EXPECT_FLOAT_EQ(first.base.gasPrice, 8.0f);
    EXPECT_EQ(first.base.gearBoxKind, 1);
    EXPECT_EQ(first.maintain.distSpan, 5000000);
    EXPECT_EQ(first.maintain.timeSpan, 7776000);
    tagOLUserSecondaryInfo_t read{};
    ASSERT_EQ(OLUserInfoGetSecondaryInfo(&read), 0);
    EXPECT_EQ(Name(read.nickName), u"Al");

    // A vehicle added with zero fuel fields goes to the demo with the next steps.
    tagOLVehicleInfo_t added{};
    SysWcsCpy(added.base.vehicleID, 32, u"KV-34");
    ASSERT_EQ(OLUserInfoAddVehicle(&added), 0);
    EXPECT_EQ(added.base.gasKind, 92);
    EXPECT_FLOAT_EQ(added.base.vehicleED, 1.4f);
    EXPECT_FLOAT_EQ(added.base.gasPrice, 8.0f);
    EXPECT_NE(SysMemCmp(&added.id, &first.id, sizeof(_taguuid_t)), 0);
    EXPECT_EQ(VehicleCount(), 2);
    tagOLVehicleInfo_t out{};
    EXPECT_EQ(OLUserInfoGetVehicleAtIdx(2, &out), -4);
    _taguuid_t unknown{};
    EXPECT_EQ(OLUserInfoGetVehicleById(&unknown, &out), -17);
    ASSERT_TRUE(m_events.log.WaitFor("event.7"));  // the upload's score status

    // A new portrait goes up on its own; the demo keeps the picture under its name.
    const std::string portrait = m_dir + "/me.png";
    {
        FILE* f = std::fopen(portrait.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("PORTRAIT", f);
        std::fclose(f);
    }
    ASSERT_EQ(OLUserInfoGetSecondaryInfo(&read), 0);
    SysStrCpy(read.portraitFilePath, sizeof(read.portraitFilePath), portrait.c_str());
    ASSERT_EQ(OLUserInfoSetSecondaryInfo(&read), 0);
    ASSERT_TRUE(m_events.log.WaitFor("event.7", 2));
    tagOLUserSecondaryInfo_t again{};
    ASSERT_EQ(OLUserInfoGetSecondaryInfo(&again), 0);
    EXPECT_NE(std::string(again.portraitFilePath), "");  // storage's own copy
    EXPECT_NE(std::string(again.portraitFilePath), portrait);

    // Logout opens the default account, a login brings alice back online.
    ASSERT_EQ(OLLogoutAccount(), 0);
    ASSERT_TRUE(m_events.log.WaitFor("event.6"));
    EXPECT_EQ(CurAccount(), u"TessavroneDef");
    ASSERT_EQ(OLLoginAccount(u"alice", u"pw1"), 0);
    ASSERT_TRUE(m_events.log.WaitFor("event.4", 2));
    EXPECT_EQ(m_events.LastValue(), 1);
    EXPECT_EQ(VehicleCount(), 2);
    Stop();

    // What the demo kept (read once it has stopped writing).
    CDemoNetUserRecord rec;
    ASSERT_TRUE(DemoRecord("alice", &rec));
    ASSERT_EQ(rec.vehicles.size(), 2u);
    EXPECT_EQ(Name(rec.vehicles[1].base.plateNumber), u"KV-34");
    EXPECT_NE(rec.info.portraitName[0], 0);
}

TEST_F(DemoAccountFlowTest, StartLoginAnsweredOfflineOpensTheLocalCopyAndTheRetryGoesOnline)
{
    Start();
    tagOLUserSecondaryInfo_t info{};
    ASSERT_EQ(OLRegisterAccount(u"alice", u"pw1", &info), 0);
    ASSERT_TRUE(m_events.log.WaitFor("event.4"));
    ASSERT_EQ(Online(), 1);
    Stop();

    // The demo answers the start login with -21: alice's local copy opens.
    CDemoNetWorkerUser::SetOfflineLogins(CDemoNetWorkerUser::kOfflineAlways);
    struct Restore {
        ~Restore() { CDemoNetWorkerUser::SetOfflineLogins(CDemoNetWorkerUser::kOfflineNever); }
    } restore;
    Start();
    EXPECT_EQ(CurAccount(), u"alice");
    EXPECT_EQ(Online(), 0);
    EXPECT_EQ(VehicleCount(), 1);
    EXPECT_EQ(m_events.log.Count("event.3"), 0);  // the failed start login is not reported

    // More than 10,000 ms later, the demo serving again, the silent re-login
    // succeeds.
    CDemoNetWorkerUser::SetOfflineLogins(CDemoNetWorkerUser::kOfflineNever);
    SysTestClockAdvance(10001);
    ASSERT_TRUE(m_events.log.WaitFor("event.5"));
    EXPECT_EQ(Online(), 1);
    EXPECT_EQ(CurAccount(), u"alice");
    Stop();
}

// The screens keep asking about the account, and the application goes to the
// background and back, while the user logs out and in again: every answer
// comes from an open account, or is -7 while the controller switches; no call
// reaches the storage or the core of an account being closed. Each switch
// takes about a second of the logic's turns, so the 20 switches run as four
// independent rounds of five, side by side when the tests run in parallel.
class DemoAccountSwitchRounds : public DemoAccountFlowTest, public ::testing::WithParamInterface<int> {};

TEST_P(DemoAccountSwitchRounds, ScreenCallsWhileTheUserLogsOutAndInAgainMeetOnlyAnOpenAccount)
{
    Start();
    tagOLUserSecondaryInfo_t info{};
    ASSERT_EQ(OLRegisterAccount(u"alice", u"pw1", &info), 0);
    ASSERT_TRUE(m_events.log.WaitFor("event.4"));
    ASSERT_EQ(VehicleCount(), 1);

    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    std::atomic<int> closed{0};
    std::atomic<int> unexpected{0};
    auto note = [&](int ret) {
        if (ret == 0) {
            answered.fetch_add(1);
        } else if (ret == -7) {
            closed.fetch_add(1);
        } else {
            unexpected.fetch_add(1);
        }
    };
    std::thread screen([&] {
        while (!stop.load()) {
            int32_t n = 0;
            note(OLUserNotifyGetNotifyCnt(&n));
            note(OLUserNotifyGetUnreadedNotifyCnt(&n));
            int vehicles = 0;
            int ret = OLUserInfoGetVehicleCount(&vehicles);
            note(ret);
            if (ret == 0 && vehicles != 1) {
                unexpected.fetch_add(1);  // both accounts hold one vehicle
            }
        }
    });
    std::atomic<int> trips{0};
    std::thread background([&] {
        while (!stop.load()) {
            OLEnterBGRun();
            OLEnterFGRun();
            trips.fetch_add(1);
            std::this_thread::yield();
        }
    });
    // The two threads may not be scheduled while this one switches (one
    // core, a loaded machine): the switches begin once both have run, and
    // end once the screens have had answers from the account opened last.
    kvtest::Outcome running = kvtest::PollUntil("the screens' first answer and the first trip to the background",
                                                [&] { return answered.load() > 0 && trips.load() > 0; });
    constexpr int kCycles = 5;
    int cycle = 0;
    for (; running && cycle < kCycles; ++cycle) {
        if (OLLogoutAccount() != 0 || !m_events.log.WaitFor("event.6", cycle + 1)) {
            break;
        }
        if (OLLoginAccount(u"alice", u"pw1") != 0 || !m_events.log.WaitFor("event.4", cycle + 2)) {
            break;
        }
    }
    if (running && cycle == kCycles) {
        const int before = answered.load();
        running = kvtest::PollUntil("the screens' answers after the last sign-in",
                                    [&] { return answered.load() > before + 2; });
    }
    stop.store(true);
    screen.join();
    background.join();
    EXPECT_TRUE(running);
    EXPECT_EQ(cycle, kCycles);
    EXPECT_EQ(unexpected.load(), 0);
    EXPECT_EQ(CurAccount(), u"alice");
    EXPECT_EQ(VehicleCount(), 1);
    Stop();
}

INSTANTIATE_TEST_SUITE_P(Round, DemoAccountSwitchRounds, ::testing::Range(0, 4));

}  // namespace
