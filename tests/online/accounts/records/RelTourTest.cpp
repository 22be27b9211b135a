// The related tour: where it is found (phone, finished download, tour search
// cache), the value-range estimate of every item kind, and the statistics'
// answers when the tour's computation fails.
#include "tests/online/accounts/records/RecordsTestKit.h"

#include "online/accounts/COLMgrDR.h"
#include "online/accounts/COLMgrFuel.h"
#include "online/core/OLRecordConverters.h"

using namespace rectest;

namespace {

// Fixture for a COLMgrDR over the test kit's fake core with one vehicle, whose tour list holds
// tours 12 and 11. What the fake tour answers is steered through the members below: a test sets
// them, opens the related tour and checks what the manager makes of the values.
class RelTour : public RecordsTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the lines after it already use the kit's m_core
        // and m_host.
        RecordsTest::SetUp();
        m_car = m_core.AddVehicle(1);
        m_car->tours.list = {Tour(12, 200), Tour(11, 100)};
        m_car->tours.waiting = {0, 0};
        // The lambda captures the fixture and not the values, so every call reads what the members
        // hold at that moment. A test that changes m_kind, m_ints or a result code therefore
        // closes and reopens the tour to put the change into effect.
        m_car->tours.shape = [this](CFakeTour* t) {
            t->seriesKind = m_kind;
            t->ints = m_ints;
            t->reals = m_reals;
            t->proportionResult = m_proportion;
            t->trackResult = m_track;
        };
        m_dr = std::make_unique<COLMgrDR>(&m_host);
        ASSERT_EQ(m_dr->Open(0, nullptr), 0);
    }
    void TearDown() override
    {
        // The manager was built on a pointer to m_host, so it goes before the base class takes the
        // kit down.
        m_dr.reset();
        RecordsTest::TearDown();
    }
    // Opens tour 12, the first in the vehicle's list. A failing ASSERT in here leaves only this
    // helper and not the calling test, which then carries on without an open tour.
    void OpenPhoneTour()
    {
        _taguuid_t v = m_car->uuid;
        _taguuid_t t = Id(12);
        ASSERT_EQ(m_dr->BeginRelTour(&v, &t), 0);
    }
    // A tour file as the test's sample manager reads it: the tour's record.
    void WriteTourFile(const std::string& path, const tagTourSample_t& rec)
    {
        FILE* f = SysFOpen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(&rec, 1, sizeof(rec), f);
        fclose(f);
    }
    // Passes the capacity in through count and cuts the array to the count that comes back. On a
    // failure count may be the number needed instead of the number filled, so callers check the
    // result before they read any range.
    std::vector<tagOLMonitorItemPartitionParam_t> Estimate(int item, int capacity, int* result)
    {
        // One element more than the capacity, so the array is never empty and data() points at
        // real storage even for capacity 0.
        std::vector<tagOLMonitorItemPartitionParam_t> p(static_cast<size_t>(capacity) + 1);
        int count = capacity;
        *result = m_dr->GetEstimatePartionParamsInRelTour(item, 2, &count, p.data());
        // A negative count would turn into a huge size in the cast, so it is raised to 0 first.
        p.resize(static_cast<size_t>(std::max(count, 0)));
        return p;
    }

    CFakeVehicle* m_car = nullptr;
    std::unique_ptr<COLMgrDR> m_dr;
    int m_kind = 0;
    std::vector<int> m_ints;
    std::vector<double> m_reals;
    int m_proportion = 0;
    int m_track = 0;
};

