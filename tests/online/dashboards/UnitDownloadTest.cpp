// Downloading one shared meter-board unit from the demo back end and
// installing a copy of it: from the finished download, else from the stored
// search, else -1.
#include "tests/online/dashboards/VIUnitTestKit.h"

using namespace VITest;

namespace {

bool Same(const _taguuid_t& a, const _taguuid_t& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

class UnitDownloadTest : public VIUnitTest {
protected:
    void SetUp() override
    {
        VIUnitTest::SetUp();
        m_shared = ShareBobUnits({"A", "B"}, {false, false});
        OpenAlice();
    }
    int DownloadState()
    {
        int s = -1;
        m_logic.Run([&] { s = m_mgr->Family().Download()->GetState(); });
        return s;
    }
    void Download(const _taguuid_t& id, CSinkLog* sink)
    {
        ASSERT_EQ(m_mgr->BeginDownloadUnit(&id, sink), 0);
        ASSERT_TRUE(TurnUntil([&] { return DownloadState() == 3; }));
    }
    int Count()
    {
        int n = -1;
        EXPECT_EQ(m_mgr->GetUnitCnt(&n), 0);
        return n;
    }
    tagOLVIUnitIdxInfo_t At(int index)
    {
        tagOLVIUnitIdxInfo_t info{};
        EXPECT_EQ(m_mgr->GetUnitIdxInfoAtIdx(index, &info), 0);
        return info;
    }
    std::vector<_taguuid_t> m_shared;
};

TEST_F(UnitDownloadTest, ADownloadedUnitInstallsAsACopyAtTheFrontOncePerCall)
{
    CSinkLog sink;
    Download(m_shared[0], &sink);
    EXPECT_EQ(sink.Finished(), (std::vector<int>{0}));
    // Staged as "<32 hex digits>.unit" in the staging folder.
    char text[33] = {};
    SysUuidToStr(&m_shared[0], text);
    std::string staged = m_root + "logic_net/vi/unit_download/" + text + ".unit";
    EXPECT_TRUE(std::filesystem::exists(staged)) << staged;

    ASSERT_EQ(m_mgr->UserUnit(&m_shared[0]), 0);
    ASSERT_EQ(Count(), 1);
    tagOLVIUnitIdxInfo_t copy = At(0);
    EXPECT_EQ(copy.attr, 3);
    EXPECT_TRUE(Same(copy.parentId, m_shared[0]));
    EXPECT_FALSE(Same(copy.id, m_shared[0]));
    EXPECT_EQ(std::u16string(copy.title), u"A");
    // An unchanged copy cannot be shared.
    EXPECT_EQ(m_mgr->ShareUnit(&copy.id, 1), 9);
    ASSERT_EQ(m_mgr->UserUnit(&m_shared[0]), 0);
    ASSERT_EQ(Count(), 2);
    EXPECT_TRUE(Same(At(0).parentId, m_shared[0]));
    EXPECT_FALSE(Same(At(0).id, At(1).id));
    // The account's own id: 0, nothing added.
    _taguuid_t own = At(0).id;
    EXPECT_EQ(m_mgr->UserUnit(&own), 0);
    EXPECT_EQ(Count(), 2);
    // Another id than the finished download's, nothing stored: -1.
    EXPECT_EQ(m_mgr->UserUnit(&m_shared[1]), -1);
    EXPECT_EQ(m_mgr->UserUnit(nullptr), -4);
    EXPECT_EQ(Count(), 2);
    // After End only a stored search could serve; none is stored.
    ASSERT_EQ(m_mgr->EndDownloadUnit(), 0);
    EXPECT_EQ(m_mgr->UserUnit(&m_shared[0]), -1);
    EXPECT_TRUE(std::filesystem::exists(staged));
}

TEST_F(UnitDownloadTest, AUnitDownloadedDuringASearchStaysInstallableFromTheStoredSearch)
{
    CSinkLog search;
    ASSERT_EQ(m_mgr->BeginSearchUnits(1, 10, &search), 0);
    ASSERT_TRUE(TurnUntil([&] { return !search.Finished().empty(); }));
    CSinkLog sink;
    Download(m_shared[1], &sink);
    ASSERT_EQ(m_mgr->EndDownloadUnit(), 0);
    ASSERT_EQ(m_mgr->EndSearchUnits(), 0);
    EXPECT_EQ(m_mgr->UserUnit(&m_shared[1]), 0);
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(Same(At(0).parentId, m_shared[1]));
    // The other found unit was never downloaded: no file in the stored search.
    EXPECT_EQ(m_mgr->UserUnit(&m_shared[0]), -1);
    // A found unit's attribute is that of an own unit with the found id
    // itself; a copy carries the id only as its parent.
    tagOLVIUnitIdxInfo_t found{};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(m_mgr->GetSearchUnitIdxInfoAtIdx(i, &found), 0);
        EXPECT_EQ(found.attr, 0);
    }
}

TEST_F(UnitDownloadTest, AFailedDownloadReachesTheSinkAndInstallFallsBackToTheStoredSearch)
{
    m_faulty->SetRule([](CFaultyNet::EOp op, IOLCBNAction*) { return op == CFaultyNet::kDownload ? -17 : 0; });
    CSinkLog sink;
    Download(m_shared[0], &sink);
    EXPECT_EQ(sink.Finished(), (std::vector<int>{-17}));
    int ret = 0;
    m_logic.Run([&] { ret = m_mgr->Family().Download()->GetRet(); });
    EXPECT_EQ(ret, -17);
    EXPECT_EQ(m_mgr->UserUnit(&m_shared[0]), -1);
    // Busy until End.
    EXPECT_EQ(m_mgr->BeginDownloadUnit(&m_shared[1], &sink), -1);
    EXPECT_EQ(m_mgr->BeginDownloadUnit(nullptr, &sink), -4);
    EXPECT_EQ(m_mgr->BeginDownloadUnit(&m_shared[1], nullptr), -4);
    ASSERT_EQ(m_mgr->EndDownloadUnit(), 0);
    EXPECT_EQ(m_mgr->BeginDownloadUnit(&m_shared[1], &sink), 0);
}

// A download begun and not ended when the account's managers reopen is the
// store's, not the account's: one in flight is asked for again and answers
// its sink; a finished one stays finished and installable until its End.
TEST_F(UnitDownloadTest, ADownloadNotEndedWhenTheAccountReopensGoesOnInTheNextAccount)
{
    m_faulty->SetRule([](CFaultyNet::EOp op, IOLCBNAction*) { return op == CFaultyNet::kDownload ? 1 : 0; });
    CSinkLog sink;
    ASSERT_EQ(m_mgr->BeginDownloadUnit(&m_shared[0], &sink), 0);
    ASSERT_TRUE(TurnUntil([&] { return m_faulty->Held() == 1; }));
    ASSERT_EQ(DownloadState(), 2);

    ReopenAlice();
    EXPECT_EQ(DownloadState(), 1) << "the download in flight was not asked for again";
    m_faulty->SetRule(nullptr);
    m_faulty->Release();
    ASSERT_TRUE(TurnUntil([&] { return DownloadState() == 3; }));
    EXPECT_EQ(sink.Finished(), (std::vector<int>{0}));
    EXPECT_EQ(m_faulty->Calls(CFaultyNet::kDownload), 2);

    ReopenAlice();
    EXPECT_EQ(DownloadState(), 3);
    EXPECT_EQ(Turn(), 10);
    EXPECT_EQ(sink.Finished(), (std::vector<int>{0}));
    ASSERT_EQ(m_mgr->UserUnit(&m_shared[0]), 0);
    EXPECT_EQ(Count(), 1);
    // Busy until its End, which frees the kind for the next download.
    EXPECT_EQ(m_mgr->BeginDownloadUnit(&m_shared[1], &sink), -1);
    ASSERT_EQ(m_mgr->EndDownloadUnit(), 0);
    EXPECT_EQ(m_mgr->BeginDownloadUnit(&m_shared[1], &sink), 0);
}

TEST_F(UnitDownloadTest, AGarbledUnitFileIsRefusedAndNothingIsListed)
{
    CSinkLog sink;
    Download(m_shared[0], &sink);
    char staged[512] = {};
    m_logic.Run([&] { m_mgr->Family().Download()->GetUnitFile(staged); });
    std::string bytes = ReadBytes(staged);
    ASSERT_GT(bytes.size(), 16u);
    const struct {
        const char* name;
        std::string bytes;
    } kCases[] = {
        {"empty", ""},
        {"truncated", bytes.substr(0, bytes.size() / 2)},
        {"flipped", std::string(bytes.size(), '\xFF')},
    };
    for (const auto& c : kCases) {
        WriteBytes(staged, c.bytes);
        EXPECT_NE(m_mgr->UserUnit(&m_shared[0]), 0) << c.name;
        EXPECT_EQ(Count(), 0) << c.name;
    }
}

}  // namespace
