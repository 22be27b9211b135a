// Bulletin searches of one vehicle over the real user storage: pages at the
// offsets held, pictures fetched while later pages are awaited, the
// whole-finished flag, the stored result read offline, early ends, bounded
// picture retries, deleted vehicles, and the manager's checks.
#include "tests/online/accounts/GroupTestKit.h"

#include <atomic>
#include <thread>

#include "online/accounts/OLUserGroupApi.h"
#include "online/core/COLMgrCtrl.h"

namespace {

using namespace GroupTest;

// A page of bulletins; bulletin i has pictures[i] pictures named "<tag>-<i>-<j>".
struct CPage {
    // The records handed to the fake network. Each one's pictures field points into the pointers
    // member, so a copied page would still point into the page it was copied from; keep a page in
    // place while its records are in use.
    std::vector<tagOLCBNSPBulletin_t> bulletins;
    std::vector<std::vector<std::u16string>> names;
    std::vector<std::vector<char16_t*>> pointers;
    CPage(const std::string& tag, std::vector<int> pictures)
    {
        bulletins.resize(pictures.size());
        names.resize(pictures.size());
        pointers.resize(pictures.size());
        // Bulletin i gets the title "<tag>-i" from a single character added to '0', so titles stay
        // readable digits for up to ten bulletins a page.
        for (size_t i = 0; i < pictures.size(); ++i) {
            tagOLCBNSPBulletin_t& b = bulletins[i];
            b = tagOLCBNSPBulletin_t{};
            b.publishTime = 1600000000 + static_cast<int>(i);
            std::u16string title(tag.begin(), tag.end());
            OLCopyName(b.title, 32, (title + u"-" + char16_t(u'0' + i)).c_str());
            for (int j = 0; j < pictures[i]; ++j) {
                std::string n = tag + "-" + std::to_string(i) + "-" + std::to_string(j);
                names[i].push_back(std::u16string(n.begin(), n.end()));
            }
            // The addresses are taken only once all names of this bulletin are in place. Taking
            // them inside the loop above would leave dangling pointers whenever push_back moves
            // the strings to a larger buffer.
            for (auto& n : names[i]) {
                pointers[i].push_back(n.data());
            }
            b.pictureCount = pictures[i];
            b.pictures = pointers[i].empty() ? nullptr : pointers[i].data();
        }
    }
    int Count() const { return static_cast<int>(bulletins.size()); }
};

class BulletinSearchTest : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // The group loader's search stays unanswered: the stored groups below
        // are what these tests read.
        m_fake.SetMode(kSearchGroups, EFakeNetMode::kNever);
        // Only vehicle A gets a stored provider, 42, which the page requests must carry. B stays
        // without one, and the manager's checks rely on that.
        StoreGroup(m_a, 42);
    }
    // The total is given apart from the page's own count, because a search goes on until it holds
    // the total: a page of two with a total of 5 leaves more to ask for.
    void Script(const CPage& page, int total, int code = 0)
    {
        m_fake.Script<OLCBNNetGroupGetBulletinsDone_t>(kBulletins, code, total, page.Count(), page.bulletins.data());
    }
    void StageAll(const CPage& page)
    {
        for (auto& list : page.names) {
            for (auto& n : list) {
                Stage(n.c_str(), "pic");
            }
        }
    }
    // Starts from -1 so that a getter which returns 0 without writing its output is not mistaken
    // for an empty result.
    int Count(const _taguuid_t& v)
    {
        int32_t n = -1;
        EXPECT_EQ(GroupIF()->GetSearchBulletinsRetRecordCntByVehicle(&v, &n), 0);
        return n;
    }
    int UpdateTime(const _taguuid_t& v)
    {
        int32_t t = -1;
        EXPECT_EQ(GroupIF()->GetSearchBulletinsRetUpdateTimeByVehicle(&v, &t), 0);
        return t;
    }
    CSearchSink m_sink;
};

