// The meter-board member of the unit family against the demo back end: paged
// searches with their pictures, the stored search, downloads and installs.
#include "tests/online/dashboards/VIUnitTestKit.h"

#include <algorithm>

using namespace VITest;

namespace {

// Follows a search through its states: 0 with none open, 1 when a page is to be asked for, 2 while
// it is on its way, 3 when it is in and more remain, 4 when the search is complete.
class UnitSearchTest : public VIUnitTest {
protected:
    COLMgrVIUnit::TFamily::TSearch* Search() { return m_mgr->Family().Search(); }
    int State()
    {
        // Stays -1 if the state is never read, which matches none of the states.
        int s = -1;
        m_logic.Run([&] { s = Search()->GetState(); });
        return s;
    }
    // Reads through the manager, so it answers from the running search or, once that has ended,
    // from the stored one.
    std::u16string FoundTitle(int index)
    {
        tagOLVIUnitIdxInfo_t info{};
        EXPECT_EQ(m_mgr->GetSearchUnitIdxInfoAtIdx(index, &info), 0);
        return info.title;
    }
    // Runs a whole search of page size pageSize to its last page.
    void SearchAll(CSinkLog* sink, int pageSize)
    {
        ASSERT_EQ(m_mgr->BeginSearchUnits(1, pageSize, sink), 0);
        // Each round waits for one page and asks for the next only in state 3. The limit of 20
        // turns a search that never completes into a failure. The search is left open for the
        // caller to end.
        for (int guard = 0; guard < 20; ++guard) {
            ASSERT_TRUE(TurnUntil([&] { return State() >= 3; }));
            if (State() == 4) {
                return;
            }
            ASSERT_EQ(m_mgr->NextSearchUnits(), 0);
        }
        FAIL() << "the search never completed";
    }
};

// Follows one search from its pages through its pictures into the store, and checks that titles,
// order and picture contents are the same before and after the end.
TEST_F(UnitSearchTest, PagesReachTheSinkAsZeroThenFiveAndEveryPictureArrivesBeforeTheWholeFlag)
{
    ShareBobUnits({"A", "B", "C", "D", "E"}, {true, false, true, true, true});
    OpenAlice();
    CSinkLog sink;
    SearchAll(&sink, 2);
    EXPECT_EQ(sink.Finished(), (std::vector<int>{0, 0, 5}));
    EXPECT_EQ(m_mgr->NextSearchUnits(), 5);
    int count = 0;
    ASSERT_EQ(m_mgr->GetSearchUnitsCnt(&count), 0);
    EXPECT_EQ(count, 5);
    // The demo lists the newest share first.
    std::vector<std::u16string> titles;
    for (int i = 0; i < count; ++i) {
        // Kept so that the stored search can be compared with the running one, position by
        // position.
        titles.push_back(FoundTitle(i));
    }
    ASSERT_EQ(titles.size(), 5u);

    ASSERT_TRUE(TurnUntil([&] {
        auto p = sink.Pics();
        return !p.empty() && p.back().second == 1;
    }));
    auto pics = sink.Pics();
    ASSERT_EQ(pics.size(), 4u);  // B has no picture
    // Every report but the last must carry 0. Writing i + 1 < size avoids subtracting from an
    // unsigned size.
    for (size_t i = 0; i + 1 < pics.size(); ++i) {
        EXPECT_EQ(pics[i].second, 0);
    }
    for (auto [index, whole] : pics) {
        tagOLVIUnitIdxInfo_t info{};
        ASSERT_EQ(m_mgr->GetSearchUnitIdxInfoAtIdx(index, &info), 0);
        EXPECT_EQ(ReadBytes(info.samplePicPath), "png-" + std::string(info.title, info.title + 1)) << index;
        EXPECT_EQ(info.attr, 0);  // alice holds no unit with a found id
    }
    // Nothing more to send once everything arrived.
    EXPECT_EQ(Turn(), 10);

    ASSERT_EQ(m_mgr->EndSearchUnits(), 0);
    // Ending the search frees the manager; the getters below now read the stored copy.
    EXPECT_EQ(State(), 0);
    std::string cache = m_root + "logic_sto/alice/vi/unit_search/";
    EXPECT_TRUE(std::filesystem::exists(cache + "search.db"));
    int stored = 0;
    ASSERT_EQ(m_mgr->GetSearchUnitsCnt(&stored), 0);
    EXPECT_EQ(stored, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(FoundTitle(i), titles[static_cast<size_t>(i)]);
        tagOLVIUnitIdxInfo_t info{};
        ASSERT_EQ(m_mgr->GetSearchUnitIdxInfoAtIdx(i, &info), 0);
        if (info.title == std::u16string(u"B")) {
            EXPECT_EQ(info.samplePicPath[0], 0);
        } else {
            EXPECT_EQ(std::string(info.samplePicPath).rfind(cache, 0), 0u) << info.samplePicPath;
            // Read again from the new path, which shows that the picture itself reached the cache
            // and not only its name.
            EXPECT_EQ(ReadBytes(info.samplePicPath), "png-" + std::string(info.title, info.title + 1));
        }
    }
    tagOLVIUnitIdxInfo_t info{};
    EXPECT_EQ(m_mgr->GetSearchUnitIdxInfoAtIdx(5, &info), -4);
    // Negative indexes are refused just like those past the end.
    EXPECT_EQ(m_mgr->GetSearchUnitIdxInfoAtIdx(-1, &info), -4);
    int sort = 0;
    int time = 0;
    ASSERT_EQ(m_mgr->GetSearchUnitsLastSortKind(&sort), 0);
    ASSERT_EQ(m_mgr->GetSearchUnitsLastTime(&time), 0);
    EXPECT_EQ(sort, 1);
    EXPECT_NE(time, 0);
}

}  // namespace

