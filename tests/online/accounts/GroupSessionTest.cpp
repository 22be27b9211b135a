// Maintenance, repair and rescue requests and the searches of past ones over
// the real user storage: the manager's checks, one request of a kind at a
// time, the rescue record passed unchanged, pages at the offsets held, the
// stored result of each kind replaced whatever its vehicle, bounded indexes.
#include "tests/online/accounts/GroupTestKit.h"

#include <functional>

#include "online/accounts/OLUserGroupApi.h"

namespace {

using namespace GroupTest;

// Drives the group manager through its interface and checks the return codes, the words a request
// carried to the fake network table, and the callbacks left in local sinks. A commit or Begin just
// arms a request; the next Turn sends it, and a held answer needs CompleteHeld and one more Turn
// before the sink hears it. A paged search runs Begin, then Next for each further page, then End,
// which stores a result that has sessions and frees the kind. The reopen scenario is written once
// and run over a table of four kinds.
tagOLCBNSPMaintainSession_t Maintain(int time, const char16_t* contact)
{
    tagOLCBNSPMaintainSession_t s{};
    s.time = time;
    OLCopyName(s.contact, 64, contact);
    s.mileage = 12345;
    return s;
}

// Gives vehicle A provider 42 and vehicle B provider 43, so that word 0 of a recorded request
// shows whose group it was sent for. A vehicle without a stored provider is refused with -17, so
// these two groups are what lets commits and searches start at all.
class GroupSessionTest : public Fixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: it opens the account and sets m_user, m_a and m_b,
        // which StoreGroup below uses.
        Fixture::SetUp();
        // The group loader's search stays unanswered: the stored groups below
        // are what these tests read.
        m_fake.SetMode(kSearchGroups, EFakeNetMode::kNever);
        StoreGroup(m_a, 42);
        StoreGroup(m_b, 43);
    }
};

// Walks the checks from the outside in: -4 for a null vehicle, -21 while offline, -17 for a
// vehicle with no provider, -1 while a request of the same kind is under way. The scripted failure
// -3 must reach the sink unchanged and still leave the kind free for the next commit.
TEST_F(GroupSessionTest, CommitsNeedTheCloudAProviderAndOneAtATimePerKind)
{
    tagOLCBNSPMaintainSession_t m = Maintain(1700001000, u"Li");
    CSink first, second, repair;
    Open(0);
    EXPECT_EQ(GroupIF()->CommitMaintainSession(&m_a, &m, &first), -21);
    // The manager is still offline here, yet the answer is -4 and not -21: the null check comes
    // before the online check.
    EXPECT_EQ(GroupIF()->CommitMaintainSession(nullptr, &m, &first), -4);
    GoOnline();
    _taguuid_t stranger = Uuid(0x55);
    EXPECT_EQ(GroupIF()->CommitMaintainSession(&stranger, &m, &first), -17);
    // Provider id 0 counts as no provider. B is a known vehicle of the account and still gets the
    // same -17 as the unknown one above.
    StoreGroup(m_b, 0);
    EXPECT_EQ(GroupIF()->CommitRepairSession(&m_b, &m, &first), -17) << "a vehicle whose provider went";

    // With kLater the answer stays held until CompleteHeld, which keeps the first commit pending
    // long enough to try a second one. The repair entry is left in its usual mode and answers
    // without being released.
    m_fake.SetMode(kCommitMaintain, EFakeNetMode::kLater);
    m_fake.ScriptCode(kCommitMaintain, -3);
    ASSERT_EQ(GroupIF()->CommitMaintainSession(&m_a, &m, &first), 0);
    EXPECT_EQ(GroupIF()->CommitMaintainSession(&m_a, &m, &second), -1) << "armed";
    EXPECT_EQ(GroupIF()->CommitRepairSession(&m_a, &m, &repair), 0) << "other kinds run side by side";
    Turn();
    EXPECT_EQ(GroupIF()->CommitMaintainSession(&m_a, &m, &second), -1) << "pending";
    // One call shows that the two refused commits were not queued behind the first.
    ASSERT_EQ(Calls(kCommitMaintain), 1);
    std::vector<uintptr_t> words = LastWords(kCommitMaintain);
    EXPECT_EQ(words[0], 42u);
    // Word 2 is the address of the record handed to the network. It must differ from the caller's,
    // because the caller's record may be gone by the time a later turn sends the request.
    auto* sent = reinterpret_cast<const tagOLCBNSPMaintainSession_t*>(words[2]);
    EXPECT_NE(sent, &m) << "the request carries its own copy";
    m_fake.CompleteHeld();
    Turn();
    EXPECT_EQ(first.finished, (std::vector<int>{-3}));
    EXPECT_EQ(repair.finished, (std::vector<int>{0}));
    ASSERT_EQ(GroupIF()->CommitMaintainSession(&m_a, &m, &second), 0) << "free after the final callback";
    // The answer is held again, so turns alone do not finish the second commit. CompleteHeld
    // followed by a Turn does, and the first sink must still have its single callback afterwards.
    Turn(2);
    m_fake.CompleteHeld();
    Turn();
    EXPECT_EQ(second.finished.size(), 1u);
    EXPECT_EQ(first.finished.size(), 1u);
}