TEST_F(BulletinSearchTest, ThreePagesWithPicturesThenTheStoredResultReadsOffline)
{
    // Two, two and one bulletins make the total of 5, and their pictures 1+0, 2+1 and 1 also make
    // 5. Bulletin 2 of the whole search is therefore the first of page p1, the one with two
    // pictures.
    CPage pages[3] = {CPage("p0", {1, 0}), CPage("p1", {2, 1}), CPage("p2", {1})};
    for (auto& p : pages) {
        StageAll(p);
    }
    Open(1);
    ASSERT_EQ(GroupIF()->SearchBulletinsBeginByVehicle(&m_a, 2, 100, 200, &m_sink), 0);
    int held = 0;
    for (int p = 0; p < 3; ++p) {
        Script(pages[p], 5);
        if (p > 0) {
            ASSERT_EQ(GroupIF()->SearchBulletinsNextByVehicle(&m_a), 0);
        }
        // Turns until the request has gone out instead of counting turns; the answer reaches the
        // sink in the turn after that. The offsets seen are 0, 2 and 4.
        while (NewCalls(kBulletins) == 0) {
            Turn();
        }
        std::vector<uintptr_t> words = LastWords(kBulletins);
        EXPECT_EQ(words[0], 42u) << "the provider stored with the vehicle";
        EXPECT_EQ(static_cast<int>(words[1]), held) << "page " << p << " starts at the number held";
        EXPECT_EQ(words[2], 2u);
        EXPECT_EQ(words[3], 100u);
        EXPECT_EQ(words[4], 200u);
        Turn();
        held += pages[p].Count();
        ASSERT_EQ(m_sink.finished.size(), static_cast<size_t>(p + 1));
        EXPECT_EQ(m_sink.finished.back(), 0);
        EXPECT_EQ(Count(m_a), held);
    }
    // The 5 here is a return code for a search with nothing left to fetch, not the number of
    // bulletins: the test of a failing first page gets the same 5 with none held.
    EXPECT_EQ(GroupIF()->SearchBulletinsNextByVehicle(&m_a), 5);
    EXPECT_GT(Calls(kBulletinPic), 0) << "pictures of early pages come while later pages are awaited";
    Turn(12);
    EXPECT_EQ(Calls(kBulletinPic), 5);
    ASSERT_EQ(m_sink.pictures.size(), 5u);
    for (size_t i = 0; i + 1 < m_sink.pictures.size(); ++i) {
        EXPECT_EQ(m_sink.pictures[i].second, 0);
    }
    EXPECT_EQ(m_sink.pictures.back().second, 1) << "the last picture finishes the whole search";
    tagOLSPBulletin_t running{};
    // Read while the search is still open, so the record comes with its picture paths before
    // anything has been ended. Each record read successfully is given back with OLFreeSPBulletin.
    ASSERT_EQ(GroupIF()->GetSearchBulletinsRetRecordByVehicle(&m_a, 2, &running), 0);
    ASSERT_EQ(running.pictureCount, 2);
    EXPECT_NE(std::string(running.picturePaths[1]), "");
    OLFreeSPBulletin(&running);

    // The clock moves between the last page and the end, so the update time checked below can tell
    // the two apart.
    SysTestClockAdvance(5000);
    ASSERT_EQ(GroupIF()->SearchBulletinsEndByVehicle(&m_a), 0);
    Turn(3);
    EXPECT_EQ(m_sink.finished.size(), 3u);
    EXPECT_EQ(m_sink.pictures.size(), 5u) << "nothing reaches the sink after the end";

    // Closing and opening again offline makes the following reads depend on what was stored, not
    // on the search that ran before.
    Close();
    Open(0);
    EXPECT_EQ(Count(m_a), 5);
    int32_t begin = 0, end = 0;
    ASSERT_EQ(GroupIF()->GetSearchBulletinsRetSearchTimeByVehicle(&m_a, &begin, &end), 0);
    EXPECT_EQ(begin, 100);
    EXPECT_EQ(end, 200);
    EXPECT_EQ(UpdateTime(m_a), 1700000000) << "the time of the last page";
    tagOLSPBulletin_t stored{};
    ASSERT_EQ(GroupIF()->GetSearchBulletinsRetRecordByVehicle(&m_a, 2, &stored), 0);
    EXPECT_EQ(std::u16string(stored.title), u"p1-0");
    ASSERT_EQ(stored.pictureCount, 2);
    for (int j = 0; j < 2; ++j) {
        std::string path = stored.picturePaths[j];
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        EXPECT_EQ(path.find("logic_net"), std::string::npos) << "copied into the account: " << path;
    }
    OLFreeSPBulletin(&stored);
    // With five bulletins the valid indexes are 0 to 4, so 5 is the first one past the end.
    EXPECT_EQ(GroupIF()->GetSearchBulletinsRetRecordByVehicle(&m_a, 5, &stored), -4);
    EXPECT_EQ(GroupIF()->GetSearchBulletinsRetRecordByVehicle(&m_a, -1, &stored), -4);
    EXPECT_EQ(GroupIF()->SearchBulletinsBeginByVehicle(&m_a, 2, 100, 200, &m_sink), -21);
}

