// The demo account worker through the request manager: register, login with
// the clock rule and the password check, password change, pictures, vehicles.
#include "tests/online/core/demo/DemoNetKit.h"

#include <vector>

#include "online/core/demo/CDemoNetWorkerUser.h"
#include "online/core/demo/CDemoNetUserRecord.h"
#include "online/core/net/COLCBNActionUserGetPortrait.h"
#include "online/core/net/COLCBNActionUserLogin.h"
#include "online/core/net/COLCBNActionUserLogoff.h"
#include "online/core/net/COLCBNActionUserRegister.h"
#include "online/core/net/COLCBNActionUserSyncUserInfo.h"
#include "online/core/net/COLCBNActionUserUpdatePW.h"
#include "online/core/net/COLCBNActionUserUpdatePortrait.h"
#include "online/core/net/COLCBNActionUserUpdateVehicleDynaInfo.h"

namespace {

// The record is zeroed before the text goes in, so whatever the two strings don't fill compares
// and saves as zeros. An empty password therefore leaves nothing but zero bytes in its field. 64
// and 32 are the capacities handed to DemoSetText for the two fields.
tagOLCBNUserAccount_t Account(const char* name, const char* password)
{
    tagOLCBNUserAccount_t a;
    std::memset(&a, 0, sizeof(a));
    DemoSetText(a.account, 64, name);
    DemoSetText(a.password, 32, password);
    return a;
}

// Makes n vehicles that can be told apart by their bytes. Ids run from DemoId(0x10) upwards, and
// each adapter is marked in raw[8]: Vehicles(3) gives 0xA0, an empty adapter and 0xA2. Tests below
// rebuild these ids and marks by hand, so a change here must be carried over to them.
std::vector<tagOLCBNVehicleInfo_t> Vehicles(int n)
{
    std::vector<tagOLCBNVehicleInfo_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::memset(&v[static_cast<size_t>(i)], 0, sizeof(tagOLCBNVehicleInfo_t));
        v[static_cast<size_t>(i)].base.vehicleId = DemoId(static_cast<uint8_t>(0x10 + i));
        // The middle vehicle has no adapter: an all-zero record.
        if (i != 1) {
            v[static_cast<size_t>(i)].device.kind = 1;
            v[static_cast<size_t>(i)].device.payload.raw[8] = static_cast<uint8_t>(0xA0 + i);
        }
    }
    return v;
}

// Building a std::u16string from a null pointer is undefined, so null becomes an empty string and
// a missing text fails its comparison instead of crashing the test.
std::u16string Text(const char16_t* s) { return s == nullptr ? std::u16string() : std::u16string(s); }

class DemoNetUserTest : public DemoNetTest {
protected:
    // Sends a registration through the request manager and hands back its result code. A
    // successful one also makes the account the current one: tests go on to change the password or
    // update vehicles without a login in between.
    int Register(const char* name, const char* password, int vehicles = 0)
    {
        auto* r = new COLCBNActionUserRegister;
        tagOLCBNUserAccount_t a = Account(name, password);
        std::vector<tagOLCBNVehicleInfo_t> v = Vehicles(vehicles);
        // data() of an empty vector need not be null, so a count of 0 is paired with an explicit
        // null pointer.
        r->SetParam(&a, nullptr, vehicles, v.empty() ? nullptr : v.data());
        return SendCode(r);
    }
    int Login(const char* name, const char* password)
    {
        auto* r = new COLCBNActionUserLogin;
        tagOLCBNUserAccount_t a = Account(name, password);
        r->SetParam(&a);
        return SendCode(r);
    }
    int Logoff()
    {
        auto* r = new COLCBNActionUserLogoff;
        return SendCode(r);
    }
    // No account name is sent, since the change applies to the current account. Account() serves
    // here only to lay both passwords out as the fixed 32-character fields that SetParam takes
    // from it.
    int ChangePassword(const char* oldPW, const char* newPW)
    {
        auto* r = new COLCBNActionUserUpdatePW;
        tagOLCBNUserAccount_t o = Account("", oldPW);
        tagOLCBNUserAccount_t n = Account("", newPW);
        r->SetParam(o.password, n.password);
        return SendCode(r);
    }
    // Loads the account file afresh on each call, so expectations on the result check what the
    // worker has written to disk and not what it keeps in memory.
    CDemoNetUserRecord Stored(const char* name)
    {
        CDemoNetUserRecord rec;
        rec.Load(Path(std::string("demo_net/") + name + "/userinfo/mgr.db").c_str());
        return rec;
    }
};

