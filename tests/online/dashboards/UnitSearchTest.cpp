// The meter-board member of the unit family against the demo back end: paged
// searches with their pictures, the stored search, downloads and installs.
#include "tests/online/dashboards/VIUnitTestKit.h"

using namespace VITest;

namespace {

class UnitSearchTest : public VIUnitTest {
protected:
    COLMgrVIUnit::TFamily::TSearch* Search() { return m_mgr->Family().Search(); }
    int State()
    {
        int s = -1;
        m_logic.Run([&] { s = Search()->GetState(); });
        return s;
    }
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
        titles.push_back(FoundTitle(i));
    }
    ASSERT_EQ(titles.size(), 5u);

    ASSERT_TRUE(TurnUntil([&] {
        auto p = sink.Pics();
        return !p.empty() && p.back().second == 1;
    }));
    auto pics = sink.Pics();
    ASSERT_EQ(pics.size(), 4u);  // B has no picture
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
            EXPECT_EQ(ReadBytes(info.samplePicPath), "png-" + std::string(info.title, info.title + 1));
        }
    }
    tagOLVIUnitIdxInfo_t info{};
    EXPECT_EQ(m_mgr->GetSearchUnitIdxInfoAtIdx(5, &info), -4);
    EXPECT_EQ(m_mgr->GetSearchUnitIdxInfoAtIdx(-1, &info), -4);
    int sort = 0;
    int time = 0;
    ASSERT_EQ(m_mgr->GetSearchUnitsLastSortKind(&sort), 0);
    ASSERT_EQ(m_mgr->GetSearchUnitsLastTime(&time), 0);
    EXPECT_EQ(sort, 1);
    EXPECT_NE(time, 0);
}

}  // namespace