// Takes each source in turn with the same tour ids. Before a source offers the tour Begin answers
// -1, and afterwards it answers 0. The related tour is closed between the steps, because a second
// Begin is refused while one is open.
TEST_F(RelTour, OpensPhoneDownloadedAndCachedToursAndNothingElse)
{
    _taguuid_t v = m_car->uuid;
    _taguuid_t phone = Id(12);
    _taguuid_t far = Id(70);
    _taguuid_t cached = Id(71);
    _taguuid_t unknownVehicle = Id(5);
    EXPECT_EQ(m_dr->BeginRelTour(&unknownVehicle, &phone), -1);
    EXPECT_EQ(m_dr->BeginRelTour(&v, &far), -1) << "neither on the phone, downloaded nor cached";
    ASSERT_EQ(m_dr->BeginRelTour(&v, &phone), 0);
    EXPECT_EQ(m_dr->BeginRelTour(&v, &phone), -1) << "one related tour at a time";
    // The support query serves as the probe for an open tour: 0 with the flag set while one is
    // open, -1 after EndRelTour.
    int supported = 0;
    ASSERT_EQ(m_dr->IsSupportItemInRelTour(1052, &supported), 0);
    EXPECT_EQ(supported, 1);
    ASSERT_EQ(m_dr->EndRelTour(), 0);
    EXPECT_EQ(m_dr->IsSupportItemInRelTour(1052, &supported), -1);

    // A finished download of the tour.
    m_host.online = 1;
    CSink sink;
    ASSERT_EQ(m_dr->BeginDownloadTour(&v, &far, &sink), 0);
    m_dr->Run();
    // The file is written before the result is set, so it is complete by the time the manager
    // hears that the download succeeded.
    Answer<IOLCBNActionSampleDownloadSample>([&](IOLCBNActionSampleDownloadSample* r) {
        WriteTourFile(r->GetDstFile(), Tour(70, 5000));
        r->SetResult(0);
    });
    ASSERT_EQ(sink.results, std::vector<int>{0});
    ASSERT_EQ(m_dr->BeginRelTour(&v, &far), 0);
    // The related tour is closed before the download ends, so the next Begin meets no open tour
    // and its -1 comes from the finished download no longer being there.
    EXPECT_EQ(m_dr->EndRelTour(), 0);
    ASSERT_EQ(m_dr->EndDownloadTour(), 0);
    EXPECT_EQ(m_dr->BeginRelTour(&v, &far), -1) << "the download is over";

    // A tour search whose tour had been downloaded caches its file.
    WriteTourFile(TourFile(cached), Tour(71, 6000));
    CSink list;
    ASSERT_EQ(m_dr->BeginSearchTours(&v, 0, 10000, 5, &list), 0);
    m_dr->Run();
    const tagOLCBNTourInfo_t page[] = {CloudTour(71, 6000)};
    Answer<IOLCBNActionSampleSearchSamples>(
        [&](IOLCBNActionSampleSearchSamples* r) { r->SetResult(0, 1, 1, page); });
    ASSERT_EQ(m_dr->EndSearchTours(), 0);
    // With the file gone from its usual path, the Begin that follows can succeed only from the
    // copy taken during the search.
    std::filesystem::remove(TourFile(cached));
    ASSERT_EQ(m_dr->BeginRelTour(&v, &cached), 0) << "opened from the tour search cache's copy";
    EXPECT_EQ(m_dr->EndRelTour(), 0);

    // The fuel side finds it through its own workers and the shared cache.
    COLMgrFuel fuel(&m_host);
    ASSERT_EQ(fuel.Open(0, nullptr), 0);
    ASSERT_EQ(fuel.BeginRelTour(&v, &cached), 0);
    // The cached tour is still open on the fuel side at this point, so this is the answer to a
    // second Begin.
    ASSERT_EQ(fuel.BeginRelTour(&v, &phone), -1);
    EXPECT_EQ(fuel.EndRelTour(), 0);

    // A file that does not read is the core's code.
    WriteTourFile(TourFile(cached), Tour(71, 6000));
    // Five bytes are less than one tour record. The file can be found and cached by the search,
    // but reading it as a tour fails.
    FILE* f = SysFOpen(TourFile(Id(72)).c_str(), "wb");
    fputs("short", f);
    fclose(f);
    CSink list2;
    ASSERT_EQ(m_dr->BeginSearchTours(&v, 0, 10000, 5, &list2), 0);
    m_dr->Run();
    const tagOLCBNTourInfo_t page2[] = {CloudTour(72, 7000)};
    Answer<IOLCBNActionSampleSearchSamples>(
        [&](IOLCBNActionSampleSearchSamples* r) { r->SetResult(0, 1, 1, page2); });
    ASSERT_EQ(m_dr->EndSearchTours(), 0);
    _taguuid_t broken = Id(72);
    // The answer is -22 and not the -1 of an unknown tour: the lookup succeeded and the error of
    // the read is passed on.
    EXPECT_EQ(m_dr->BeginRelTour(&v, &broken), -22);
    EXPECT_EQ(m_dr->IsSupportItemInRelTour(1052, &supported), -1) << "nothing is open";
}