namespace {

// Builds one search result. The id is the given byte repeated, so small numbers make distinct ids,
// and an empty key means a unit without a picture. The record is zeroed first, which terminates
// titles and keys shorter than their fields.
tagOLCBNUnitIdxWithPic_t Found(uint8_t id, const char16_t* title, const char16_t* key)
{
    tagOLCBNUnitIdxWithPic_t u{};
    std::memset(&u.unitId, id, sizeof(u.unitId));
    std::u16string t = title;
    std::copy(t.begin(), t.end(), u.title);
    std::u16string k = key;
    std::copy(k.begin(), k.end(), u.picName);
    u.version = 1;
    return u;
}

// A scripted cloud of found units: pages answered from the list by offset,
// pictures written as "pic:<key>" unless the rule for the key fails them.
class ScriptedSearchTest : public UnitSearchTest {
protected:
    // A rule's answer decides what happens to a request: 0 lets it go on as usual, 1 holds it back
    // until Release, 2 says that the result has been set here, and a negative value fails it with
    // that code. The page and picture rules can step in first with any answer other than 0.
    void Script(std::vector<tagOLCBNUnitIdxWithPic_t> units, std::function<int(int offset)> pageRule = nullptr,
                std::function<int(const std::u16string& key)> picRule = nullptr)
    {
        // Kept in the fixture because the rule reads the list each time a page is asked for, long
        // after this call returned. Scripting again replaces both the list and the rule.
        m_units = std::move(units);
        m_faulty->SetRule([this, pageRule, picRule](CFaultyNet::EOp op, IOLCBNAction* r) {
            if (op == CFaultyNet::kSearch) {
                auto* q = static_cast<IOLCBNActionMBSearchUnit*>(r);
                int offset = q->GetOffset();
                int verdict = pageRule ? pageRule(offset) : 0;
                if (verdict != 0) {
                    return verdict;
                }
                // The page is what remains after the offset, at most the count asked for. With 5
                // units and a count of 2, offset 4 gives 1; an offset past the end would make the
                // difference negative, and max turns that into 0.
                int n = std::max(0, std::min(q->GetCount(), static_cast<int>(m_units.size()) - offset));
                // The full number of units goes out with each page beside the page's own count. An
                // empty page passes null, since indexing the list at its end is not allowed.
                q->SetResult(0, static_cast<int>(m_units.size()), n, n > 0 ? &m_units[static_cast<size_t>(offset)] : nullptr);
                return 2;
            }
            if (op == CFaultyNet::kPic) {
                auto* q = static_cast<IOLCBNActionMBDownloadUnitPic*>(r);
                std::u16string key = q->GetPicName();
                int verdict = picRule ? picRule(key) : 0;
                if (verdict != 0) {
                    return verdict;
                }
                // The file is written before the result is set, so it exists when the success is
                // handed on. Naming the key in it lets a test see which picture a unit received.
                WriteBytes(q->GetDstFile(), "pic:" + std::string(key.begin(), key.end()));
                q->SetResult(0);
                return 2;
            }
            return 0;
        });
    }
    std::vector<tagOLCBNUnitIdxWithPic_t> m_units;
};

// A later page that fails does not end the search: the units already in stay, the state returns to
// 3, and Next asks for the same page again.
TEST_F(ScriptedSearchTest, AFailedLaterPageIsReportedAndAskedAgainAtTheSameOffset)
{
    // Spent only at offset 2, because the offset is tested first. The first request there sees 1
    // and fails with -3; the repeat sees 0 and succeeds.
    int failures = 1;
    Script({Found(1, u"A", u""), Found(2, u"B", u""), Found(3, u"C", u""), Found(4, u"D", u"")},
           [&](int offset) { return offset == 2 && failures-- > 0 ? -3 : 0; });
    OpenAlice();
    CSinkLog sink;
    ASSERT_EQ(m_mgr->BeginSearchUnits(2, 2, &sink), 0);
    EXPECT_EQ(m_mgr->NextSearchUnits(), -1);  // state 1
    ASSERT_TRUE(TurnUntil([&] { return State() == 3; }));
    ASSERT_EQ(m_mgr->NextSearchUnits(), 0);
    // Waits for the second report and not for a state, since a failed later page leaves state 3,
    // just as a good page with more to follow does.
    ASSERT_TRUE(TurnUntil([&] { return sink.Finished().size() == 2; }));
    EXPECT_EQ(State(), 3);
    int count = 0;
    m_mgr->GetSearchUnitsCnt(&count);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(m_mgr->NextSearchUnits(), 0);
    ASSERT_TRUE(TurnUntil([&] { return State() == 4; }));
    // First page in, second page failed, second page in and last. The offsets below show the same
    // story: 0, then 2 twice.
    EXPECT_EQ(sink.Finished(), (std::vector<int>{0, -3, 5}));
    EXPECT_EQ(m_faulty->SearchOffsets(), (std::vector<int>{0, 2, 2}));
    EXPECT_EQ(FoundTitle(3), u"D");
    // Units without picture keys are never pending: nothing more goes out.
    EXPECT_EQ(Turn(), 10);
    EXPECT_TRUE(sink.Pics().empty());
}

// Unlike a later page, a first page that fails completes the search with no units. Ending such a
// search must not replace the stored one.
TEST_F(ScriptedSearchTest, AFailedFirstPageCompletesEmptyAndLeavesTheStoredSearch)
{
    bool fail = false;
    Script({Found(1, u"A", u""), Found(2, u"B", u"")}, [&](int) { return fail ? -21 : 0; });
    OpenAlice();
    CSinkLog first;
    SearchAll(&first, 5);
    ASSERT_EQ(m_mgr->EndSearchUnits(), 0);
    int storedTime = 0;
    m_mgr->GetSearchUnitsLastTime(&storedTime);
    // The later clock, together with the other sort kind below, would reveal anything of the
    // failed search that reached the store.
    SysTestClockAdvance(5000);

    // The page rule holds this variable by reference, so setting it changes the answers without a
    // new script.
    fail = true;
    CSinkLog sink;
    ASSERT_EQ(m_mgr->BeginSearchUnits(3, 5, &sink), 0);
    ASSERT_TRUE(TurnUntil([&] { return State() == 4; }));
    EXPECT_EQ(sink.Finished(), (std::vector<int>{-21}));
    EXPECT_EQ(m_mgr->NextSearchUnits(), 5);
    int count = -1;
    m_mgr->GetSearchUnitsCnt(&count);
    // The failed search is still open and answers with its own 0 units; after the end the same
    // getter gives the stored 2.
    EXPECT_EQ(count, 0);
    ASSERT_EQ(m_mgr->EndSearchUnits(), 0);
    m_mgr->GetSearchUnitsCnt(&count);
    EXPECT_EQ(count, 2);
    int sort = 0;
    int time = 0;
    m_mgr->GetSearchUnitsLastSortKind(&sort);
    m_mgr->GetSearchUnitsLastTime(&time);
    EXPECT_EQ(sort, 1);
    EXPECT_EQ(time, storedTime);
}

// Covers the answers before anything was stored: time 0, no next page, and an end without a
// search, which is accepted with 0.
TEST_F(ScriptedSearchTest, NoSearchEverStoredGivesTimeZeroAndASecondBeginIsRefused)
{
    Script({Found(1, u"A", u"")});
    OpenAlice();
    int time = -1;
    // Starts at -1, so the 0 must come from the call.
    ASSERT_EQ(m_mgr->GetSearchUnitsLastTime(&time), 0);
    EXPECT_EQ(time, 0);
    EXPECT_EQ(m_mgr->GetSearchUnitsLastTime(nullptr), -4);
    EXPECT_EQ(m_mgr->GetSearchUnitsCnt(nullptr), -4);
    EXPECT_EQ(m_mgr->NextSearchUnits(), -1);
    EXPECT_EQ(m_mgr->EndSearchUnits(), 0);
    CSinkLog sink;
    ASSERT_EQ(m_mgr->BeginSearchUnits(1, 5, &sink), 0);
    EXPECT_EQ(m_mgr->BeginSearchUnits(1, 5, &sink), -1);
    ASSERT_EQ(m_mgr->GetSearchUnitsLastTime(&time), 0);
    // The time is already that of the running search, although nothing has been stored yet.
    EXPECT_EQ(time, VITest::kNow);
}

// A picture that keeps failing must not hold up the rest: after six tries it counts as settled,
// the others are fetched once each, and the final report still comes.
TEST_F(ScriptedSearchTest, ABadPictureIsGivenUpAfterSixTriesAndTheOthersAndTheWholeFlagStillCome)
{
    Script({Found(1, u"A", u"BAD"), Found(2, u"B", u"K2"), Found(3, u"C", u"K3")}, nullptr,
           [](const std::u16string& key) { return key == u"BAD" ? -17 : 0; });
    OpenAlice();
    CSinkLog sink;
    SearchAll(&sink, 5);
    ASSERT_TRUE(TurnUntil([&] {
        auto p = sink.Pics();
        return !p.empty() && p.back().second == 1;
    }));
    auto keys = m_faulty->PicKeys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), u"BAD"), 6);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), u"K2"), 1);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), u"K3"), 1);
    // More turns after the final report, to show that no seventh try goes out.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Turn(), 10);
    }
    EXPECT_EQ(m_faulty->PicKeys().size(), keys.size());
    tagOLVIUnitIdxInfo_t info{};
    ASSERT_EQ(m_mgr->GetSearchUnitIdxInfoAtIdx(0, &info), 0);
    // The unit stays in the results with an empty picture path.
    EXPECT_EQ(info.samplePicPath[0], 0);
    ASSERT_EQ(m_mgr->GetSearchUnitIdxInfoAtIdx(2, &info), 0);
    EXPECT_EQ(ReadBytes(info.samplePicPath), "pic:K3");
    // Exactly one whole-finished report.
    auto pics = sink.Pics();
    EXPECT_EQ(std::count_if(pics.begin(), pics.end(), [](auto p) { return p.second == 1; }), 1);
}