// Compares the whole record byte for byte, so a change to a field that is not named here would
// show as well. The type 255 is there to prove that the value is neither clamped nor refused on
// the way.
TEST_F(GroupSessionTest, ARescueRequestIsSentAsTheCallerGaveIt)
{
    tagOLCBNSPSuccorSession_t s{};
    s.time = 1700002000;
    s.succorType = 255;
    s.longitude = 11612345;
    s.latitude = 3998765;
    OLCopyName(s.location, 128, u"ring road");
    tagOLCBNSPSuccorSession_t seen{};
    CSink sink;
    Open(1);
    ASSERT_EQ(GroupIF()->CommitSuccorSession(&m_a, &s, &sink), 0);
    // Setting the mode after the commit is early enough, since the request does not leave before
    // the Turn below.
    m_fake.SetMode(kCommitSuccor, EFakeNetMode::kLater);
    Turn();
    std::vector<uintptr_t> words = LastWords(kCommitSuccor);
    ASSERT_EQ(words.size(), 3u);
    // Copied out while the request is still held: word 2 is just a pointer to the request's own
    // record, which need not outlive the answer.
    seen = *reinterpret_cast<const tagOLCBNSPSuccorSession_t*>(words[2]);
    EXPECT_EQ(SysMemCmp(&seen, &s, sizeof(s)), 0);
    EXPECT_EQ(seen.succorType, 255u);
    m_fake.CompleteHeld();
    Turn();
    EXPECT_EQ(sink.finished, (std::vector<int>{0}));
}