TEST_F(DemoNetUserTest, RegisterAnswersAdaptersInOrderAndASecondRegisterLeavesTheFile)
{
    auto* r = new COLCBNActionUserRegister;
    tagOLCBNUserAccount_t a = Account("alice", "secret");
    std::vector<tagOLCBNVehicleInfo_t> v = Vehicles(3);
    r->SetParam(&a, nullptr, 3, v.data());
    Send<COLCBNActionUserRegister>(r, [&](COLCBNActionUserRegister* q) {
        ASSERT_EQ(q->GetRet(), 0);
        ASSERT_EQ(q->GetDeviceCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(std::memcmp(q->GetDeviceByIdx(i), &v[static_cast<size_t>(i)].device,
                          sizeof(tagOLCBNVehicleDeviceInfo_t)),
                0);
        }
        // A vehicle without an adapter still takes its place in the answer as an all-zero record.
        // This keeps index i of the answer in step with index i of the vehicles sent.
        tagOLCBNVehicleDeviceInfo_t zero {};
        EXPECT_EQ(std::memcmp(q->GetDeviceByIdx(1), &zero, sizeof(zero)), 0);
        const tagOLUserEncourageStatusInfo_t* s = q->GetScoreStatus();
        EXPECT_EQ(s->isUpLevel, 1);
        EXPECT_EQ(s->level, 1);
        // The score in the answer and the one in the file differ: the answer shows the 10 points
        // of the registration, while the record below starts at 3. The first login counts on from
        // that 3.
        EXPECT_EQ(s->score, 10);
        ASSERT_EQ(s->recordCount, 1);
        EXPECT_EQ(Text(s->records[0].title), u"Register Suc!!");
        EXPECT_EQ(s->records[0].score, 10);
        EXPECT_EQ(q->GetSyncTime(), kDemoNow);
    });
    const std::string file = Path("demo_net/alice/userinfo/mgr.db");
    CDemoNetUserRecord rec = Stored("alice");
    EXPECT_EQ(rec.level, 1);
    EXPECT_EQ(rec.score, 3);
    EXPECT_EQ(rec.vehicles.size(), 3u);
    // The bytes are kept so that the refused registration further down can be shown to leave the
    // file exactly as it was.
    const std::string before = ReadFile(file);
    // The password is kept only as a salted hash.
    const std::string clear(reinterpret_cast<const char*>(u"secret"), 12);
    EXPECT_EQ(before.find(clear), std::string::npos);

    // The clock moves on first, so a save that carried the current time would show up as changed
    // bytes in the comparison below.
    SysTestClockSetTime(kDemoNow + 100);
    EXPECT_EQ(Register("alice", "other"), -25);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(Register("bob", ""), -24);
    EXPECT_FALSE(Exists(Path("demo_net/bob/userinfo/mgr.db")));
}

TEST_F(DemoNetUserTest, LoginFollowsTheClockRuleAndChecksThePassword)
{
    // The test programs turn the clock rule off; this test is about it.
    CDemoNetWorkerUser::SetOfflineLogins(CDemoNetWorkerUser::kOfflineByClock);
    // The login mode is static and outlives the test. A destructor puts it back even when an
    // ASSERT leaves the test early, so later tests don't inherit the clock rule.
    struct Restore {
        ~Restore() { CDemoNetWorkerUser::SetOfflineLogins(CDemoNetWorkerUser::kOfflineNever); }
    } restore;
    ASSERT_EQ(Register("alice", "secret"), 0);
    EXPECT_EQ(Logoff(), 0);
    EXPECT_EQ(Login("nobody", "secret"), -17);

    SysTestClockSetTime(1700000008);
    // The password is right, so -21 comes from the clock rule alone. One second later the login
    // gets as far as the password check. A login refused this way earns nothing, and the stored
    // level stays 1.
    EXPECT_EQ(Login("alice", "secret"), -21);
    EXPECT_EQ(Stored("alice").level, 1);

    SysTestClockSetTime(1700000009);
    // The clock now allows logins, so -24 is the answer of the password check. The score is still
    // 3, as a failed login isn't counted.
    EXPECT_EQ(Login("alice", "wrong"), -24);
    EXPECT_EQ(Stored("alice").score, 3);

    auto* r = new COLCBNActionUserLogin;
    tagOLCBNUserAccount_t a = Account("alice", "secret");
    r->SetParam(&a);
    Send<COLCBNActionUserLogin>(r, [](COLCBNActionUserLogin* q) {
        ASSERT_EQ(q->GetRet(), 0);
        const tagOLUserEncourageStatusInfo_t* s = q->GetScoreStatus();
        EXPECT_EQ(s->isUpLevel, 1);
        // A successful login raises the level by one, from 1 to 2, and adds its 3 points to the
        // stored 3, giving 6. The same values must then be found in the file.
        EXPECT_EQ(s->level, 2);
        EXPECT_EQ(s->score, 6);
        ASSERT_EQ(s->recordCount, 1);
        EXPECT_EQ(Text(s->records[0].title), u"Login Level up");
        EXPECT_EQ(s->records[0].score, 3);
    });
    CDemoNetUserRecord rec = Stored("alice");
    EXPECT_EQ(rec.level, 2);
    EXPECT_EQ(rec.score, 6);
}

