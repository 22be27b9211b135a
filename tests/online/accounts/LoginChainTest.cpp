// The login's chain of unit sync-time queries and downloads.
#include "tests/online/accounts/SessionTestKit.h"

namespace {

// Counts the requests of a scripted login to show which steps of the chain ran. The first Step
// finishes the session's initial login, and the account login is scripted and started after it.
// Equal sync times mean queries without downloads: entries 7, 32, 39 and 49, once each.
TEST_F(SessionTest, LoginWithAllSyncTimesEqualSendsFourRequests)
{
    ASSERT_EQ(Step(), OL_SESSION_LOGIN_FINISHED);
    ScriptLogin(0);
    ASSERT_EQ(m_session->LoginAccount(u"dora", u"d"), 0);
    EXPECT_EQ(StepUntilCode(), OL_SESSION_LOGIN_FINISHED);
    EXPECT_EQ(RequestCalls(), 4);
    EXPECT_EQ(Calls(7), 1);
    EXPECT_EQ(Calls(32), 1);
    EXPECT_EQ(Calls(39), 1);
    EXPECT_EQ(Calls(49), 1);
    const tagOLUserLoginResult_t* r = m_session->GetLoginResult();
    EXPECT_EQ(r->viUnits.present, 0);
    EXPECT_EQ(r->diagUnits.present, 0);
    EXPECT_EQ(r->warnUnits.present, 0);
    EXPECT_EQ(r->dataVersion, 500);
}

TEST_F(SessionTest, OnlyTheChangedKindIsDownloaded)
{
    ASSERT_EQ(Step(), OL_SESSION_LOGIN_FINISHED);
    ScriptLogin(0);
    // A sync time of 5 differs from the one held, so download 40 follows query 39, and 5 becomes
    // the stored syncVersion. Entry 33 stays unused because its kind is unchanged.
    m_fake.Script<OLCBNNetDiagGetMyUnitsSyncTimeDone_t>(39, 0, 5);
    tagOLCBNMyUnits_t units{};
    m_fake.Script<OLCBNNetDiagDownloadMyUnitsDone_t>(40, 0, &units);
    ASSERT_EQ(m_session->LoginAccount(u"dora", u"d"), 0);
    EXPECT_EQ(StepUntilCode(), OL_SESSION_LOGIN_FINISHED);
    EXPECT_EQ(Calls(33), 0);
    EXPECT_EQ(Calls(40), 1);
    EXPECT_EQ(Calls(49), 1);
    const tagOLUserLoginResult_t* r = m_session->GetLoginResult();
    EXPECT_EQ(r->viUnits.present, 0);
    EXPECT_EQ(r->diagUnits.present, 1);
    EXPECT_EQ(r->diagUnits.syncVersion, 5);
    EXPECT_EQ(r->warnUnits.present, 0);
}

// The chain stops at the failing query 39: query 49 is not sent, the session is back at the
// default user, and no storage is created for the account. LOGIN_FINISHED is still reported, so
// the error code is what tells failure from success.
TEST_F(SessionTest, AFailingQueryEndsTheLoginWithItsCode)
{
    ASSERT_EQ(Step(), OL_SESSION_LOGIN_FINISHED);
    ScriptLogin(0);
    m_fake.Script<OLCBNNetDiagGetMyUnitsSyncTimeDone_t>(39, -17, 0);
    ASSERT_EQ(m_session->LoginAccount(u"dora", u"d"), 0);
    EXPECT_EQ(StepUntilCode(), OL_SESSION_LOGIN_FINISHED);
    EXPECT_EQ(m_session->GetErrorCode(), -17);
    EXPECT_EQ(Calls(49), 0);
    EXPECT_EQ(m_session->GetState(), OL_SESSION_DEFAULT_USER);
    EXPECT_EQ(m_sto->IsUserExist(u"dora"), 0);
}

}  // namespace