// Five records at page size 2 arrive as pages of 2, 2 and 1, asked for at offsets 0, 2 and 4. The
// second half checks that one result is kept per kind, not per vehicle: after B's search ends, a
// reopened offline manager reads B's single record and none of A's five.
TEST_F(GroupSessionTest, ThreePagesAtTheOffsetsHeldAndTheEndReplacesTheKindsStoredResult)
{
    std::vector<tagOLCBNSPMaintainSession_t> pages[3] = {
        {Maintain(1, u"a"), Maintain(2, u"b")}, {Maintain(3, u"c"), Maintain(4, u"d")}, {Maintain(5, u"e")}};
    CSearchSink sink;
    Open(1);
    ASSERT_EQ(GroupIF()->SearchMaintainSessionsBeginByVehicle(&m_a, 10, 20, 2, &sink), 0);
    // A running search holds its kind until End, so a repeated Begin is refused with -1 even with
    // identical arguments.
    EXPECT_EQ(GroupIF()->SearchMaintainSessionsBeginByVehicle(&m_a, 10, 20, 2, &sink), -1);
    for (int p = 0; p < 3; ++p) {
        // The script arguments are the result code, the total of 5, the size of this page and its
        // records. The total stays the same on each page; the manager compares it with what it
        // holds to know whether more can be asked for.
        m_fake.Script<OLCBNNetQueryMaintainSessionsDone_t>(kQueryMaintain, 0, 5, static_cast<int>(pages[p].size()),
                                                           pages[p].data());
        // Begin has already armed page 0, so Next is called just for pages 1 and 2.
        if (p > 0) {
            ASSERT_EQ(GroupIF()->SearchMaintainSessionsNextByVehicle(), 0);
        }
        // Two turns per page: the first sends the request from the manager's step, the second
        // delivers the finished answer at its start.
        Turn(2);
        std::vector<uintptr_t> words = LastWords(kQueryMaintain);
        // provider, vehicle, begin, end, count, offset
        EXPECT_EQ(words[0], 42u);
        EXPECT_EQ(words[2], 10u);
        EXPECT_EQ(words[3], 20u);
        EXPECT_EQ(words[4], 2u);
        // The offset equals the number of records already held: 0 before the first page, 2 after
        // it, 4 after the second.
        EXPECT_EQ(static_cast<int>(words[5]), 2 * p) << "page " << p;
    }
    EXPECT_EQ(Calls(kQueryMaintain), 3);
    EXPECT_EQ(sink.finished, (std::vector<int>{0, 0, 0}));
    // The answer 5 means there is nothing more to fetch, here because 5 of 5 records are held. It
    // is a return code and not the count, as the search with one record in the next test shows.
    EXPECT_EQ(GroupIF()->SearchMaintainSessionsNextByVehicle(), 5);
    int32_t n = 0;
    ASSERT_EQ(GroupIF()->GetSearchMaintainSessionsRetRecordCnt(&n), 0);
    EXPECT_EQ(n, 5);
    ASSERT_EQ(GroupIF()->SearchMaintainSessionsEndByVehicle(), 0);
    EXPECT_EQ(GroupIF()->SearchMaintainSessionsEndByVehicle(), -1);

    // A search for B ended with sessions replaces A's stored result.
    std::vector<tagOLCBNSPMaintainSession_t> forB = {Maintain(9, u"z")};
    m_fake.Script<OLCBNNetQueryMaintainSessionsDone_t>(kQueryMaintain, 0, 1, 1, forB.data());
    // Moves the clock on by 30 seconds, so that the update time of B's result, 1700000030 below,
    // can be told from the time of A's search.
    SysTestClockAdvance(30000);
    ASSERT_EQ(GroupIF()->SearchMaintainSessionsBeginByVehicle(&m_b, 30, 40, 2, &sink), 0);
    Turn(2);
    ASSERT_EQ(GroupIF()->SearchMaintainSessionsEndByVehicle(), 0);

    Close();
    // Reopening offline rules out both the cloud and the running search as the source, so the
    // getters below must answer from storage.
    Open(0);
    ASSERT_EQ(GroupIF()->GetSearchMaintainSessionsRetRecordCnt(&n), 0);
    EXPECT_EQ(n, 1);
    _taguuid_t vehicle{};
    int32_t begin = 0, end = 0;
    ASSERT_EQ(GroupIF()->GetSearchMaintainSessionsRetSearchParam(&vehicle, &begin, &end), 0);
    EXPECT_EQ(SysMemCmp(&vehicle, &m_b, sizeof(vehicle)), 0);
    EXPECT_EQ(begin, 30);
    EXPECT_EQ(end, 40);
    int32_t t = 0;
    ASSERT_EQ(GroupIF()->GetSearchMaintainSessionsRetUpdateTime(&t), 0);
    EXPECT_EQ(t, 1700000030);
    tagOLCBNSPMaintainSession_t rec{};
    ASSERT_EQ(GroupIF()->GetSearchMaintainSessionsRetRecord(0, &rec), 0);
    EXPECT_EQ(std::u16string(rec.contact), u"z");
    // With one record stored, index 0 is the sole valid one; 1 and -1 test both sides of the
    // range.
    EXPECT_EQ(GroupIF()->GetSearchMaintainSessionsRetRecord(1, &rec), -4);
    EXPECT_EQ(GroupIF()->GetSearchMaintainSessionsRetRecord(-1, &rec), -4);
    EXPECT_EQ(GroupIF()->SearchMaintainSessionsNextByVehicle(), -21);
    // The other kinds kept nothing.
    ASSERT_EQ(GroupIF()->GetSearchRepairSessionsRetRecordCnt(&n), 0);
    EXPECT_EQ(n, 0);
    ASSERT_EQ(GroupIF()->GetSearchSuccorSessionsRetUpdateTime(&t), 0);
    EXPECT_EQ(t, 0);
}