TEST_F(DemoNetUserTest, AFixedRuleHoldsWhateverTheClockSays)
{
    ASSERT_EQ(Register("alice", "secret"), 0);
    struct Restore {
        ~Restore() { CDemoNetWorkerUser::SetOfflineLogins(CDemoNetWorkerUser::kOfflineNever); }
    } restore;
    // These are the two seconds at which the clock rule gives opposite answers. Trying both fixed
    // modes at each of them shows that the clock no longer has a say.
    for (int64_t second : {1700000008LL, 1700000009LL}) {
        SysTestClockSetTime(second);
        CDemoNetWorkerUser::SetOfflineLogins(CDemoNetWorkerUser::kOfflineAlways);
        EXPECT_EQ(Login("alice", "secret"), -21) << second;
        CDemoNetWorkerUser::SetOfflineLogins(CDemoNetWorkerUser::kOfflineNever);
        EXPECT_EQ(Login("alice", "secret"), 0) << second;
    }
}

TEST_F(DemoNetUserTest, PasswordChangeComparesTheOldPassword)
{
    ASSERT_EQ(Register("alice", "secret"), 0);
    // Neither a wrong old password nor an empty new one changes anything, which the successful
    // change from "secret" two lines on confirms.
    EXPECT_EQ(ChangePassword("wrong", "newpass"), -24);
    EXPECT_EQ(ChangePassword("secret", ""), -24);
    EXPECT_EQ(ChangePassword("secret", "newpass"), 0);
    EXPECT_EQ(Login("alice", "secret"), -24);
    EXPECT_EQ(Login("alice", "newpass"), 0);
    EXPECT_EQ(Logoff(), 0);
    // After the logoff there is no current account to change, so the answer is -7 even though the
    // old password is right.
    EXPECT_EQ(ChangePassword("newpass", "third"), -7);
}

// An account file written before passwords were hashed still logs in, and the
// login replaces the clear password with its hash.
TEST_F(DemoNetUserTest, ClearPasswordOfAnOlderFileIsReplacedAtLogin)
{
    CDemoNetUserRecord rec;
    // The password is put into the record directly, without going through the worker, so Save
    // writes it in clear as an older file would hold it.
    rec.account = Account("old", "plain");
    rec.level = 4;
    const std::string file = Path("demo_net/old/userinfo/mgr.db");
    // No registration has made this account's directory, so the test creates it before saving.
    std::filesystem::create_directories(Path("demo_net/old/userinfo"));
    ASSERT_EQ(rec.Save(file.c_str()), 1);
    EXPECT_EQ(Login("old", "wrong"), -24);
    EXPECT_EQ(Login("old", "plain"), 0);
    // Five UTF-16 characters make 10 bytes.
    const std::string clear(reinterpret_cast<const char*>(u"plain"), 10);
    EXPECT_EQ(ReadFile(file).find(clear), std::string::npos);
    // The second login is checked against the hash that the first one stored, which shows that the
    // replaced password still opens the account.
    EXPECT_EQ(Login("old", "plain"), 0);
    // Two successful logins raise the level from 4 to 6. The one with the wrong password doesn't
    // count.
    EXPECT_EQ(Stored("old").level, 6);
}