TEST_F(BulletinSearchTest, BeginAndEndBeforeTheFirstPageStoreAnEmptyResultWithTheBeginsTime)
{
    // A stored result of two bulletins comes first, so that the count of 0 at the end proves the
    // empty result replaced it and not merely that nothing was there.
    CPage old("old", {0, 0});
    Open(1);
    Script(old, 2);
    ASSERT_EQ(GroupIF()->SearchBulletinsBeginByVehicle(&m_a, 5, 1, 2, &m_sink), 0);
    Turn(2);
    ASSERT_EQ(GroupIF()->SearchBulletinsEndByVehicle(&m_a), 0);
    ASSERT_EQ(Count(m_a), 2);

    SysTestClockAdvance(60000);
    // Taken between two clock steps, so this time differs both from that of the older result and
    // from that of the end.
    int beginTime = static_cast<int>(SysGetTime());
    m_fake.SetMode(kBulletins, EFakeNetMode::kLater);
    ASSERT_EQ(GroupIF()->SearchBulletinsBeginByVehicle(&m_a, 5, 1, 2, &m_sink), 0);
    EXPECT_EQ(GroupIF()->SearchBulletinsBeginByVehicle(&m_a, 5, 1, 2, &m_sink), -1) << "a second begin";
    Turn();
    EXPECT_EQ(GroupIF()->SearchBulletinsNextByVehicle(&m_a), -1) << "a page is on its way";
    SysTestClockAdvance(60000);
    ASSERT_EQ(GroupIF()->SearchBulletinsEndByVehicle(&m_a), 0);
    EXPECT_EQ(GroupIF()->SearchBulletinsEndByVehicle(&m_a), -1);
    size_t before = m_sink.finished.size();
    // The held answer is released only after the search has ended, which is the case where a late
    // page could still reach the sink.
    m_fake.CompleteHeld();
    Turn(2);
    EXPECT_EQ(m_sink.finished.size(), before) << "the cancelled page reaches nobody";
    EXPECT_EQ(Count(m_a), 0);
    EXPECT_EQ(UpdateTime(m_a), beginTime);
}

TEST_F(BulletinSearchTest, AFirstPageThatFailsCompletesTheSearchEmpty)
{
    CPage none("x", {});
    Script(none, 0, -5);
    Open(1);
    ASSERT_EQ(GroupIF()->SearchBulletinsBeginByVehicle(&m_a, 5, 1, 2, &m_sink), 0);
    Turn(3);
    ASSERT_EQ(m_sink.finished, (std::vector<int>{-5}));
    // A failed first page leaves the search complete, so asking for more gives 5 and sends no
    // second request; the page itself is not retried.
    EXPECT_EQ(GroupIF()->SearchBulletinsNextByVehicle(&m_a), 5);
    EXPECT_EQ(Count(m_a), 0);
    EXPECT_EQ(Calls(kBulletins), 1);
}