// For items with a fixed table, n bounds give n + 1 ranges. Item 1051 with bounds 2000 and 4000
// and top 10000 gives 0 to 2000, 2000 to 4000 and 4000 to 10000. The outer ends have hasLower and
// hasUpper at 0 but still carry the values 0 and 10000.
TEST_F(RelTour, FixedRangesOfTheFourItems)
{
    OpenPhoneTour();
    struct tagCase_t {
        int item;
        int kind;
        std::vector<double> bounds;
        double top;
    };
    const tagCase_t cases[] = {
        {4101, 3, {5, 8, 11, 14, 18}, 50},
        {4102, 3, {5, 8, 11, 14, 18}, 50},
        {1052, 0, {40, 60, 80, 100, 120}, 250},
        {1051, 0, {2000, 4000}, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        int ret = 0;
        // Room for 20 ranges is more than the longest table needs, which is six. With too little
        // room the manager estimates from the tour's values instead, as the next test shows.
        auto p = Estimate(c.item, 20, &ret);
        ASSERT_EQ(ret, 0);
        ASSERT_EQ(p.size(), c.bounds.size() + 1);
        // Both branches become double, so integer items can be compared with the same table of
        // bounds as the real ones.
        auto value = [&](const tagOLMonitorValue_t& v) { return c.kind == 3 ? v.dValue : v.iValue; };
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].lower.kind, c.kind);
            EXPECT_EQ(p[i].upper.kind, c.kind);
        }
        EXPECT_EQ(p.front().hasLower, 0);
        EXPECT_EQ(p.front().lowerOpen, 1);
        EXPECT_EQ(value(p.front().lower), 0);
        EXPECT_EQ(p.back().hasUpper, 0);
        EXPECT_EQ(p.back().upperOpen, 0);
        EXPECT_EQ(value(p.back().upper), c.top);
        // Neighbours share a bound that is open above and closed below, so a value on it counts
        // once, in the higher range. For item 1052 the value 60 belongs to 60 to 80 and not to 40
        // to 60.
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            EXPECT_EQ(p[i].hasUpper, 1);
            EXPECT_EQ(p[i].upperOpen, 1);
            EXPECT_EQ(value(p[i].upper), c.bounds[i]);
            EXPECT_EQ(value(p[i + 1].lower), c.bounds[i]);
            EXPECT_EQ(p[i + 1].hasLower, 1);
            EXPECT_EQ(p[i + 1].lowerOpen, 0);
        }
    }
}