// A record that no longer parses stays on disk as it is: every change of the
// current account and the password change fail with -1 instead of saving an
// empty record over it, and no empty password opens it afterwards.
TEST_F(DemoNetUserTest, DamagedRecordIsNeverSavedOverAndAnEmptyPasswordNeverMatches)
{
    // Registering makes alice the current account, and this must happen before the file is
    // damaged, because the updates below work on the current account.
    ASSERT_EQ(Register("alice", "secret", 2), 0);
    const std::string file = Path("demo_net/alice/userinfo/mgr.db");
    const std::string whole = ReadFile(file);
    WriteFile(file, whole.substr(0, whole.size() / 2));
    ASSERT_EQ(SysSafeFileCommit(file.c_str()), 1);  // damaged content, consistent checksum
    // Read after the commit, so the later comparisons are against the file as the worker finds it.
    const std::string damaged = ReadFile(file);

    auto* sync = new COLCBNActionUserSyncUserInfo;
    tagOLCBNUserInfo_t info {};
    sync->SetParam(&info, 0, nullptr);
    EXPECT_EQ(SendCode(sync), -1);
    auto* dyna = new COLCBNActionUserUpdateVehicleDynaInfo;
    // This is the id of the first registered vehicle. An unknown id would be answered with -17, so
    // -1 here speaks for the damaged record.
    _taguuid_t id = DemoId(0x10);
    tagOLCBNVehicleDynaInfo_t d {};
    dyna->SetParam(&id, &d);
    EXPECT_EQ(SendCode(dyna), -1);
    // An emptied record has an all-zero password, which an empty old password could match. The
    // change must fail on the unreadable record before it gets that far.
    EXPECT_EQ(ChangePassword("", "newpass"), -1);
    EXPECT_EQ(ChangePassword("secret", "newpass"), -1);
    EXPECT_EQ(ReadFile(file), damaged);

    EXPECT_EQ(Logoff(), 0);
    EXPECT_NE(Login("alice", ""), 0);
    EXPECT_NE(Login("alice", "newpass"), 0);
    EXPECT_EQ(ReadFile(file), damaged);

    // An all-zero password field (what an emptied record holds) is no password.
    CDemoNetUserRecord zero;
    zero.account = Account("zero", "");
    std::filesystem::create_directories(Path("demo_net/zero/userinfo"));
    ASSERT_EQ(zero.Save(Path("demo_net/zero/userinfo/mgr.db").c_str()), 1);
    EXPECT_EQ(Login("zero", ""), -24);
    // Neither does an empty password match a hashed one.
    ASSERT_EQ(Register("bob", "secret"), 0);
    EXPECT_EQ(Logoff(), 0);
    EXPECT_EQ(Login("bob", ""), -24);
    EXPECT_EQ(Register("carol", ""), -24);
}

TEST_F(DemoNetUserTest, UnsafeAccountNamesAreRefused)
{
    for (const char* name : {"../evil", "a/b", "..", "x\\y", ""}) {
        SCOPED_TRACE(name);
        // A name that could lead out of its own directory, or an empty one, is answered with -4
        // for registration and login alike.
        EXPECT_EQ(Register(name, "secret"), -4);
        EXPECT_EQ(Login(name, "secret"), -4);
    }
    // Joined to demo_net, "../evil" would end up here, one level above the account directories.
    EXPECT_FALSE(Exists(Path("evil")));
    EXPECT_FALSE(Exists(Path("demo_net/evil")));
}

TEST_F(DemoNetUserTest, DynamicDistancesAreTotalledOverTheVehicles)
{
    ASSERT_EQ(Register("alice", "secret", 2), 0);
    for (int i = 0; i < 2; ++i) {
        auto* r = new COLCBNActionUserUpdateVehicleDynaInfo;
        _taguuid_t id = DemoId(static_cast<uint8_t>(0x10 + i));
        tagOLCBNVehicleDynaInfo_t dyna {};
        dyna.travelDistance = i == 0 ? 500 : 300;
        dyna.travelTime = 60;
        r->SetParam(&id, &dyna);
        // Starting at -1 makes a callback that never ran, or left early at its ASSERT, show up in
        // the checks after it.
        int dist = -1;
        int time = -1;
        Send<COLCBNActionUserUpdateVehicleDynaInfo>(r, [&](COLCBNActionUserUpdateVehicleDynaInfo* q) {
            ASSERT_EQ(q->GetRet(), 0);
            dist = q->GetScoreStatus()->driveDist;
            time = q->GetScoreStatus()->driveTime;
        });
        // Each answer carries the totals of the whole account, not of the vehicle just updated:
        // 500, then 500 + 300 = 800, with 60 and then 120 for the time.
        EXPECT_EQ(dist, i == 0 ? 500 : 800);
        EXPECT_EQ(time, i == 0 ? 60 : 120);
    }
    auto* r = new COLCBNActionUserUpdateVehicleDynaInfo;
    // The account's vehicles have the ids DemoId(0x10) and DemoId(0x11), so this one matches
    // neither. The update is refused with -17 and the stored total stays at 800.
    _taguuid_t unknown = DemoId(0x77);
    tagOLCBNVehicleDynaInfo_t dyna {};
    r->SetParam(&unknown, &dyna);
    EXPECT_EQ(SendCode(r), -17);
    EXPECT_EQ(Stored("alice").driveDist, 800);
}