// End replaces the stored result just when the search has something to keep. A's one-record result
// is stored first, then a search for B is ended while its first page is still held, and A's
// vehicle and record must remain.
TEST_F(GroupSessionTest, EndingWithoutSessionsOrBeforeTheFirstPageKeepsTheStoredResult)
{
    std::vector<tagOLCBNSPSuccorSession_t> one(1);
    one[0].succorType = 3;
    m_fake.Script<OLCBNNetQuerySuccorSessionsDone_t>(kQuerySuccor, 0, 1, 1, one.data());
    CSearchSink sink;
    Open(1);
    ASSERT_EQ(GroupIF()->SearchSuccorSessionsBeginByVehicle(&m_a, 1, 2, 5, &sink), 0);
    Turn(2);
    ASSERT_EQ(sink.finished, (std::vector<int>{0}));
    EXPECT_EQ(GroupIF()->SearchSuccorSessionsNextByVehicle(), 5) << "the first page held everything";
    ASSERT_EQ(GroupIF()->SearchSuccorSessionsEndByVehicle(), 0);

    m_fake.SetMode(kQuerySuccor, EFakeNetMode::kLater);
    ASSERT_EQ(GroupIF()->SearchSuccorSessionsBeginByVehicle(&m_b, 1, 2, 5, &sink), 0);
    Turn();
    // End is accepted while the request is under way. The answer released afterwards must neither
    // call the sink nor overwrite the stored result.
    ASSERT_EQ(GroupIF()->SearchSuccorSessionsEndByVehicle(), 0);
    m_fake.CompleteHeld();
    Turn(2);
    EXPECT_EQ(sink.finished.size(), 1u) << "the cancelled page reaches nobody";
    int32_t n = 0;
    ASSERT_EQ(GroupIF()->GetSearchSuccorSessionsRetRecordCnt(&n), 0);
    EXPECT_EQ(n, 1);
    _taguuid_t vehicle{};
    int32_t begin = 0, end = 0;
    ASSERT_EQ(GroupIF()->GetSearchSuccorSessionsRetSearchParam(&vehicle, &begin, &end), 0);
    EXPECT_EQ(SysMemCmp(&vehicle, &m_a, sizeof(vehicle)), 0) << "still A's result";
    tagOLCBNSPSuccorSession_t rec{};
    ASSERT_EQ(GroupIF()->GetSearchSuccorSessionsRetRecord(0, &rec), 0);
    EXPECT_EQ(rec.succorType, 3u);
}

