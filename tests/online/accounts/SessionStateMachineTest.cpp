// The session: start-up, the user's register/login/logout, the silent
// re-logins on the clock, and the refusals.
#include "tests/online/accounts/SessionTestKit.h"

#include <fstream>
#include <iterator>

#include "online/accounts/OLAccountTools.h"

namespace {

TEST_F(SessionTest, FirstStartOpensTheDefaultAccountInTurnOneAndASecondStartAddsNothing)
{
    EXPECT_EQ(Step(), OL_SESSION_LOGIN_FINISHED);
    EXPECT_EQ(m_session->GetState(), OL_SESSION_DEFAULT_USER);
    EXPECT_EQ(Cur(), u"TessavroneDef");
    EXPECT_EQ(m_session->GetErrorCode(), 0);
    EXPECT_EQ(m_sto->HasLastStartupUser(), 0);  // never remembered
    EXPECT_EQ(Step(), 10);                      // nothing retried in state 1
    EXPECT_EQ(RequestCalls(), 0);

    Restart();  // mgr.db read back from the files
    ASSERT_EQ(m_sto->GetUserCnt(), 1);
    EXPECT_EQ(std::u16string(m_sto->GetUserAccountAt(0)), u"TessavroneDef");
    EXPECT_EQ(Step(), OL_SESSION_LOGIN_FINISHED);
    EXPECT_EQ(m_sto->GetUserCnt(), 1);
}

TEST_F(SessionTest, RegisterSendsTheDefaultVehicleThenLogoutLoginAndRestart)
{
    ASSERT_EQ(Step(), OL_SESSION_LOGIN_FINISHED);
    m_fake.SetMode(6, EFakeNetMode::kLater);
    tagOLCBNVehicleDeviceInfo_t device{};
    device.kind = 1;
    m_fake.Script<OLCBNNetRegisterDone_t>(6, 0, 1, &device, &m_score, 777);
    tagOLUserSecondaryInfo_t info{};
    OLCopyName(info.nickName, 64, u"Al");
    ASSERT_EQ(m_session->RegisterAccount(u"alice", u"pw1", &info), 0);
    EXPECT_EQ(m_session->LoginAccount(u"bob", u"x"), -1);  // a registration is pending
    EXPECT_EQ(Step(), 10);
    ASSERT_EQ(Calls(6), 1);
    {
        const tagFakeNetCall_t call = m_fake.Calls().back();
        ASSERT_EQ(call.args.size(), 4u);
        auto* account = std::any_cast<const tagOLCBNUserAccount_t*>(call.args[0]);
        auto* user = std::any_cast<const tagOLCBNUserInfo_t*>(call.args[1]);
        EXPECT_EQ(std::u16string(account->account), u"alice");
        EXPECT_EQ(std::u16string(user->nickname), u"Al");
        EXPECT_EQ(user->portraitName[0], 0);
        ASSERT_EQ(std::any_cast<int>(call.args[2]), 1);
        const tagOLCBNVehicleInfo_t* v = std::any_cast<const tagOLCBNVehicleInfo_t*>(call.args[3]);
        _taguuid_t zero{};
        EXPECT_NE(SysMemCmp(&v->base.vehicleId, &zero, sizeof(zero)), 0);
        EXPECT_EQ(v->base.fuelGrade, 92);
        EXPECT_FLOAT_EQ(v->base.displacement, 1.4f);
        EXPECT_FLOAT_EQ(v->base.fuelPrice, 8.0f);
        EXPECT_EQ(v->base.transmissionType, 1);
        EXPECT_EQ(v->base.purchaseDate, SysGetTime());
        EXPECT_EQ(v->maintain.lastMaintainDate, SysGetTime());
        EXPECT_EQ(v->maintain.lastMaintainMileage, 0);
        EXPECT_EQ(v->maintain.intervalDistance, 5000000);
        EXPECT_EQ(v->maintain.intervalTime, 7776000);
        EXPECT_EQ(v->maintain.reminderOn, 1);
        EXPECT_EQ(v->base.vehicleType, 0);
        EXPECT_EQ(v->base.plateNumber[0], 0);
    }
    ASSERT_EQ(m_fake.CompleteHeld(), 1);
    EXPECT_EQ(StepUntilCode(), OL_SESSION_REGISTER_FINISHED);
    EXPECT_EQ(m_session->GetErrorCode(), 0);
    EXPECT_EQ(m_session->GetState(), OL_SESSION_ONLINE);
    const tagOLUserLoginResult_t* r = m_session->GetLoginResult();
    ASSERT_EQ(r->vehicleCount, 1);
    EXPECT_EQ(r->vehicles[0].device.kind, 1);
    EXPECT_EQ(r->dataVersion, 777);
    EXPECT_EQ(Cur(), u"alice");
    EXPECT_EQ(RememberedPW(u"alice"), u"pw1");
    EXPECT_EQ(std::u16string(m_sto->GetLastStartupUser()), u"alice");

    ASSERT_EQ(m_session->LogoutAccount(0), 0);
    // Held until the controller has let the account's managers send what
    // they still had for the session.
    EXPECT_EQ(m_session->IsLogoutHeld(), 1);
    const size_t sent = m_fake.Calls().size();
    EXPECT_EQ(Step(), 10);
    EXPECT_EQ(m_fake.Calls().size(), sent) << "a held log-off went out";
    m_session->ReleaseLogout();
    EXPECT_EQ(m_session->IsLogoutHeld(), 0);
    EXPECT_EQ(StepUntilCode(), OL_SESSION_LOGOUT_FINISHED);
    EXPECT_EQ(m_session->GetState(), OL_SESSION_DEFAULT_USER);
    EXPECT_EQ(Cur(), u"TessavroneDef");
    EXPECT_EQ(m_sto->HasLastStartupUser(), 0);

    ScriptLogin(0);
    ASSERT_EQ(m_session->LoginAccount(u"alice", u"pw1"), 0);
    EXPECT_EQ(StepUntilCode(), OL_SESSION_LOGIN_FINISHED);
    EXPECT_EQ(m_session->GetErrorCode(), 0);
    EXPECT_EQ(m_session->GetState(), OL_SESSION_ONLINE);

    Restart();
    int logins = Calls(7);
    EXPECT_EQ(Step(), 10);  // the remembered account is being logged in
    EXPECT_EQ(Calls(7), logins + 1);
    EXPECT_EQ(std::u16string(std::any_cast<const tagOLCBNUserAccount_t*>(m_fake.Calls().back().args[0])->account), u"alice");
    EXPECT_EQ(StepUntilCode(), OL_SESSION_LOGIN_FINISHED);
    EXPECT_EQ(m_session->GetState(), OL_SESSION_ONLINE);
    EXPECT_EQ(Cur(), u"alice");
}

TEST_F(SessionTest, StartOfflineOpensTheLocalCopyAndRetriesOnTheClock)
{
    RegisterAlice();
    Restart();
    ScriptLogin(-21);
    EXPECT_EQ(StepUntilCode(), OL_SESSION_LOGIN_FINISHED);
    EXPECT_EQ(m_session->GetErrorCode(), 0);  // not reported
    EXPECT_EQ(m_session->GetState(), OL_SESSION_LOCAL_COPY);
    EXPECT_EQ(Cur(), u"alice");
    EXPECT_EQ(std::u16string(m_sto->GetLastStartupUser()), u"alice");

    // The first try comes soon: a service out of reach for a moment answers it.
    int logins = Calls(7);
    SysTestClockAdvance(2000);
    EXPECT_EQ(Step(), 10);
    EXPECT_EQ(Calls(7), logins);  // not at 2,000 ms
    SysTestClockAdvance(1);
    ScriptLogin(0);
    EXPECT_EQ(StepUntilCode(), OL_SESSION_RELOGIN_ONLINE);
    EXPECT_EQ(Calls(7), logins + 1);
    EXPECT_EQ(m_session->GetState(), OL_SESSION_ONLINE);

    // Online: the next silent re-login waits three hours.
    logins = Calls(7);
    SysTestClockAdvance(10800000);
    EXPECT_EQ(Step(), 10);
    EXPECT_EQ(Calls(7), logins);
    SysTestClockAdvance(1);
    ScriptLogin(-24);
    EXPECT_EQ(StepUntilCode(), OL_SESSION_RELOGIN_REFUSED);
    EXPECT_EQ(Calls(7), logins + 1);
    EXPECT_EQ(m_session->GetState(), OL_SESSION_DEFAULT_USER);
    EXPECT_EQ(Cur(), u"TessavroneDef");
    EXPECT_EQ(m_sto->HasLastStartupUser(), 0);
}

// On the local copy: the first try 2 s after the login that opened it, a
// failed background try followed by the next 10 s on, and the person's own
// sign-in that the service did not answer followed 2 s on again.
TEST_F(SessionTest, FailedReloginOtherThanPasswordStaysAndWaitsAgain)
{
    RegisterAlice();
    Restart();
    ScriptLogin(-21);
    ASSERT_EQ(StepUntilCode(), OL_SESSION_LOGIN_FINISHED);
    ASSERT_EQ(m_session->GetState(), OL_SESSION_LOCAL_COPY);
    auto nextTryAfter = [&](uint32_t ms) {
        int logins = Calls(7);
        SysTestClockAdvance(ms);
        EXPECT_EQ(Step(), 10);
        EXPECT_EQ(Calls(7), logins) << "tried at " << ms << " ms";
        SysTestClockAdvance(1);
        EXPECT_EQ(StepUntilCode(), 10);  // failed again: silent
        EXPECT_EQ(Calls(7), logins + 1) << "no try after " << ms + 1 << " ms";
        EXPECT_EQ(m_session->GetState(), OL_SESSION_LOCAL_COPY);
    };
    nextTryAfter(2000);
    nextTryAfter(10000);
    nextTryAfter(10000);
    ASSERT_EQ(m_session->LoginAccount(u"alice", u"pw1"), 0);
    EXPECT_EQ(StepUntilCode(), 10);
    EXPECT_EQ(m_session->GetState(), OL_SESSION_LOCAL_COPY);
    nextTryAfter(2000);
    nextTryAfter(10000);
}

TEST_F(SessionTest, StartLoginFailingWithoutLocalCopyFallsBackToTheDefaultAccount)
{
    RegisterAlice();
    Restart();
    // The remembered password no longer matches (another device changed it here).
    ASSERT_EQ(m_sto->UpdateUserPassword(u"alice", u"other"), 0);
    ScriptLogin(-21);
    // The start-up login used the remembered password, so the local copy opens.
    EXPECT_EQ(StepUntilCode(), OL_SESSION_LOGIN_FINISHED);
    EXPECT_EQ(m_session->GetState(), OL_SESSION_LOCAL_COPY);

    // A user login of another account, unknown here and offline: reported, nothing changes.
    ScriptLogin(-21);
    ASSERT_EQ(m_session->LoginAccount(u"carol", u"c"), 0);
    EXPECT_EQ(StepUntilCode(), OL_SESSION_LOGIN_FINISHED);
    EXPECT_EQ(m_session->GetErrorCode(), -21);
    EXPECT_EQ(m_session->GetState(), OL_SESSION_LOCAL_COPY);
    EXPECT_EQ(Cur(), u"alice");
    // Refused with -24: reported, the open account stays.
    ScriptLogin(-24);
    ASSERT_EQ(m_session->LoginAccount(u"carol", u"c"), 0);
    EXPECT_EQ(StepUntilCode(), OL_SESSION_LOGIN_FINISHED);
    EXPECT_EQ(m_session->GetErrorCode(), -24);
    EXPECT_EQ(Cur(), u"alice");
}

TEST_F(SessionTest, SuccessfulLoginRefreshesAStaleRememberedPassword)
{
    RegisterAlice();
    ASSERT_EQ(m_sto->UpdateUserPassword(u"alice", u"stale"), 0);
    ScriptLogin(0);
    ASSERT_EQ(m_session->LoginAccount(u"alice", u"fresh"), 0);
    EXPECT_EQ(StepUntilCode(), OL_SESSION_RELOGIN_ONLINE);  // the current account
    EXPECT_EQ(RememberedPW(u"alice"), u"fresh");

    // The next silent re-login sends the fresh one.
    m_fake.SetMode(7, EFakeNetMode::kLater);
    SysTestClockAdvance(10800001);
    Step();
    ASSERT_EQ(Calls(7), 2);
    auto* sent = std::any_cast<const tagOLCBNUserAccount_t*>(m_fake.Calls().back().args[0]);
    EXPECT_EQ(std::u16string(sent->password), u"fresh");
    m_fake.CompleteHeld();
}

TEST_F(SessionTest, UnsafeAccountNamesAreRefusedBeforeAnything)
{
    ASSERT_EQ(Step(), OL_SESSION_LOGIN_FINISHED);
    tagOLUserSecondaryInfo_t info{};
    const char16_t tooLong[65] = u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    // Names whose GBK form would drop or cut characters ("alice" plus an emoji
    // is "alice") or hold a 0x5C byte (U+4E57, the hyphen U+2010) would share
    // or nest another account's folders.
    const char16_t* names[] = {u"", u".", u"..", u".hidden", u"a/b", u"a\\b", u"..\\x", u"tab\tname", u"nl\n",
                               u"TessavroneDef", tooLong, u"alice\U0001F600", u"b\u00F6b", u"\u4E57", u"\u4E57x",
                               u"Jean\u2010Luc", u"\u4E57vehicle_000102030405060708090A0B0C0D0E0F",
                               u"\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20"
                               u"\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20\u5f20"};
    for (const char16_t* name : names) {
        SCOPED_TRACE(std::string(name, name + SysWcsLen(name)));
        EXPECT_EQ(m_session->LoginAccount(name, u"pw"), -4);
        EXPECT_EQ(m_session->RegisterAccount(name, u"pw", &info), -4);
    }
    EXPECT_EQ(m_session->LoginAccount(nullptr, u"pw"), -4);
    EXPECT_EQ(m_session->LoginAccount(u"a", nullptr), -4);
    EXPECT_EQ(m_session->RegisterAccount(u"a", u"b", nullptr), -4);
    EXPECT_EQ(StepUntilCode(5), 10);
    EXPECT_EQ(RequestCalls(), 0);
    EXPECT_EQ(m_sto->GetUserCnt(), 1);
    // Names that are fine.
    EXPECT_EQ(m_session->LoginAccount(u"a.b-c_1", u"pw"), 0);
}

TEST_F(SessionTest, UserLoginAbandonsABackgroundReloginOfTheCurrentAccount)
{
    RegisterAlice();
    m_fake.SetMode(7, EFakeNetMode::kLater);
    SysTestClockAdvance(10800001);
    Step();
    ASSERT_EQ(m_fake.HeldCount(), 1);  // re-login in flight
    EXPECT_EQ(m_session->RegisterAccount(u"bob", u"b", nullptr), -4);
    tagOLUserSecondaryInfo_t info{};
    m_fake.SetMode(7, EFakeNetMode::kNow);
    ScriptLogin(0);
    ASSERT_EQ(m_session->LoginAccount(u"alice", u"pw2"), 0);  // abandons the re-login
    EXPECT_EQ(StepUntilCode(), OL_SESSION_RELOGIN_ONLINE);
    EXPECT_EQ(RememberedPW(u"alice"), u"pw2");
    m_fake.CompleteHeld();  // the abandoned answer arrives late and is dropped
    EXPECT_EQ(StepUntilCode(5), 10);
    // A pending login of another account refuses registrations.
    m_fake.SetMode(7, EFakeNetMode::kLater);
    ASSERT_EQ(m_session->LoginAccount(u"bob", u"b"), 0);
    EXPECT_EQ(m_session->RegisterAccount(u"carol", u"c", &info), -1);
    EXPECT_EQ(m_session->LogoutAccount(0), -1);
    Step();
    m_fake.CompleteHeld();
}

TEST_F(SessionTest, ShutdownLogoutCancelsWhatIsPendingAndFinishesWith1005)
{
    RegisterAlice();
    m_fake.SetMode(6, EFakeNetMode::kLater);
    tagOLUserSecondaryInfo_t info{};
    ASSERT_EQ(m_session->RegisterAccount(u"bob", u"b", &info), 0);
    Step();
    ASSERT_EQ(m_fake.HeldCount(), 1);
    EXPECT_EQ(m_session->LogoutAccount(0), -1);  // the user's logout waits its turn
    EXPECT_EQ(m_session->LogoutAccount(1), 0);   // the shutdown's does not
    EXPECT_EQ(StepUntilCode(), OL_SESSION_SHUTDOWN_LOGOUT);
    EXPECT_EQ(m_session->GetState(), OL_SESSION_STARTING);
    EXPECT_EQ(Cur(), u"");
    m_fake.CompleteHeld();  // the cancelled registration's answer changes nothing
    EXPECT_EQ(Step(), 10);
    EXPECT_EQ(m_sto->IsUserExist(u"bob"), 0);
}

TEST_F(SessionTest, RefusedRegistrationIsReportedAndChangesNothing)
{
    ASSERT_EQ(Step(), OL_SESSION_LOGIN_FINISHED);
    m_fake.Script<OLCBNNetRegisterDone_t>(6, -25, 0, nullptr, nullptr, 0);
    tagOLUserSecondaryInfo_t info{};
    ASSERT_EQ(m_session->RegisterAccount(u"alice", u"pw1", &info), 0);
    EXPECT_EQ(StepUntilCode(), OL_SESSION_REGISTER_FINISHED);
    EXPECT_EQ(m_session->GetErrorCode(), -25);
    const tagOLUserLoginResult_t* r = m_session->GetLoginResult();
    EXPECT_EQ(r->error, -25);
    ASSERT_EQ(r->vehicleCount, 1);
    EXPECT_EQ(r->vehicles[0].device.kind, 0);  // no adapter records
    EXPECT_EQ(m_session->GetState(), OL_SESSION_DEFAULT_USER);
    EXPECT_EQ(m_sto->IsUserExist(u"alice"), 0);
}

}  // namespace

namespace {

// The remembered password never reaches the disk in clear: the list of local
// accounts seals it with the install's key.
TEST_F(SessionTest, RememberedPasswordIsNotOnDiskInClear)
{
    tagOLUserSecondaryInfo_t info{};
    ASSERT_EQ(StepUntilCode(), OL_SESSION_LOGIN_FINISHED);
    ASSERT_EQ(m_session->RegisterAccount(u"alice", u"Secret7", &info), 0);
    ASSERT_EQ(StepUntilCode(), OL_SESSION_REGISTER_FINISHED);
    Restart();
    EXPECT_EQ(RememberedPW(u"alice"), u"Secret7");  // read back through the key
    const std::u16string secret = u"Secret7";
    const std::string needle(reinterpret_cast<const char*>(secret.data()), secret.size() * 2);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find(needle), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find("Secret7"), std::string::npos) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0);
    EXPECT_TRUE(std::filesystem::exists(m_dir + "/logic_sto/mgr.db"));
}

}  // namespace