TEST_F(DemoNetUserTest, PortraitIsStoredCopiedOutAndRemoved)
{
    ASSERT_EQ(Register("alice", "secret"), 0);
    const std::string src = Path("in/face.png");
    WriteFile(src, "PNGDATA");
    std::u16string name;
    auto* up = new COLCBNActionUserUpdatePortrait;
    up->SetParam(src.c_str());
    Send<COLCBNActionUserUpdatePortrait>(up, [&](COLCBNActionUserUpdatePortrait* q) {
        ASSERT_EQ(q->GetRet(), 0);
        name = Text(q->GetPicName());
    });
    // The worker gives the picture a 32-character name of its own. The answer leaves out the
    // extension, so the path below adds ".png".
    ASSERT_EQ(name.size(), 32u);
    const std::string stored = Path("demo_net/alice/userinfo/" + std::string(name.begin(), name.end()) + ".png");
    EXPECT_EQ(ReadFile(stored), "PNGDATA");

    auto* get = new COLCBNActionUserGetPortrait;
    const std::string out = Path("out/face.png");
    get->SetParam(name.c_str(), out.c_str());
    EXPECT_EQ(SendCode(get), 0);
    EXPECT_EQ(ReadFile(out), "PNGDATA");

    // A copy that cannot be written is not reported as success.
    auto* bad = new COLCBNActionUserGetPortrait;
    // out/face.png was just written as a plain file, so nothing can be created beneath it. The
    // picture itself exists, hence -1 and not the -17 of an unknown picture.
    bad->SetParam(name.c_str(), Path("out/face.png/inside").c_str());
    EXPECT_EQ(SendCode(bad), -1);

    auto* clear = new COLCBNActionUserUpdatePortrait;
    // An empty path asks for the picture to be removed. The answer then has an empty name and the
    // stored file is gone.
    clear->SetParam("");
    Send<COLCBNActionUserUpdatePortrait>(clear, [](COLCBNActionUserUpdatePortrait* q) {
        EXPECT_EQ(q->GetRet(), 0);
        EXPECT_EQ(Text(q->GetPicName()), u"");
    });
    EXPECT_FALSE(Exists(stored));
    auto* none = new COLCBNActionUserGetPortrait;
    none->SetParam(name.c_str(), out.c_str());
    EXPECT_EQ(SendCode(none), -17);
}

TEST_F(DemoNetUserTest, SyncReplacesVehiclesAndTotals)
{
    ASSERT_EQ(Register("alice", "secret", 1), 0);
    std::vector<tagOLCBNVehicleInfo_t> v = Vehicles(3);
    v[0].dyna.travelDistance = 10;
    v[2].dyna.travelDistance = 5;
    auto* r = new COLCBNActionUserSyncUserInfo;
    tagOLCBNUserInfo_t info {};
    DemoSetText(info.nickname, 64, "Al");
    r->SetParam(&info, 3, v.data());
    Send<COLCBNActionUserSyncUserInfo>(r, [&](COLCBNActionUserSyncUserInfo* q) {
        ASSERT_EQ(q->GetRet(), 0);
        // The total is worked out from the vehicles sent: 10 + 0 + 5 = 15. Unlike a login, a sync
        // raises no level.
        EXPECT_EQ(q->GetScoreStatus()->driveDist, 15);
        EXPECT_EQ(q->GetScoreStatus()->isUpLevel, 0);
        ASSERT_NE(q->GetDeviceByIdx(2), nullptr);
        // Vehicles() marks the third adapter with 0xA0 + 2.
        EXPECT_EQ(q->GetDeviceByIdx(2)->payload.raw[8], 0xA2);
    });
    CDemoNetUserRecord rec = Stored("alice");
    // Three and not four: the list sent takes the place of the one vehicle from the registration.
    EXPECT_EQ(rec.vehicles.size(), 3u);
    EXPECT_EQ(Text(rec.info.nickname), u"Al");
}

}  // namespace