// The counts sent by the cloud are not taken at face value. With a page size of 3, a page of 50
// records is cut to 3, and a claimed total of 1000000 does not keep the search going once a page
// comes back empty.
TEST_F(GroupSessionTest, ACloudThatSendsMoreThanAskedOrReportsLessIsBounded)
{
    std::vector<tagOLCBNSPMaintainSession_t> many(50, Maintain(1, u"m"));
    m_fake.Script<OLCBNNetQueryRepairSessionsDone_t>(kQueryRepair, 0, 1000000, 50, many.data());
    CSearchSink sink;
    Open(1);
    ASSERT_EQ(GroupIF()->SearchRepairSessionsBeginByVehicle(&m_a, 1, 2, 3, &sink), 0);
    Turn(2);
    int32_t n = 0;
    ASSERT_EQ(GroupIF()->GetSearchRepairSessionsRetRecordCnt(&n), 0);
    EXPECT_EQ(n, 3) << "no more than the page size is kept";
    // Three of a claimed million are held, so Next is still allowed; this answer then brings no
    // records at all.
    m_fake.Script<OLCBNNetQueryRepairSessionsDone_t>(kQueryRepair, 0, 1000000, 0, many.data());
    ASSERT_EQ(GroupIF()->SearchRepairSessionsNextByVehicle(), 0);
    Turn(2);
    EXPECT_EQ(GroupIF()->SearchRepairSessionsNextByVehicle(), 5) << "an empty page ends the search";
    ASSERT_EQ(GroupIF()->SearchRepairSessionsEndByVehicle(), 0);
}

// Closes the manager with a commit, a repair search and a bulletin search all sent and unanswered.
// The answers released afterwards must find no sink, and the unfinished search must leave nothing
// in storage.
TEST_F(GroupSessionTest, ClosingWithRequestsPendingLeavesNoCallbackBehind)
{
    tagOLCBNSPMaintainSession_t m = Maintain(1, u"x");
    CSink commit;
    CSearchSink search;
    m_fake.SetAllModes(EFakeNetMode::kLater);
    Open(1);
    ASSERT_EQ(GroupIF()->CommitMaintainSession(&m_a, &m, &commit), 0);
    ASSERT_EQ(GroupIF()->SearchRepairSessionsBeginByVehicle(&m_a, 1, 2, 3, &search), 0);
    ASSERT_EQ(GroupIF()->SearchBulletinsBeginByVehicle(&m_a, 3, 1, 2, &search), 0);
    Turn();
    // A lower bound, because SetAllModes applies to all entries and a request other than these
    // three may be held as well.
    EXPECT_GE(m_fake.HeldCount(), 3);
    Close();
    m_fake.CompleteHeld();
    // The turns run on the closed manager on purpose, since a late answer would be delivered here.
    Turn(2);
    EXPECT_TRUE(commit.finished.empty());
    EXPECT_TRUE(search.finished.empty());
    EXPECT_EQ(m_user->GetRepairSearchCnt(), 0);
}

// The searches of a service page, as the reopen test drives them: Begin and
// End for a vehicle, the entry of its page request, where the request's
// provider and offset sit, and a page of one record out of total.
struct tagCarriedKind_t {
    const char* name;
    int entry;
    int (*begin)(IOLIFUserGroupMgr*, const _taguuid_t*, IOLIFSearchSink*);
    int (*end)(IOLIFUserGroupMgr*, const _taguuid_t*);
    // Index of the offset among the recorded words: 5 for the session queries, 1 for bulletins.
    size_t offsetWord;
    void (*scriptPage)(CFakeNetTable*, int total);
};

// Zeroed records are enough, since the reopen test looks at counts and callbacks and not at
// contents. Repair has no array of its own because it shares the maintain record type.
const tagOLCBNSPMaintainSession_t kOneMaintain[1] = {};
const tagOLCBNSPSuccorSession_t kOneSuccor[1] = {};
const tagOLCBNSPBulletin_t kOneBulletin[1] = {};