// Pictures are fetched for each unit, not for each key, so one shared key leads to three requests
// and three files.
TEST_F(ScriptedSearchTest, UnitsSharingAPictureKeyEachGetTheirOwnCopy)
{
    Script({Found(1, u"A", u"SAME"), Found(2, u"B", u"SAME"), Found(3, u"C", u"SAME")});
    OpenAlice();
    CSinkLog sink;
    SearchAll(&sink, 5);
    ASSERT_TRUE(TurnUntil([&] {
        auto p = sink.Pics();
        return !p.empty() && p.back().second == 1;
    }));
    EXPECT_EQ(m_faulty->PicKeys().size(), 3u);
    auto pics = sink.Pics();
    ASSERT_EQ(pics.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The reports come in list order here.
        EXPECT_EQ(pics[static_cast<size_t>(i)].first, i);
        tagOLVIUnitIdxInfo_t info{};
        ASSERT_EQ(m_mgr->GetSearchUnitIdxInfoAtIdx(i, &info), 0);
        EXPECT_EQ(ReadBytes(info.samplePicPath), "pic:SAME");
        // Staged as "<the unit's id in 32 hex digits>.png".
        char text[33] = {};
        SysUuidToStr(&info.id, text);
        // The file is named after the unit's id, not the picture's key, which is why equal keys do
        // not overwrite each other.
        EXPECT_EQ(std::string(info.samplePicPath), m_root + "logic_net/vi/unit_download/" + text + ".png");
    }
}