TEST_F(RelTour, EstimatesFromTheSeries)
{
    OpenPhoneTour();
    int ret = 0;
    // Item 1052 with too small an array: from its values, at most 3 ranges.
    m_kind = 0;
    m_ints = {30, 70, 50};
    // Ending comes first because Begin refuses a second tour, and reopening is what brings the new
    // series in.
    m_dr->EndRelTour();
    OpenPhoneTour();
    // The fixed table of 1052 needs six places, so a capacity of 5 leads to the estimate from the
    // values, with the smallest, 30, and the largest, 70, as outer ends.
    auto p = Estimate(1052, 5, &ret);
    ASSERT_EQ(ret, 0);
    EXPECT_EQ(p.size(), 3u);
    EXPECT_EQ(p.front().lower.iValue, 30);
    EXPECT_EQ(p.back().upper.iValue, 70);

    // Integers 10 to 19: width 10/3.
    m_ints = {12, 19, 10, 15};
    m_dr->EndRelTour();
    OpenPhoneTour();
    // The inner bounds 13.33 and 16.67 lose their fractions and become 13 and 16. The last range
    // is closed at 19, so the largest value is still counted.
    p = Estimate(2000, 20, &ret);
    ASSERT_EQ(ret, 0);
    ASSERT_EQ(p.size(), 3u);
    const int expect[3][2] = {{10, 13}, {13, 16}, {16, 19}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p[static_cast<size_t>(i)].lower.iValue, expect[i][0]);
        EXPECT_EQ(p[static_cast<size_t>(i)].upper.iValue, expect[i][1]);
        EXPECT_EQ(p[static_cast<size_t>(i)].hasLower, 1);
        EXPECT_EQ(p[static_cast<size_t>(i)].upperOpen, i < 2 ? 1 : 0);
    }
    // Two distinct integers: two ranges at most.
    m_ints = {7, 8, 7};
    m_dr->EndRelTour();
    OpenPhoneTour();
    p = Estimate(2000, 20, &ret);
    ASSERT_EQ(ret, 0);
    EXPECT_EQ(p.size(), 2u);

    // Enumeration values 2, 0, 2, 1: three ranges, the last open above.
    m_kind = 1;
    m_ints = {2, 0, 2, 1};
    m_dr->EndRelTour();
    OpenPhoneTour();
    // The values are sorted and repeats dropped, giving 0, 1, 2. Each range starts at one value
    // and ends at the next, and the last has no next value to end at.
    p = Estimate(2001, 20, &ret);
    ASSERT_EQ(ret, 0);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].lower.iValue, 0);
    EXPECT_EQ(p[0].upper.iValue, 1);
    EXPECT_EQ(p[1].lower.iValue, 1);
    EXPECT_EQ(p[1].upper.iValue, 2);
    EXPECT_EQ(p[2].lower.iValue, 2);
    EXPECT_EQ(p[2].hasUpper, 0);
    EXPECT_EQ(p[2].lower.kind, 1);
    std::vector<tagOLMonitorItemPartitionParam_t> small(2);
    int count = 2;
    EXPECT_EQ(m_dr->GetEstimatePartionParamsInRelTour(2001, 2, &count, small.data()), -19);
    EXPECT_EQ(count, 3) << "the number needed";

    // Reals that agree to three decimals: one closed range.
    m_kind = 3;
    m_reals = {1.2344, 1.2349, 1.2346};
    m_dr->EndRelTour();
    OpenPhoneTour();
    // The values lie only 0.0005 apart, too close to split. The single range keeps the exact
    // smallest and largest value as its ends, not rounded ones, and includes both.
    p = Estimate(2002, 20, &ret);
    ASSERT_EQ(ret, 0);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_DOUBLE_EQ(p[0].lower.dValue, 1.2344);
    EXPECT_DOUBLE_EQ(p[0].upper.dValue, 1.2349);
    EXPECT_EQ(p[0].hasLower + p[0].hasUpper, 2);
    EXPECT_EQ(p[0].lowerOpen + p[0].upperOpen, 0);
    // Spread reals: three equal parts, open at both ends.
    m_reals = {0.0, 3.0, 1.5};
    m_dr->EndRelTour();
    OpenPhoneTour();
    // A span of 3.0 in three parts puts the bounds at 1.0 and 2.0. The last range still carries
    // 3.0 as its upper value although hasUpper is 0.
    p = Estimate(2002, 20, &ret);
    ASSERT_EQ(ret, 0);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].hasLower, 0);
    EXPECT_DOUBLE_EQ(p[0].upper.dValue, 1.0);
    EXPECT_DOUBLE_EQ(p[1].lower.dValue, 1.0);
    EXPECT_EQ(p[2].hasUpper, 0);
    EXPECT_DOUBLE_EQ(p[2].upper.dValue, 3.0);

    // Points cannot be split; an empty array asks nothing.
    m_kind = 4;
    m_ints = {0, 0};
    m_dr->EndRelTour();
    OpenPhoneTour();
    p = Estimate(2003, 20, &ret);
    EXPECT_EQ(ret, -1);
    count = 0;
    EXPECT_EQ(m_dr->GetEstimatePartionParamsInRelTour(1052, 2, &count, small.data()), -1);
}