const tagCarriedKind_t kCarriedKinds[] = {
    {"maintain", kQueryMaintain,
     [](IOLIFUserGroupMgr* g, const _taguuid_t* v, IOLIFSearchSink* s) { return g->SearchMaintainSessionsBeginByVehicle(v, 10, 20, 3, s); },
     [](IOLIFUserGroupMgr* g, const _taguuid_t*) { return g->SearchMaintainSessionsEndByVehicle(); }, 5,
     [](CFakeNetTable* f, int total) { f->Script<OLCBNNetQueryMaintainSessionsDone_t>(kQueryMaintain, 0, total, 1, kOneMaintain); }},
    {"repair", kQueryRepair,
     [](IOLIFUserGroupMgr* g, const _taguuid_t* v, IOLIFSearchSink* s) { return g->SearchRepairSessionsBeginByVehicle(v, 10, 20, 3, s); },
     [](IOLIFUserGroupMgr* g, const _taguuid_t*) { return g->SearchRepairSessionsEndByVehicle(); }, 5,
     [](CFakeNetTable* f, int total) { f->Script<OLCBNNetQueryRepairSessionsDone_t>(kQueryRepair, 0, total, 1, kOneMaintain); }},
    {"succor", kQuerySuccor,
     [](IOLIFUserGroupMgr* g, const _taguuid_t* v, IOLIFSearchSink* s) { return g->SearchSuccorSessionsBeginByVehicle(v, 10, 20, 3, s); },
     [](IOLIFUserGroupMgr* g, const _taguuid_t*) { return g->SearchSuccorSessionsEndByVehicle(); }, 5,
     [](CFakeNetTable* f, int total) { f->Script<OLCBNNetQuerySuccorSessionsDone_t>(kQuerySuccor, 0, total, 1, kOneSuccor); }},
    {"bulletin", kBulletins,
     [](IOLIFUserGroupMgr* g, const _taguuid_t* v, IOLIFSearchSink* s) { return g->SearchBulletinsBeginByVehicle(v, 3, 10, 20, s); },
     [](IOLIFUserGroupMgr* g, const _taguuid_t* v) { return g->SearchBulletinsEndByVehicle(v); }, 1,
     [](CFakeNetTable* f, int total) { f->Script<OLCBNNetGroupGetBulletinsDone_t>(kBulletins, 0, total, 1, kOneBulletin); }},
};