TEST_F(BulletinSearchTest, AFailingPictureIsGivenUpAfterSixTriesAndTheOthersStillCome)
{
    CPage page("f", {2, 1});
    // Only the second and third pictures are staged; f-0-0 is the one made to fail.
    Stage(u"f-0-1");
    Stage(u"f-1-0");
    Script(page, 2);
    Open(1);
    ASSERT_EQ(GroupIF()->SearchBulletinsBeginByVehicle(&m_a, 5, 1, 2, &m_sink), 0);
    // The first picture fails every time it is asked; it is asked first
    // (turn 2), then again on every turn.
    m_fake.ScriptCode(kBulletinPic, -5);
    // Turn 1 asks for the page and turn 2 delivers it and asks for the first picture; turns 2 to 7
    // are the six tries.
    Turn(2 + 5);
    EXPECT_EQ(Calls(kBulletinPic), 6);
    // From here every picture would succeed, so a seventh try of the given-up one would show as a
    // ninth call.
    m_fake.ScriptCode(kBulletinPic, 0);
    Turn(6);
    EXPECT_EQ(Calls(kBulletinPic), 8) << "six tries of the failing one, then one each for the rest";
    ASSERT_FALSE(m_sink.pictures.empty());
    // Giving a picture up counts as settling it; otherwise the whole-finished flag would never
    // come for this search.
    EXPECT_EQ(m_sink.pictures.back().second, 1);
    ASSERT_EQ(GroupIF()->SearchBulletinsEndByVehicle(&m_a), 0);
    tagOLSPBulletin_t b{};
    ASSERT_EQ(GroupIF()->GetSearchBulletinsRetRecordByVehicle(&m_a, 0, &b), 0);
    ASSERT_EQ(b.pictureCount, 2);
    EXPECT_STREQ(b.picturePaths[0], "") << "the given-up picture is counted with an empty path";
    EXPECT_STRNE(b.picturePaths[1], "");
    OLFreeSPBulletin(&b);
}

TEST_F(BulletinSearchTest, DeletingTheVehicleDropsItsSearchUnstored)
{
    CPage page("d", {1});
    Script(page, 1);
    // Holding the picture back keeps the search busy at the moment its vehicle is removed.
    m_fake.SetMode(kBulletinPic, EFakeNetMode::kLater);
    Open(1);
    ASSERT_EQ(GroupIF()->SearchBulletinsBeginByVehicle(&m_a, 5, 1, 2, &m_sink), 0);
    Turn(2);
    ASSERT_EQ(m_fake.HeldCount(), 1) << "a picture is on its way";
    ASSERT_NE(Group()->FindBulletinSearch(&m_a), nullptr);
    m_mgrUser->OnVehicleLeaving(&m_a);
    EXPECT_EQ(Group()->FindBulletinSearch(&m_a), nullptr);
    size_t pics = m_sink.pictures.size();
    m_fake.CompleteHeld();
    Turn(3);
    EXPECT_EQ(m_sink.pictures.size(), pics);
    // Asks the user storage directly, since the group's own search for this vehicle is gone by
    // now.
    EXPECT_EQ(m_user->GetBulletinSearchUpdateTime(&m_a), 0) << "nothing was stored";
    EXPECT_EQ(m_user->GetBulletinCnt(&m_a), 0);
}