// Failure codes set on the fake tour must come back unchanged. On failure the ratios, which the
// caller owns, stay untouched, while counts and array pointers are cleared. The second half
// repeats the calls with success and takes over the arrays.
TEST_F(RelTour, StatisticsAnswerTheToursCodeAndHandOutNothingOnFailure)
{
    m_proportion = -20;
    m_track = -21;
    OpenPhoneTour();
    tagOLMonitorItemPartitionParam_t parts[2] = {};
    int ratios[2] = {5, 6};
    EXPECT_EQ(m_dr->GetProportionStatInRelTour(1052, 2, parts, ratios), -20);
    EXPECT_EQ(ratios[0], 5) << "the caller's ratios stay as they were";
    EXPECT_EQ(ratios[1], 6);
    int n = 9;
    // A count of 9 and a pointer that is not null show that the method itself clears both;
    // starting from 0 and null would prove nothing.
    tagPoint_t* points = reinterpret_cast<tagPoint_t*>(0x1);
    EXPECT_EQ(m_dr->GetTrackShapePointsInRelTour(&n, &points), -21);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(points, nullptr);
    tagOLGeoWeightSection_t* sections = reinterpret_cast<tagOLGeoWeightSection_t*>(0x1);
    EXPECT_EQ(m_dr->GetTrackWeightSections(1052, 2, parts, &n, &sections), -21);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(sections, nullptr);
    tagOLGeoImportantPoi_t* pois = reinterpret_cast<tagOLGeoImportantPoi_t*>(0x1);
    EXPECT_EQ(m_dr->GetTrackWeightImportPois(1052, 2, parts, &n, &pois), -21);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(pois, nullptr);

    m_proportion = 0;
    m_track = 0;
    m_dr->EndRelTour();
    OpenPhoneTour();
    ASSERT_EQ(m_dr->GetProportionStatInRelTour(1052, 2, parts, ratios), 0);
    // The ratios are shares that add up to 100 over the ranges.
    EXPECT_EQ(ratios[0] + ratios[1], 100);
    ASSERT_EQ(m_dr->GetTrackShapePointsInRelTour(&n, &points), 0);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(points[2].x, 5);
    // On success the array belongs to the caller, who frees it with delete[]; the sections and the
    // points of interest below follow the same rule.
    delete[] points;
    ASSERT_EQ(m_dr->GetTrackWeightSections(1052, 2, parts, &n, &sections), 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(sections[1].startIdx, 2);
    EXPECT_EQ(sections[1].weightIdx, -1);
    delete[] sections;
    ASSERT_EQ(m_dr->GetTrackWeightImportPois(1052, 2, parts, &n, &pois), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(pois[0].pos.y, 8);
    EXPECT_EQ(pois[0].value.iValue, 42);
    delete[] pois;
    m_kind = 0;
    m_ints = {1, 2, 3};
    m_dr->EndRelTour();
    OpenPhoneTour();
    tagOLMonitorValueSamples_t series{};
    ASSERT_EQ(m_dr->GetContinuousStatInRelTour(1052, 5, &series), 0);
    EXPECT_EQ(series.count, 3);
    ASSERT_NE(series.iValues, nullptr);
    EXPECT_EQ(series.iValues[2], 3);
    // The series is released by its own function and not with a plain delete[], as the arrays
    // above are.
    OLFreeMonitorValueSamples(&series);
    EXPECT_EQ(m_dr->GetProportionStatInRelTour(1052, -1, parts, ratios), -4);
}

}  // namespace
