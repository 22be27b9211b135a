// The drive-record manager online against the demo back end: the waiting
// tour is uploaded, then found by a cloud tour search, downloaded by another
// vehicle's screens, and folded into the back end's statistics; a period
// without uploaded tours answers -1 there, and the phone's own figures stand
// in (12) without being cached.
#include "tests/online/accounts/records/RecordsTestKit.h"
#include "tests/online/core/demo/DemoNetKit.h"

#include <chrono>
#include <thread>

#include "online/accounts/COLMgrDR.h"
#include "online/core/net/COLCBNActionUserRegister.h"
#include "tests/WaitKit.h"

using namespace rectest;

namespace {

constexpr int kDay = 86400;

class DemoRecords : public DemoNetTest {
protected:
    void SetUp() override
    {
        DemoNetTest::SetUp();
        auto* reg = new COLCBNActionUserRegister;
        tagOLCBNUserAccount_t a{};
        DemoSetText(a.account, 64, "carol");
        DemoSetText(a.password, 32, "pw");
        reg->SetParam(&a, nullptr, 0, nullptr);
        ASSERT_EQ(SendCode(reg), 0);
        std::filesystem::create_directories(Path("user/"));
        m_stoDR = std::make_unique<CStoCtrlDriveRecord>(Path("user/").c_str());
        m_host.core = &m_core;
        m_host.online = 1;
        m_host.stoDR = m_stoDR.get();
        m_car = m_core.AddVehicle(1);
        m_other = m_core.AddVehicle(2);
        m_car->tours.list = {Tour(31, static_cast<int>(kDemoNow) - 2 * kDay),
                             Tour(30, static_cast<int>(kDemoNow) - 3 * kDay)};
        m_car->tours.waiting = {1, 1};
        m_dr = std::make_unique<COLMgrDR>(&m_host);
        m_logic.Run([&] { ASSERT_EQ(m_dr->Open(1, nullptr), 0); });
    }
    void TearDown() override
    {
        m_logic.Run([&] { m_dr.reset(); });
        m_stoDR.reset();
        DemoNetTest::TearDown();
    }
    // Turns of the logic thread until the condition holds there.
    kvtest::Outcome TurnUntil(const std::function<bool()>& done)
    {
        bool ok = false;
        return kvtest::PollUntil("the records' awaited state", [&] { return ok; }, [&] {
            m_logic.Run([&] {
                m_mgr->DispatchFinished();
                m_dr->Run();
                ok = done();
            });
        });
    }

    CFakeCore m_core;
    CTestHost m_host;
    std::unique_ptr<CStoCtrlDriveRecord> m_stoDR;
    std::unique_ptr<COLMgrDR> m_dr;
    CFakeVehicle* m_car = nullptr;
    CFakeVehicle* m_other = nullptr;
};

TEST_F(DemoRecords, UploadedToursAreSearchedDownloadedAndCounted)
{
    ASSERT_TRUE(TurnUntil([&] { return m_car->tours.waiting == std::vector<uint8_t>{0, 0}; }))
        << "both waiting tours uploaded";

    const int begin = static_cast<int>(kDemoNow) - 10 * kDay;
    const int end = static_cast<int>(kDemoNow);
    _taguuid_t v = m_car->uuid;
    CSink search;
    m_logic.Run([&] { ASSERT_EQ(m_dr->BeginSearchTours(&v, begin, end, 1, &search), 0); });
    ASSERT_TRUE(TurnUntil([&] {
        if (!search.results.empty() && search.results.back() == 0) m_dr->NextSearchTours();
        return !search.results.empty() && search.results.back() != 0;
    }));
    std::vector<int> starts;
    m_logic.Run([&] {
        EXPECT_EQ(search.results.back(), 5);
        int n = 0;
        m_dr->GetSearchToursCnt(&n);
        for (int i = 0; i < n; ++i) {
            tagOLCBNTourInfo_t t{};
            m_dr->GetSearchTours(i, &t);
            starts.push_back(t.startTime);
        }
        m_dr->EndSearchTours();
    });
    EXPECT_EQ(starts, (std::vector<int>{end - 2 * kDay, end - 3 * kDay}));

    // Another vehicle's screens download the first vehicle's tour.
    _taguuid_t other = m_other->uuid;
    _taguuid_t tour = Id(31);
    CSink download;
    m_logic.Run([&] { ASSERT_EQ(m_dr->BeginDownloadTour(&other, &tour, &download), 0); });
    ASSERT_TRUE(TurnUntil([&] { return !download.results.empty(); }));
    EXPECT_EQ(download.results, std::vector<int>{0});
    char path[SYS_MAX_PATH];
    ASSERT_EQ(OLNetGetDRTourFile(&tour, path), 0);
    EXPECT_TRUE(Exists(path));
    m_logic.Run([&] { m_dr->EndDownloadTour(); });

    // Day statistics of the uploaded tours.
    CSink days;
    m_logic.Run([&] { ASSERT_EQ(m_dr->BeginSearchSamples(&v, begin, end, 2, &days), 0); });
    ASSERT_TRUE(TurnUntil([&] { return !days.results.empty(); }));
    EXPECT_EQ(days.results, std::vector<int>{0});
    int downloaded = 0;
    m_logic.Run([&] {
        m_dr->GetSearchSamplesCnt(&downloaded);
        EXPECT_EQ(m_dr->EndSearchSamples(), 0);
    });
    EXPECT_GE(downloaded, 2);
    EXPECT_EQ(m_car->dr.localSearches, 0);
    ASSERT_EQ(m_stoDR->HasSearchSampleRet(), 1);

    // A period without uploaded tours: the back end answers -1, the phone's
    // own figures stand in and nothing is cached.
    CSink empty;
    m_logic.Run([&] { ASSERT_EQ(m_dr->BeginSearchSamples(&v, end + kDay, end + 5 * kDay, 2, &empty), 0); });
    ASSERT_TRUE(TurnUntil([&] { return !empty.results.empty(); }));
    EXPECT_EQ(empty.results, std::vector<int>{12});
    EXPECT_EQ(m_car->dr.localSearches, 1);
    m_logic.Run([&] { EXPECT_EQ(m_dr->EndSearchSamples(), 0); });
    EXPECT_EQ(m_stoDR->GetSearchSampleBeginTime(), begin) << "the earlier download stays cached";
    int cached = 0;
    m_logic.Run([&] { m_dr->GetSearchSamplesCnt(&cached); });
    EXPECT_EQ(cached, downloaded);
}

}  // namespace
