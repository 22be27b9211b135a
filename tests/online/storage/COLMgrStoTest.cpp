// The storage manager: local accounts in logic_sto/mgr.db with protected
// passwords, the open account, "Obd2LogicStoThread" and its pause handshake.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "StoTestKit.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"
#include "online/storage/COLMgrSto.h"
#include "online/storage/IOLCBSMgrSinkDriveRecord.h"
#include "online/storage/IOLCBSMgrSinkVI.h"
#include "online/storage/IStoCtrl.h"
#include "online/storage/OLStoPassword.h"
#include "platform/keystore/CKeyStore.h"

using namespace StoTest;

namespace {

// The record is zeroed first, so copying just the characters still leaves both fields
// zero-terminated. No length is checked here, so callers must keep each text shorter than its
// field.
tagOLCBNUserAccount_t Account(const char* name, const char* password)
{
    tagOLCBNUserAccount_t a;
    std::memset(&a, 0, sizeof(a));
    std::u16string n = U(name), p = U(password);
    // The length counts 16-bit characters while memcpy counts bytes, hence the factor of two.
    std::memcpy(a.account, n.data(), n.size() * 2);
    std::memcpy(a.password, p.data(), p.size() * 2);
    return a;
}

// Building a std::u16string from a null pointer is undefined, so null becomes a visible marker
// text and a failed lookup shows up as a readable mismatch instead of a crash.
std::u16string Str(const char16_t* s)
{
    return s != nullptr ? std::u16string(s) : std::u16string(u"<null>");
}

// Searches for the raw 16-bit characters in host byte order, without their terminator, so a text
// is also found inside a longer one.
bool Contains(const std::string& bytes, const std::u16string& text)
{
    std::string needle(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    return bytes.find(needle) != std::string::npos;
}

// The user controller stand-in, filled in through the manager's seam.
class FakeUserCtrl final : public IStoCtrl {
public:
    void Tick() override { ++ticks; }
    void Pause() override { ++pauses; }
    void Resume() override { ++resumes; }
    // Atomic because the storage thread ticks the controller while the test thread reads the
    // count.
    std::atomic<int> ticks{0};
    std::atomic<int> pauses{0};
    std::atomic<int> resumes{0};
};

// Keeps what the manager passes in and when, for the test to look at afterwards. It tracks a
// single controller at a time through created, which is valid from Create until Delete.
class FakeUserFactory : public COLStoCtrlUserFactory {
public:
    int Create(COLMgrSto* mgr, const char* userPath, tagStoCtrlUserParts_t* out) override
    {
        created = new FakeUserCtrl();
        path = userPath;
        // Sampled inside Create, not later, so the value tells whether the key store was already
        // open when the user controller was being made.
        keyStoreOpen = mgr->GetKeyStore()->IsOpen();
        *out = tagStoCtrlUserParts_t{reinterpret_cast<IOLCBSMgrSinkUser*>(&marker), created, created};
        return 0;
    }
    int EnterBGRun(const tagStoCtrlUserParts_t& parts) override
    {
        // A wrong object adds 100, so one correct call gives exactly 1 and a mix-up cannot pass as
        // a correct count.
        bgRuns += parts.object == created ? 1 : 100;
        return 0;
    }
    void Delete(const tagStoCtrlUserParts_t& parts) override
    {
        ++deletes;
        // Create put a FakeUserCtrl into the parts, so the cast must name that same type.
        delete static_cast<FakeUserCtrl*>(parts.object);
        created = nullptr;
    }
    FakeUserCtrl* created = nullptr;
    std::string path;
    int keyStoreOpen = 0;
    // Only its address is used: Create hands it out as the sink pointer so a test can recognise it
    // again in GetStoCtrlUser. Nothing may be called through it.
    int marker = 0;
    int bgRuns = 0;
    int deletes = 0;
};

// Records the thread's turns.
struct TickLog {
    std::mutex lock;
    std::condition_variable cv;
    std::vector<int> turns;

    // A plain function with a context pointer, so arg must be the TickLog itself. It runs on the
    // storage thread, which is why the tests declare the log before the manager: locals are
    // destroyed in reverse order, so the log outlives it.
    static void Hook(void* arg, int index)
    {
        TickLog* log = static_cast<TickLog*>(arg);
        std::lock_guard<std::mutex> g(log->lock);
        log->turns.push_back(index);
        log->cv.notify_all();
    }
    // Waits until n turns are logged (a failure guard bounds the wait).
    bool WaitFor(size_t n)
    {
        // The predicate is tested under the lock before sleeping, so turns logged before the call
        // count and a spurious wake-up does not end the wait. After 20 seconds without enough
        // turns the result is false.
        std::unique_lock<std::mutex> g(lock);
        return cv.wait_for(g, std::chrono::seconds(20), [&] { return turns.size() >= n; });
    }
    size_t Size()
    {
        // The lock is needed even for a size, because the hook may be growing the vector at the
        // same moment.
        std::lock_guard<std::mutex> g(lock);
        return turns.size();
    }
};

class COLMgrStoTest : public StoFixture {
protected:
    // Test factories are locals of the test body and are gone by now, so the registered pointer
    // has to be cleared before a later test opens an account.
    void TearDown() override
    {
        OLSetStoCtrlUserFactory(nullptr);
        StoFixture::TearDown();
    }
    std::string MgrFile() const { return work + "logic_sto/mgr.db"; }
};

using UsersHead = Obd2Core::TBDSComHead<COLMgrSto::CUsersInfo, 1, 1, 1>;
using UsersTool = Obd2Core::TBDSComDataTool<UsersHead, COLMgrSto::CUsersInfoBDBaseInfo, COLMgrSto::CUsersInfo, 1>;

} // namespace

TEST_F(COLMgrStoTest, AFreshFolderStartsEmptyAndTheFileIs724Plus192PerAccount)
{
    COLMgrSto sto;
    EXPECT_EQ(sto.GetUserCnt(), 0);
    EXPECT_EQ(sto.AddUser(nullptr), -1);  // not started
    ASSERT_EQ(sto.Start(), 0);
    // A second Start on a running manager is refused, while a second Stop further down is harmless
    // and returns 0.
    EXPECT_EQ(sto.Start(), -1);
    EXPECT_EQ(sto.GetUserCnt(), 0);
    EXPECT_EQ(sto.HasLastStartupUser(), 0);
    tagOLCBNUserAccount_t def = Account("TessavroneDef", "");
    EXPECT_EQ(sto.AddUser(&def), 0);
    // The file is 724 bytes without accounts and grows by 192 for each: 916 bytes after this one,
    // 1108 after the next.
    EXPECT_EQ(FileSize(MgrFile()), 724 + 192);
    EXPECT_TRUE(Exists(MgrFile() + ".crc"));
    EXPECT_TRUE(Exists(MgrFile() + ".sto"));
    tagOLCBNUserAccount_t bob = Account("bob", "pw");
    EXPECT_EQ(sto.AddUser(&bob), 0);
    EXPECT_EQ(FileSize(MgrFile()), 724 + 2 * 192);
    EXPECT_EQ(sto.Stop(), 0);
    EXPECT_EQ(sto.Stop(), 0);

    // Read back at the next start, in list order.
    COLMgrSto again;
    ASSERT_EQ(again.Start(), 0);
    ASSERT_EQ(again.GetUserCnt(), 2);
    EXPECT_EQ(Str(again.GetUserAccountAt(0)), u"TessavroneDef");
    EXPECT_EQ(Str(again.GetUserAccountAt(1)), u"bob");
    EXPECT_EQ(Str(again.GetUserPWAt(1)), u"pw");
    // With two accounts the valid indexes are 0 and 1. An index equal to the count and a negative
    // one both give null.
    EXPECT_EQ(again.GetUserAccountAt(2), nullptr);
    EXPECT_EQ(again.GetUserPWAt(-1), nullptr);
}

TEST_F(COLMgrStoTest, LastStartupUserIsRewrittenOnlyWhenItChanges)
{
    COLMgrSto sto;
    ASSERT_EQ(sto.Start(), 0);
    ASSERT_EQ(sto.SetLastStartupUser(u"alice"), 0);
    EXPECT_EQ(Str(sto.GetLastStartupUser()), u"alice");
    EXPECT_EQ(sto.HasLastStartupUser(), 1);
    // A marker in place of the file shows whether the manager writes it again.
    WriteFile(MgrFile(), "marker");
    EXPECT_EQ(sto.SetLastStartupUser(u"alice"), 0);
    EXPECT_EQ(ReadFile(MgrFile()), "marker");
    // Null clears the name. That is a change, so the marker is replaced by a real file, of 724
    // bytes since there are no accounts.
    EXPECT_EQ(sto.SetLastStartupUser(nullptr), 0);
    EXPECT_EQ(FileSize(MgrFile()), 724);
    EXPECT_EQ(sto.HasLastStartupUser(), 0);
    WriteFile(MgrFile(), "marker");
    // Clearing a name that is already empty counts as no change, so the marker survives.
    EXPECT_EQ(sto.SetLastStartupUser(nullptr), 0);
    EXPECT_EQ(ReadFile(MgrFile()), "marker");
}

TEST_F(COLMgrStoTest, DuplicateAccountsAppendAndLookupsFindTheFirst)
{
    COLMgrSto sto;
    ASSERT_EQ(sto.Start(), 0);
    tagOLCBNUserAccount_t first = Account("carol", "one");
    tagOLCBNUserAccount_t second = Account("carol", "two");
    ASSERT_EQ(sto.AddUser(&first), 0);
    ASSERT_EQ(sto.AddUser(&second), 0);
    EXPECT_EQ(sto.GetUserCnt(), 2);
    EXPECT_EQ(Str(sto.GetUserPWByAccount(u"carol")), u"one");
    EXPECT_EQ(sto.IsUserExist(u"carol"), 1);
    // Names are compared whole: neither a prefix of a stored name nor a longer name that starts
    // with it is a match.
    EXPECT_EQ(sto.IsUserExist(u"caro"), 0);
    EXPECT_EQ(sto.IsUserExist(u"carol2"), 0);
    EXPECT_EQ(sto.GetUserPWByAccount(u"dave"), nullptr);
    // The update stops at the first match, just as the lookups do: index 0 becomes "three" and
    // index 1 keeps "two".
    EXPECT_EQ(sto.UpdateUserPassword(u"carol", u"three"), 0);
    EXPECT_EQ(Str(sto.GetUserPWAt(0)), u"three");
    EXPECT_EQ(Str(sto.GetUserPWAt(1)), u"two");
}

// The session adds accounts and sets the last start-up account on the logic
// thread while the screens list the accounts: what a getter handed out stays
// readable and unchanged however the list grows meanwhile.
TEST_F(COLMgrStoTest, HandedOutTextsStayWhileAnotherThreadAddsAccounts)
{
    COLMgrSto sto;
    ASSERT_EQ(sto.Start(), 0);
    tagOLCBNUserAccount_t alice = Account("alice", "pw1");
    ASSERT_EQ(sto.AddUser(&alice), 0);
    ASSERT_EQ(sto.SetLastStartupUser(u"alice"), 0);
    // These four pointers are taken before the list grows and are read again after both threads
    // end. A list that moved or rewrote its texts would break the checks at the bottom.
    const char16_t* name = sto.GetUserAccountAt(0);
    const char16_t* pw = sto.GetUserPWAt(0);
    const char16_t* byName = sto.GetUserPWByAccount(u"alice");
    const char16_t* last = sto.GetLastStartupUser();
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread screen([&] {
        while (!done.load()) {
            const char16_t* first = sto.GetUserAccountAt(0);
            if (first == nullptr || Str(first) != u"alice") wrong.fetch_add(1);
            const char16_t* now = sto.GetLastStartupUser();
            // During the run the name is either the starting one or some "user" plus number.
            // Calling rfind with position 0 tests for a prefix only.
            if (now == nullptr || (Str(now) != u"alice" && Str(now).rfind(u"user", 0) != 0)) wrong.fetch_add(1);
        }
    });
    std::thread logic([&] {
        // 64 additions on top of alice make the 65 accounts expected below, and the last round
        // leaves "user63" as the last start-up account.
        for (int i = 0; i < 64; ++i) {
            const std::string user = "user" + std::to_string(i);
            tagOLCBNUserAccount_t a = Account(user.c_str(), "pw");
            sto.AddUser(&a);
            // Widening one char at a time is correct here because the names are pure ASCII.
            const std::u16string wide(user.begin(), user.end());
            sto.SetLastStartupUser(wide.c_str());
        }
        // Set after the last addition, so the reading loop overlaps the whole growth of the list
        // and then ends.
        done.store(true);
    });
    logic.join();
    screen.join();
    EXPECT_EQ(wrong.load(), 0);
    ASSERT_EQ(sto.GetUserCnt(), 65);
    EXPECT_EQ(Str(name), u"alice");
    EXPECT_EQ(Str(pw), u"pw1");
    EXPECT_EQ(Str(byName), u"pw1");
    // The old pointer still reads "alice" although the current name is "user63": a new name must
    // not be written over the text handed out earlier.
    EXPECT_EQ(Str(last), u"alice");
    EXPECT_EQ(Str(sto.GetLastStartupUser()), u"user63");
}

TEST_F(COLMgrStoTest, UnknownAccountPasswordUpdateWritesNothing)
{
    COLMgrSto sto;
    EXPECT_EQ(sto.UpdateUserPassword(u"x", u"y"), 0);  // not started: nothing done
    ASSERT_EQ(sto.Start(), 0);
    tagOLCBNUserAccount_t a = Account("erin", "pw");
    ASSERT_EQ(sto.AddUser(&a), 0);
    WriteFile(MgrFile(), "marker");
    // Once started, an unknown account is an error, unlike the 0 returned before Start. The
    // surviving marker shows that the failed update did not save.
    EXPECT_EQ(sto.UpdateUserPassword(u"frank", u"new"), -1);
    EXPECT_EQ(ReadFile(MgrFile()), "marker");
}

TEST_F(COLMgrStoTest, AVersionWordOfTwoIsNotRead)
{
    {
        COLMgrSto sto;
        ASSERT_EQ(sto.Start(), 0);
        tagOLCBNUserAccount_t a = Account("gina", "pw");
        ASSERT_EQ(sto.AddUser(&a), 0);
    }
    std::string bytes = ReadFile(MgrFile());
    // The version word is stored low byte first, so changing byte 0 alone turns it into 2.
    bytes[0] = 2;
    WriteFile(MgrFile(), bytes);
    // The edited file has to be committed. Otherwise it would count as damaged and be replaced
    // from the backup, as in the next test, and the version check would not be reached.
    ASSERT_EQ(SysSafeFileCommit(MgrFile().c_str()), 1);
    COLMgrSto sto;
    ASSERT_EQ(sto.Start(), 0);
    // An unknown version is not a start-up failure: Start returns 0 and the list is simply empty.
    EXPECT_EQ(sto.GetUserCnt(), 0);
}

TEST_F(COLMgrStoTest, ADamagedFileIsRestoredFromItsBackup)
{
    {
        COLMgrSto sto;
        ASSERT_EQ(sto.Start(), 0);
        tagOLCBNUserAccount_t a = Account("hugo", "pw");
        ASSERT_EQ(sto.AddUser(&a), 0);
    }
    // The junk has exactly the size of a file with one account, 916 bytes, so the size cannot give
    // the damage away. It is deliberately not committed.
    WriteFile(MgrFile(), std::string(724 + 192, '\x7F'));
    COLMgrSto sto;
    ASSERT_EQ(sto.Start(), 0);
    ASSERT_EQ(sto.GetUserCnt(), 1);
    EXPECT_EQ(Str(sto.GetUserPWByAccount(u"hugo")), u"pw");
}

TEST_F(COLMgrStoTest, NoPasswordTextReachesTheFileAndPasswordsComeBack)
{
    const char16_t* longPw = u"a-much-longer-password-of-27";
    {
        COLMgrSto sto;
        ASSERT_EQ(sto.Start(), 0);
        tagOLCBNUserAccount_t s = Account("ivan", "Secr3t!");
        tagOLCBNUserAccount_t l = Account("jane", "");
        // Account takes narrow text, so the wide password is copied in here. The zeroed record
        // supplies the terminator.
        std::memcpy(l.password, longPw, std::char_traits<char16_t>::length(longPw) * 2);
        ASSERT_EQ(sto.AddUser(&s), 0);
        ASSERT_EQ(sto.AddUser(&l), 0);
        ASSERT_EQ(sto.UpdateUserPassword(u"ivan", u"Secr4t!"), 0);
    }
    // All three files are searched together, including the .sto companion, where the password
    // replaced by the update could otherwise linger.
    std::string bytes = ReadFile(MgrFile()) + ReadFile(MgrFile() + ".sto") +
                        ReadFile(work + "keystore/keystore.db");
    for (const char16_t* pw : {u"Secr3t!", u"Secr4t!", longPw}) {
        EXPECT_FALSE(Contains(bytes, pw));
    }
    // Account names are stored as plain text. Finding one also proves that the byte search works,
    // which gives the negative checks above their meaning.
    EXPECT_TRUE(Contains(bytes, u"ivan"));
    struct stat st;
    ASSERT_EQ(stat((work + "keystore/keystore.db").c_str(), &st), 0);
    // The mask drops the file type bits. What remains must be read and write for the owner and
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    COLMgrSto sto;
    ASSERT_EQ(sto.Start(), 0);
    EXPECT_EQ(Str(sto.GetUserPWByAccount(u"ivan")), u"Secr4t!");
    EXPECT_EQ(Str(sto.GetUserPWByAccount(u"jane")), std::u16string(longPw));
    // The long password moves back into the field when it gets short.
    ASSERT_EQ(sto.UpdateUserPassword(u"jane", u"short"), 0);
    ASSERT_EQ(sto.Stop(), 0);
    // The key store is opened directly here, which is why the manager is stopped first and the
    // store closed again before the third start.
    CKeyStore ks;
    ASSERT_EQ(ks.Open((work + "keystore/keystore.db").c_str()), 0);
    char16_t account[64] = {};
    // Eight bytes are the four characters of the name. The rest of the array stays zero, as in a
    // stored record.
    std::memcpy(account, u"jane", 8);
    char secret[96];
    ASSERT_EQ(OLStoPasswordSecretName(account, 1, secret), 0);
    char16_t out[32];
    // The result -17 means there is no such entry: shortening the password must also remove the
    // secret that held the long one.
    EXPECT_EQ(ks.GetSecret(secret, out, sizeof(out)), -17);
    ks.Close();
    COLMgrSto third;
    ASSERT_EQ(third.Start(), 0);
    EXPECT_EQ(Str(third.GetUserPWByAccount(u"jane")), u"short");
}

TEST_F(COLMgrStoTest, ALegacyPlainPasswordIsReadOnceAndRewritten)
{
    COLMgrSto::CUsersInfo legacy;
    COLMgrSto::CUsersInfo::tagUserRecord_t rec;
    std::memset(&rec, 0, sizeof(rec));
    std::memcpy(rec.account, u"kate", 8);
    // 18 bytes are the nine characters of the password, and the memset above provides the
    // terminator.
    std::memcpy(rec.password, u"plain-old", 18);
    legacy.m_users.InsertItem(0, rec);
    std::memcpy(legacy.m_szLastStartupUser, u"kate", 8);
    // Writing through the data tool goes around the manager, so the password reaches the file
    // unprotected. The next check confirms that, or the later absence of the text would prove
    // nothing.
    ASSERT_EQ(UsersTool::Write(nullptr, MgrFile().c_str(), legacy, 1), 0);
    ASSERT_TRUE(Contains(ReadFile(MgrFile()), u"plain-old"));

    COLMgrSto sto;
    ASSERT_EQ(sto.Start(), 0);
    EXPECT_EQ(Str(sto.GetUserPWByAccount(u"kate")), u"plain-old");
    EXPECT_EQ(Str(sto.GetLastStartupUser()), u"kate");
    EXPECT_FALSE(Contains(ReadFile(MgrFile()), u"plain-old"));
    EXPECT_FALSE(Contains(ReadFile(MgrFile() + ".sto"), u"plain-old"));
    ASSERT_EQ(sto.Stop(), 0);
    COLMgrSto again;
    ASSERT_EQ(again.Start(), 0);
    // The second start no longer finds plain text, so this value has to come from the protected
    // form.
    EXPECT_EQ(Str(again.GetUserPWByAccount(u"kate")), u"plain-old");
}

TEST_F(COLMgrStoTest, ALostKeyStoreForgetsThePasswordsButKeepsTheAccounts)
{
    {
        COLMgrSto sto;
        ASSERT_EQ(sto.Start(), 0);
        tagOLCBNUserAccount_t a = Account("leo", "pw1");
        ASSERT_EQ(sto.AddUser(&a), 0);
    }
    ASSERT_EQ(SysDeleteFile((work + "keystore/keystore.db").c_str()), 0);
    COLMgrSto sto;
    ASSERT_EQ(sto.Start(), 0);
    ASSERT_EQ(sto.GetUserCnt(), 1);
    // A known account whose password is lost gives an empty text, not the null of an unknown
    // account, so callers can tell the two apart.
    EXPECT_EQ(Str(sto.GetUserPWByAccount(u"leo")), u"");
}

TEST_F(COLMgrStoTest, UnsafeAccountNamesAreNotOpened)
{
    COLMgrSto sto;
    EXPECT_EQ(sto.OpenUser(u"alice"), -1);  // not started
    ASSERT_EQ(sto.Start(), 0);
    // Covers the empty name, both dot names, both kinds of slash, a climb out of the folder and a
    // control character. The failure message prints just the length, because such names do not
    // print well.
    for (const char16_t* bad : {u"", u"..", u"a/b", u"a\\b", u"../up", u"x\x01y", u"."}) {
        EXPECT_EQ(sto.OpenUser(bad), -4) << std::string(bad, bad + std::char_traits<char16_t>::length(bad)).size();
        EXPECT_EQ(sto.GetUserPath(), nullptr);
    }
    EXPECT_EQ(sto.OpenUser(nullptr), -4);
    ASSERT_EQ(sto.OpenUser(u"alice"), 0);
    EXPECT_EQ(std::string(sto.GetUserPath()), UserPath("alice"));
    // Only one account can be open at a time: bob is refused until alice is closed, and alice
    // stays open.
    EXPECT_EQ(sto.OpenUser(u"bob"), -1);
    EXPECT_NE(sto.GetStoCtrlVI(), nullptr);
    EXPECT_NE(sto.GetStoCtrlVISkin(), nullptr);
    EXPECT_NE(sto.GetStoCtrlDiag(), nullptr);
    EXPECT_NE(sto.GetStoCtrlWarn(), nullptr);
    EXPECT_NE(sto.GetStoCtrlDriveRecord(), nullptr);
    EXPECT_NE(sto.GetStoCtrlFuel(), nullptr);
    EXPECT_NE(sto.GetStoCtrlUser(), nullptr);  // the built-in factory makes the user controller
    // The controllers work in the account folder.
    sto.GetStoCtrlVI()->SetSearchUnitRet(1, 2, 0, nullptr, nullptr, nullptr);
    // Even a search without results writes its file, so its presence shows that the controller was
    // given alice's folder.
    EXPECT_EQ(FileSize(UserPath("alice") + "vi/unit_search/search.db"), 28);
    EXPECT_EQ(sto.CloseUser(), 0);
    EXPECT_EQ(sto.GetUserPath(), nullptr);
    EXPECT_EQ(sto.GetStoCtrlVI(), nullptr);
    EXPECT_EQ(sto.CloseUser(), 0);
    // A Chinese name is its GBK form on disk.
    ASSERT_EQ(sto.OpenUser(u"\u6C7D\u8F66"), 0);
    // Two characters become four bytes, two for each in GBK.
    EXPECT_EQ(std::string(sto.GetUserPath()), UserPath("\xC6\xFB\xB3\xB5"));
}

TEST_F(COLMgrStoTest, TheThreadTicksOneControllerPerTurnFromVISkinToUser)
{
    FakeUserFactory factory;
    OLSetStoCtrlUserFactory(&factory);
    TickLog log;
    COLMgrSto sto;
    sto.SetTickHook(TickLog::Hook, &log);
    ASSERT_EQ(sto.Start(), 0);
    ASSERT_EQ(sto.OpenUser(u"alice"), 0);
    EXPECT_EQ(factory.path, UserPath("alice"));
    EXPECT_EQ(factory.keyStoreOpen, 1);
    EXPECT_EQ(sto.GetStoCtrlUser(), reinterpret_cast<IOLCBSMgrSinkUser*>(&factory.marker));
    // 14 turns are two full rounds of seven controllers, so the loop also sees the wrap: turn 7
    // must be index 0 again.
    ASSERT_TRUE(log.WaitFor(14));
    {
        std::lock_guard<std::mutex> g(log.lock);
        for (size_t i = 0; i < 14; ++i) {
            EXPECT_EQ(log.turns[i], static_cast<int>(i % 7));
        }
    }
    // The user controller has the last index, 6, and gets one tick per round. The thread keeps
    // running, so more than two are allowed.
    EXPECT_GE(factory.created->ticks.load(), 2);

    // Reopening starts the round at VISkin again.
    ASSERT_EQ(sto.CloseUser(), 0);
    EXPECT_EQ(factory.deletes, 1);
    // Read while no account is open and no turns are being logged, so the next entry belongs to
    // the reopened account.
    size_t before = log.Size();
    ASSERT_EQ(sto.OpenUser(u"alice"), 0);
    ASSERT_TRUE(log.WaitFor(before + 1));
    {
        std::lock_guard<std::mutex> g(log.lock);
        EXPECT_EQ(log.turns[before], 0);
    }
    EXPECT_EQ(sto.EnterBGRun(), 0);
    EXPECT_EQ(factory.bgRuns, 1);
    // Stop closes the open account.
    ASSERT_EQ(sto.Stop(), 0);
    EXPECT_EQ(factory.deletes, 2);
}

TEST_F(COLMgrStoTest, PauseCompletesTheHandshakeAndResumeLetsTheThreadGoOn)
{
    FakeUserFactory factory;
    OLSetStoCtrlUserFactory(&factory);
    TickLog log;
    COLMgrSto sto;
    sto.SetTickHook(TickLog::Hook, &log);
    EXPECT_EQ(sto.Pause(), 0);  // not started: no thread to wait for
    EXPECT_EQ(sto.Resume(), 0);
    ASSERT_EQ(sto.Start(), 0);
    ASSERT_EQ(sto.OpenUser(u"alice"), 0);
    ASSERT_TRUE(log.WaitFor(1));
    EXPECT_EQ(sto.Pause(), 0);
    // Already counted when Pause returns, so the controllers are told within the call and not at
    // some later turn.
    EXPECT_EQ(factory.created->pauses.load(), 1);
    // A second Pause is acknowledged by the paused thread too.
    EXPECT_EQ(sto.Pause(), 0);
    size_t paused = log.Size();
    EXPECT_EQ(sto.Resume(), 0);
    EXPECT_EQ(factory.created->resumes.load(), 1);
    // Two more turns than were logged during the pause prove that the thread itself is running
    // again.
    ASSERT_TRUE(log.WaitFor(paused + 2));
    ASSERT_EQ(sto.Stop(), 0);
}

TEST_F(COLMgrStoTest, AdapterSoftwareIsCopiedIntoTheOpenAccount)
{
    COLMgrSto sto;
    char16_t version[32];
    char file[512];
    EXPECT_EQ(sto.SetDeviceSoftware(u"1.0", nullptr), -1);
    ASSERT_EQ(sto.Start(), 0);
    EXPECT_EQ(sto.GetDeviceSoftwareVersion(version), -17);
    EXPECT_EQ(sto.GetDeviceSoftwareFile(file), -17);
    // A missing buffer is a caller error, -1, and differs from -17 for nothing stored.
    EXPECT_EQ(sto.GetDeviceSoftwareFile(nullptr), -1);
    ASSERT_EQ(sto.OpenUser(u"alice"), 0);
    std::string src = Source("devicesoftware.db", "firmware");
    ASSERT_EQ(sto.SetDeviceSoftware(u"2.5", src.c_str()), 0);
    ASSERT_EQ(sto.GetDeviceSoftwareVersion(version), 0);
    EXPECT_EQ(Str(version), u"2.5");
    ASSERT_EQ(sto.GetDeviceSoftwareFile(file), 0);
    // The path returned is that of the copy in the account folder, not the source, so the source
    // may disappear afterwards.
    EXPECT_EQ(std::string(file), UserPath("alice") + "devicesoftware.db");
    EXPECT_EQ(ReadFile(file), "firmware");
    // A source that cannot be copied stores no path.
    ASSERT_EQ(sto.SetDeviceSoftware(u"2.6", (work + "absent").c_str()), 0);
    // The call itself succeeds and keeps the version. The path of the earlier copy must not be
    // returned for the new version.
    EXPECT_EQ(sto.GetDeviceSoftwareFile(file), -17);
    ASSERT_EQ(sto.Stop(), 0);
    COLMgrSto again;
    ASSERT_EQ(again.Start(), 0);
    // No account is opened after this restart, so the version is kept by the manager and not by
    // the account.
    ASSERT_EQ(again.GetDeviceSoftwareVersion(version), 0);
    EXPECT_EQ(Str(version), u"2.6");
}

TEST_F(COLMgrStoTest, CachesAreStoredAndReadWhileTheThreadDropsThem)
{
    // Instant sleep: every turn of the storage thread moves the clock by 100 ms,
    // so its Ticks drop the caches again and again while this thread uses them.
    SysTestClockSetInstantSleep(1);
    TickLog log;
    COLMgrSto sto;
    sto.SetTickHook(TickLog::Hook, &log);
    ASSERT_EQ(sto.Start(), 0);
    ASSERT_EQ(sto.OpenUser(u"alice"), 0);
    IOLCBSMgrSinkVI* vi = sto.GetStoCtrlVI();
    IOLCBSMgrSinkDriveRecord* dr = sto.GetStoCtrlDriveRecord();
    ASSERT_NE(vi, nullptr);
    ASSERT_NE(dr, nullptr);
    tagOLCBNUnitIdxWithPic_t units[2];
    std::memset(units, 0, sizeof(units));
    units[0].unitId = Id(1);
    units[1].unitId = Id(2);
    _taguuid_t vehicle = Id(3);
    for (int round = 0; round < 200; ++round) {
        if (round % 20 == 0) {
            vi->SetSearchUnitRet(round, 1700000000 + round, 2, units, nullptr, nullptr);
            dr->SetSearchSampleRet(&vehicle, round, round + 1, 0, 1, nullptr);
        }
        EXPECT_EQ(vi->GetSearchUnitCnt(), 2);
        // The results are stored every 20 rounds, so the value expected is the last multiple of
        // 20: in round 57 it is 40. This must hold whether it comes from memory or from a reload.
        EXPECT_EQ(vi->GetSearchUnitSortKind(), round - round % 20);
        EXPECT_EQ(dr->GetSearchSampleBeginTime(), round - round % 20);
        // The units were stored without picture paths, so a known id still has no file.
        EXPECT_EQ(vi->HasSearchUnitFileById(&units[1].unitId), 0);
        SysTestClockAdvance(121000);
    }
    // Seven turns are one full round, so each controller had at least one Tick during the test.
    ASSERT_TRUE(log.WaitFor(7));
    ASSERT_EQ(sto.Stop(), 0);
}