// A service page whose search is on its way when the account's managers
// reopen (a sign-in, a sign-out, an offline account going online) must still
// hear its answer: the search starts again from its first page in the next
// account's workers, the first account's late answer reaches no one, and End
// frees the kind. One waiting for the user's "next" is not carried; one for a
// vehicle the next account does not have fails as its Begin would there.
TEST_F(GroupSessionTest, ASearchWaitingForItsPageWhenTheAccountReopensStartsAgainAndEnds)
{
    for (const tagCarriedKind_t& kind : kCarriedKinds) {
        SCOPED_TRACE(kind.name);
        // Close and Open run inside one call on the logic thread, so no turn can deliver an answer
        // between them. The optional step in the middle changes the account's data while the
        // managers are closed.
        auto reopen = [&](std::function<void()> between) {
            m_logic.Run([&] {
                m_mgrUser->Close();
                if (between) {
                    between();
                }
                ASSERT_EQ(m_mgrUser->Open(1, nullptr), 0);
            });
        };
        tagOLCBNVehicleInfo_t vehicles[2]{};
        vehicles[0].base.vehicleId = m_a;
        vehicles[1].base.vehicleId = m_b;
        // Restores both vehicles for each kind, because the last part of the previous round left
        // the account with B alone.
        m_user->SetVehicles(2, vehicles);
        StoreGroup(m_a, 42);
        StoreGroup(m_b, 43);
        Open(1);
        m_fake.SetMode(kind.entry, EFakeNetMode::kLater);
        m_fake.ScriptCode(kind.entry, 0);
        // Moves the counter up to date so that the checks below see just this round's calls.
        NewCalls(kind.entry);
        CSearchSink sink;
        ASSERT_EQ(kind.begin(GroupIF(), &m_a, &sink), 0);
        Turn();
        ASSERT_EQ(NewCalls(kind.entry), 1);
        ASSERT_EQ(m_fake.HeldCount(), 1);

        reopen(nullptr);
        Turn();
        ASSERT_EQ(NewCalls(kind.entry), 1) << "the waiting search was not started again";
        std::vector<uintptr_t> words = LastWords(kind.entry);
        EXPECT_EQ(words[0], 42u);
        EXPECT_EQ(words[kind.offsetWord], 0u) << "from its first page";
        // Both requests are released together, the abandoned one as well, so a wrongly delivered
        // old answer would show as a second entry in the sink.
        EXPECT_EQ(m_fake.CompleteHeld(), 2) << "the first account's request and the new one";
        Turn(2);
        EXPECT_EQ(sink.finished, (std::vector<int>{0})) << "exactly one answer, the restarted search's";
        EXPECT_EQ(NewCalls(kind.entry), 0);
        ASSERT_EQ(kind.end(GroupIF(), &m_a), 0);
        CSearchSink next;
        ASSERT_EQ(kind.begin(GroupIF(), &m_a, &next), 0) << "End freed the kind";
        // Ended before any Turn, so this Begin sends nothing; the single new call expected further
        // down depends on that.
        ASSERT_EQ(kind.end(GroupIF(), &m_a), 0);

        // A search with a page and more to come waits for the user, not the
        // cloud: the reopen ends it, and nothing more is asked or told.
        m_fake.SetMode(kind.entry, EFakeNetMode::kNow);
        // One record out of 5 leaves the search open with four still to fetch, and the ball with
        // the user.
        kind.scriptPage(&m_fake, 5);
        CSearchSink more;
        ASSERT_EQ(kind.begin(GroupIF(), &m_a, &more), 0);
        Turn(2);
        ASSERT_EQ(more.finished, (std::vector<int>{0}));
        ASSERT_EQ(NewCalls(kind.entry), 1);
        reopen(nullptr);
        Turn(2);
        EXPECT_EQ(NewCalls(kind.entry), 0);
        EXPECT_EQ(more.finished, (std::vector<int>{0}));

        // The next account has no such vehicle: the search fails as a Begin
        // for it would, and is heard once.
        m_fake.SetMode(kind.entry, EFakeNetMode::kLater);
        CSearchSink gone;
        // No End was called for the search above, yet Begin succeeds, which shows that the reopen
        // itself freed the kind.
        ASSERT_EQ(kind.begin(GroupIF(), &m_a, &gone), 0);
        Turn();
        ASSERT_EQ(NewCalls(kind.entry), 1);
        reopen([&] {
            m_user->SetVehicles(1, &vehicles[1]);
            StoreGroup(m_b, 43);
        });
        // Checked without a Turn in between: the failure is reported while the managers open,
        // before any request could be sent.
        EXPECT_EQ(gone.finished, (std::vector<int>{-17}));
        EXPECT_EQ(kind.begin(GroupIF(), &m_a, &next), -17);
        m_fake.CompleteHeld();
        Turn(2);
        EXPECT_EQ(NewCalls(kind.entry), 0);
        EXPECT_EQ(gone.finished, (std::vector<int>{-17}));
        // Its End frees the kind, also for a vehicle the account no longer has.
        EXPECT_EQ(kind.end(GroupIF(), &m_a), 0);
        CSearchSink other;
        ASSERT_EQ(kind.begin(GroupIF(), &m_b, &other), 0) << "the kind is free for the account's vehicle";
        ASSERT_EQ(kind.end(GroupIF(), &m_b), 0);
        // The next kind starts with Open again, so the manager is closed and the entry's mode put
        // back first.
        Close();
        m_fake.SetMode(kind.entry, EFakeNetMode::kNow);
    }
}

// The arguments are valid, so -7 can come just from the flat functions finding no logic to forward
// to. The fixture's own manager does not help them, as they do not look there.
TEST_F(GroupSessionTest, FlatFunctionsWithoutALogicAnswerMinusSeven)
{
    tagOLCBNSPMaintainSession_t m{};
    tagOLIFSink_t record{};
    int32_t n = 0;
    EXPECT_EQ(OLUserGroupCommitMaintainSession(&m_a, &m, &record), -7);
    EXPECT_EQ(OLUserGroupGetSearchSuccorSessionsRetRecordCnt(&n), -7);
}

}  // namespace