TEST_F(BulletinSearchTest, TheManagersChecksComeInOrder)
{
    _taguuid_t stranger = Uuid(0x66);
    int32_t n = 0;
    EXPECT_EQ(GroupIF()->SearchBulletinsBeginByVehicle(&m_a, 5, 1, 2, &m_sink), -1) << "closed";
    Open(0);
    // Still offline, yet the answer is -4 and not -21: the arguments are checked before the
    // connection.
    EXPECT_EQ(GroupIF()->SearchBulletinsBeginByVehicle(nullptr, 5, 1, 2, &m_sink), -4);
    EXPECT_EQ(GroupIF()->SearchBulletinsBeginByVehicle(&m_a, 5, 1, 2, nullptr), -4);
    EXPECT_EQ(GroupIF()->SearchBulletinsBeginByVehicle(&m_a, 5, 1, 2, &m_sink), -21);
    EXPECT_EQ(GroupIF()->SearchBulletinsNextByVehicle(&m_a), -21);
    EXPECT_EQ(GroupIF()->SearchBulletinsEndByVehicle(&m_a), -21);
    EXPECT_EQ(Count(m_a), 0) << "getters work offline";
    EXPECT_EQ(UpdateTime(m_a), 0) << "nothing stored yet";
    EXPECT_EQ(GroupIF()->GetSearchBulletinsRetRecordCntByVehicle(&m_b, &n), -17) << "B has no provider";
    EXPECT_EQ(GroupIF()->GetSearchBulletinsRetRecordCntByVehicle(&stranger, &n), -17);
    EXPECT_EQ(Group()->GetBulletinSearchCount(), 1) << "no search object for vehicles without a provider";
    GoOnline();
    EXPECT_EQ(GroupIF()->SearchBulletinsBeginByVehicle(&m_b, 5, 1, 2, &m_sink), -17);
    // The same call gave -21 offline. Once online, the check for a running search is the one that
    // answers.
    EXPECT_EQ(GroupIF()->SearchBulletinsNextByVehicle(&m_a), -1) << "no search runs";
    EXPECT_EQ(GroupIF()->SearchBulletinsEndByVehicle(&m_a), -1);
}

TEST_F(BulletinSearchTest, CallsFromTheScreensMeetTheLogicThreadsStepsSafely)
{
    // Searches are made, ended and dropped on this thread while the logic
    // thread steps them and delivers their pages and pictures.
    StoreGroup(m_b, 43);
    CPage page("c", {1, 1});
    StageAll(page);
    Script(page, 4);
    Open(1);
    std::atomic<bool> stop{false};
    // Between here and the join use only EXPECT checks: a failing ASSERT would return from the
    // test and destroy a thread that is still joinable, which terminates the program.
    std::thread logic([&] {
        while (!stop.load()) {
            Turn();
        }
    });
    for (int i = 0; i < 200; ++i) {
        const _taguuid_t& v = (i % 2) != 0 ? m_a : m_b;
        // The sink lives for one round only, so ending or dropping a search must guarantee that
        // the logic thread no longer calls it once that call has returned.
        CSearchSink sink;
        if (GroupIF()->SearchBulletinsBeginByVehicle(&v, 2, 1, 2, &sink) == 0) {
            // The result is ignored because it depends on how far the logic thread has got: the
            // first page may or may not have arrived.
            GroupIF()->SearchBulletinsNextByVehicle(&v);
            int32_t n = 0;
            GroupIF()->GetSearchBulletinsRetRecordCntByVehicle(&v, &n);
            tagOLSPBulletin_t b{};
            if (GroupIF()->GetSearchBulletinsRetRecordByVehicle(&v, 0, &b) == 0) {
                OLFreeSPBulletin(&b);
            }
            // Every seventh round drops the vehicle's search instead of ending it. As 7 is odd,
            // these rounds fall on both vehicles: 0 on B, 7 on A, 14 on B.
            if (i % 7 == 0) {
                m_mgrUser->OnVehicleLeaving(&v);
            } else {
                EXPECT_EQ(GroupIF()->SearchBulletinsEndByVehicle(&v), 0);
            }
        }
    }
    stop.store(true);
    // Joined before the last turns, so that turns never run on two threads at once.
    logic.join();
    Turn(2);
}

TEST_F(BulletinSearchTest, FlatFunctionsWithoutALogicAnswerMinusSeven)
{
    // Real outputs are passed, so -7 cannot be put down to a null argument.
    tagOLIFSearchSink_t record{};
    int32_t n = 0;
    EXPECT_EQ(OLUserGroupSearchBulletinsBeginByVehicle(&m_a, 5, 1, 2, &record), -7);
    EXPECT_EQ(OLUserGroupGetSearchBulletinsRetRecordCntByVehicle(&m_a, &n), -7);
    EXPECT_EQ(OLUserGroupSearchBulletinsEndByVehicle(&m_a), -7);
    // Nor do they start one: a controller left behind would be taken up by the
    // next start, with the parts it was built from rather than that start's.
    EXPECT_EQ(OLPeekCtrl(), nullptr);
}

}  // namespace