// The page is held on purpose, so that its answer can be let go only after the search has ended.
TEST_F(ScriptedSearchTest, EndWhileAPageIsInFlightCancelsItAndTheLateAnswerReachesNoOne)
{
    Script({Found(1, u"A", u"")}, [](int) { return 1; });  // held
    OpenAlice();
    CSinkLog sink;
    ASSERT_EQ(m_mgr->BeginSearchUnits(1, 5, &sink), 0);
    // The turn that sends the request answers 0, not the 10 of an idle one.
    ASSERT_EQ(Turn(), 0);
    EXPECT_EQ(State(), 2);
    ASSERT_EQ(m_faulty->Held(), 1);
    ASSERT_EQ(m_mgr->EndSearchUnits(), 0);
    // The rule is dropped before the held request is released, so the old answer is really on its
    // way when the next search begins.
    m_faulty->SetRule(nullptr);
    m_faulty->Release();
    // A new search right away must not take the old page.
    CSinkLog second;
    Script({Found(9, u"Z", u"")});
    ASSERT_EQ(m_mgr->BeginSearchUnits(1, 5, &second), 0);
    ASSERT_TRUE(TurnUntil([&] { return State() == 4; }));
    EXPECT_TRUE(sink.Finished().empty());
    // A single 5, and unit Z at the front, show that the second search took its own page and not
    // the late one.
    EXPECT_EQ(second.Finished(), (std::vector<int>{5}));
    EXPECT_EQ(FoundTitle(0), u"Z");
}

