// The password change: the caller's old password checked against the
// remembered one, the cloud asked, both copies updated only on success.
#include "tests/online/accounts/SessionTestKit.h"

#include "online/accounts/COLWorkerUserUpdatePW.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/core/IOLIFUserModifyPWSink.h"

namespace {

// Drives the password worker turn by turn on top of the session fixture, with alice registered and
// her storage open. A request passes the local checks first, goes out on one turn, and its answer
// is delivered on a later one, which calls the sink once. The tests compare three places that hold
// the password: the remembered list, the account's own storage and the account record shared with
// the worker.
struct CPWSink : IOLIFUserModifyPWSink {
    int calls = 0;
    int result = 99;
    void OnFinished(int r) override
    {
        ++calls;
        result = r;
    }
};

class UpdatePasswordTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        RegisterAlice();
        OLCopyName(m_account.account, 64, u"alice");
        OLCopyName(m_account.password, 32, u"pw1");
        ASSERT_EQ(m_sto->OpenUser(u"alice"), 0);
        m_user = m_sto->GetStoCtrlUser();
        ASSERT_NE(m_user, nullptr);
        m_user->SetPassword(u"pw1");
        // The worker gets plain pointers to the account record, the storage manager and the user's
        // storage, so all three must outlive it.
        m_logic.Run([this] { m_worker = std::make_unique<COLWorkerUserUpdatePW>(&m_account, m_sto.get(), m_user); });
    }
    void TearDown() override
    {
        // The worker goes first, because the base TearDown destroys the storage and the request
        // manager it works with.
        m_logic.Run([this] { m_worker.reset(); });
        SessionTest::TearDown();
    }
    void Turn()
    {
        m_logic.Run([this] {
            // Answers are delivered before the worker steps, so a finished request is handled in
            // the same turn.
            m_mgr->DispatchFinished();
            m_worker->Run();
        });
    }
    std::u16string AccountStoragePW() { return m_user->GetPassword() != nullptr ? m_user->GetPassword() : u"<none>"; }
    tagOLCBNUserAccount_t m_account{};
    IOLCBSMgrSinkUser* m_user = nullptr;
    std::unique_ptr<COLWorkerUserUpdatePW> m_worker;
};

TEST_F(UpdatePasswordTest, WrongOldPasswordIsRefusedWithoutARequest)
{
    CPWSink sink;
    EXPECT_EQ(m_worker->ModifyPassword(u"new", u"nope", &sink), -24);
    EXPECT_EQ(m_worker->ModifyPassword(nullptr, u"pw1", &sink), -1);
    EXPECT_EQ(m_worker->ModifyPassword(u"new", u"pw1", nullptr), -1);
    // Two turns give a wrongly accepted change time to send its request.
    Turn();
    Turn();
    EXPECT_EQ(Calls(9), 0);
    EXPECT_EQ(sink.calls, 0);
}

TEST_F(UpdatePasswordTest, CloudFailureReportsMinusOneAndStoresNothing)
{
    CPWSink sink;
    m_fake.ScriptCode(9, -21);
    ASSERT_EQ(m_worker->ModifyPassword(u"new", u"pw1", &sink), 0);
    EXPECT_EQ(m_worker->ModifyPassword(u"new2", u"pw1", &sink), -1);  // one at a time
    Turn();
    ASSERT_EQ(Calls(9), 1);
    // The first turn sent the request; this one delivers the scripted -21, which the sink sees as
    // -1.
    Turn();
    EXPECT_EQ(sink.calls, 1);
    EXPECT_EQ(sink.result, -1);
    EXPECT_EQ(RememberedPW(u"alice"), u"pw1");
    EXPECT_EQ(AccountStoragePW(), u"pw1");
    EXPECT_EQ(std::u16string(m_account.password), u"pw1");
    EXPECT_EQ(m_worker->GetState(), COLWorkerUserUpdatePW::kIdle);
}

TEST_F(UpdatePasswordTest, AcceptedChangeUpdatesTheListAndTheAccountCopy)
{
    CPWSink sink;
    m_fake.SetMode(9, EFakeNetMode::kLater);
    ASSERT_EQ(m_worker->ModifyPassword(u"new", u"pw1", &sink), 0);
    Turn();
    ASSERT_EQ(Calls(9), 1);
    const tagFakeNetCall_t call = m_fake.Calls().back();
    ASSERT_EQ(call.args.size(), 2u);
    EXPECT_EQ(std::u16string(std::any_cast<const char16_t*>(call.args[0])), u"pw1");  // old: the remembered one
    EXPECT_EQ(std::u16string(std::any_cast<const char16_t*>(call.args[1])), u"new");
    m_fake.CompleteHeld();
    Turn();
    EXPECT_EQ(sink.calls, 1);
    EXPECT_EQ(sink.result, 0);
    EXPECT_EQ(RememberedPW(u"alice"), u"new");
    EXPECT_EQ(AccountStoragePW(), u"new");
    EXPECT_EQ(std::u16string(m_account.password), u"new");
}

TEST_F(UpdatePasswordTest, DeletingTheWorkerCancelsAndNeverCallsTheSink)
{
    CPWSink sink;
    m_fake.SetMode(9, EFakeNetMode::kLater);
    ASSERT_EQ(m_worker->ModifyPassword(u"new", u"pw1", &sink), 0);
    Turn();
    m_logic.Run([this] { m_worker.reset(); });
    // The answer arrives after its worker is gone; the dispatch below must neither reach the sink
    // nor store the new password.
    m_fake.CompleteHeld();
    m_logic.Run([this] { m_mgr->DispatchFinished(); });
    EXPECT_EQ(sink.calls, 0);
    EXPECT_EQ(RememberedPW(u"alice"), u"pw1");
}

}  // namespace