// A store whose search is on its way when the account's managers reopen must
// still hear its page: the search starts again, from its first page, in the
// next account's worker. A search whose pages have all arrived is not.
TEST_F(ScriptedSearchTest, ASearchWaitingForItsPageWhenTheAccountReopensStartsAgainAndEnds)
{
    // Holding every page keeps the search in state 2 across the reopen.
    Script({Found(1, u"A", u""), Found(2, u"B", u"")}, [](int) { return 1; });  // held
    OpenAlice();
    CSinkLog sink;
    ASSERT_EQ(m_mgr->BeginSearchUnits(3, 5, &sink), 0);
    ASSERT_EQ(Turn(), 0);
    ASSERT_EQ(State(), 2);
    ASSERT_EQ(m_faulty->Held(), 1);

    ReopenAlice();
    // State 1, not 2: the page is waiting to be asked for again by the reopened account.
    EXPECT_EQ(State(), 1) << "the waiting search was not started again";
    int sort = 0;
    m_mgr->GetSearchUnitsLastSortKind(&sort);
    // The restarted search keeps the sort kind it was begun with.
    EXPECT_EQ(sort, 3);
    // The first account's page, cancelled at the close, reaches no one.
    Script({Found(1, u"A", u""), Found(2, u"B", u"")});
    // Released only after the new script is in place, so the restarted search gets its answer from
    // the list while the old request is let go.
    m_faulty->Release();
    ASSERT_TRUE(TurnUntil([&] { return State() == 4; }));
    // The sink given to the first account's search is still the one that hears the result, and
    // hears it once.
    EXPECT_EQ(sink.Finished(), (std::vector<int>{5}));
    EXPECT_EQ(FoundTitle(1), u"B");
    // Both requests ask from the start: one before the reopen, one after it.
    EXPECT_EQ(m_faulty->SearchOffsets(), (std::vector<int>{0, 0}));
    ASSERT_EQ(m_mgr->EndSearchUnits(), 0);
    EXPECT_EQ(State(), 0);

    // All pages in: the reopen ends it, and nothing more is asked or told.
    CSinkLog done;
    // Both units fit on one page of 5, so this search completes with a single request.
    SearchAll(&done, 5);
    ReopenAlice();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(Turn(), 10);
    EXPECT_EQ(done.Finished(), (std::vector<int>{5}));
    // Two requests from the first half and one from the second; the reopen added none.
    EXPECT_EQ(m_faulty->SearchOffsets().size(), 3u);
    // The reopen already ended the search, and ending again is still answered with 0.
    EXPECT_EQ(m_mgr->EndSearchUnits(), 0);
}

}  // namespace
