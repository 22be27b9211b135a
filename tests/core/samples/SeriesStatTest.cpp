// Series statistics over a fake series: range tests, proportions that sum to
// 100, continuous statistics by calendar and second spans, partition runs,
// track weight sections and important points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "core/samples/PSSample.h"
#include "core/samples/SeriesStat.h"

using namespace Obd2Core;

namespace {

// A series of values with their times; the range search takes the samples
// whose begin second lies in [begin, end], as the sample containers do.
class CFakeSeries : public IAssistDataGet {
public:
    int GetCount() override { return static_cast<int>(samples.size()); }
    // Here first comes before count, the reverse of the containers' argument order, and first
    // becomes 0 when nothing matches. Samples have to be added in time order, or first and count
    // would not describe one unbroken stretch.
    int GetIdxRangeInTime(int begin, int end, int* first, int* count) override
    {
        *first = 0;
        *count = 0;
        bool found = false;
        for (size_t i = 0; i < samples.size(); ++i) {
            // The begin time is cut to its second, so a sample at 102999 ms belongs to second 102.
            const int64_t s = samples[i].i64Begin / 1000;
            if (s >= begin && s <= end) {
                if (!found) *first = static_cast<int>(i);
                found = true;
                ++*count;
            }
        }
        return 0;
    }
    // Item and parameter are ignored: one fake holds one series and gives it for whatever is
    // asked.
    int GetValue(int idx, int, int, tagMonitorValueSample_t* out) override
    {
        if (idx < 0 || idx >= GetCount()) return -4;
        *out = samples[static_cast<size_t>(idx)];
        return 0;
    }
    int IsSupportItem(int, int) override { return 1; }
    // The statistics learn from this answer how to fold a span, so a test picks the fold by
    // setting the member.
    int GetValueKind(int, int) override { return fold; }

    void Int(int64_t ms, int v) { Add(ms, ms, MONITOR_VALUE_INT).stValue.iValue = v; }
    void Real(int64_t ms, double v) { Add(ms, ms, MONITOR_VALUE_REAL).stValue.dValue = v; }
    void Point(int64_t ms, int x, int y) { Add(ms, ms, MONITOR_VALUE_POINT).stValue.ptValue = tagPoint_t{x, y}; }
    // The reference points into the vector and is valid until the next Add, which may move the
    // storage. Int, Real and Point therefore fill in the value at once.
    tagMonitorValueSample_t& Add(int64_t b, int64_t e, int kind)
    {
        tagMonitorValueSample_t s;
        std::memset(&s, 0, sizeof(s));
        s.i64Begin = b;
        s.i64End = e;
        s.stValue.iKind = kind;
        samples.push_back(s);
        return samples.back();
    }

    std::vector<tagMonitorValueSample_t> samples;
    int fold = ASSIST_FOLD_AVG;
};

// By default this builds [lo, hi), so ranges that share a bound do not both take it. Zeroing the
// record leaves uLowerOpen at 0, which keeps the lower bound closed.
tagMonitorPartitionParam_t IntRange(int lo, int hi, bool upperOpen = true)
{
    tagMonitorPartitionParam_t p;
    std::memset(&p, 0, sizeof(p));
    p.uHasLower = p.uHasUpper = 1;
    p.stLower.iValue = lo;
    p.stUpper.iValue = hi;
    p.uUpperOpen = upperOpen ? 1 : 0;
    return p;
}

} // namespace

TEST(SeriesRanges, BoundsOpenAndClosed)
{
    tagMonitorPartitionParam_t p;
    std::memset(&p, 0, sizeof(p));
    EXPECT_EQ(IsIntInPartition(-5, &p), 1) << "no bounds: everything";
    // Each row gives the two presence flags, the two open flags, the bounds, the value and the
    // expected answer. A bound whose flag is 0 is ignored: -99 passes in the fifth row although lo
    // is 0.
    const struct {
        int hasLo, hasHi, loOpen, hiOpen, lo, hi, v, in;
    } ints[] = {
        {1, 1, 0, 0, 0, 10, 10, 1}, {1, 1, 0, 1, 0, 10, 10, 0}, {1, 1, 0, 0, 0, 10, 0, 1},
        {1, 1, 1, 0, 0, 10, 0, 0},  {0, 1, 0, 1, 0, 10, -99, 1}, {1, 0, 0, 0, 0, 10, 99, 1},
        {1, 1, 0, 0, 5, 10, 4, 0},
    };
    for (const auto& c : ints) {
        // p is shared by all rows, so it is cleared to keep flags of the previous row out of this
        // one.
        std::memset(&p, 0, sizeof(p));
        p.uHasLower = static_cast<uint32_t>(c.hasLo);
        p.uHasUpper = static_cast<uint32_t>(c.hasHi);
        p.uLowerOpen = static_cast<uint32_t>(c.loOpen);
        p.uUpperOpen = static_cast<uint32_t>(c.hiOpen);
        p.stLower.iValue = c.lo;
        p.stUpper.iValue = c.hi;
        EXPECT_EQ(IsIntInPartition(c.v, &p), c.in) << c.v << " in " << c.lo << ".." << c.hi;
    }
    // Reals: within 1e-6 of a closed bound counts, an open bound itself does not.
    std::memset(&p, 0, sizeof(p));
    p.uHasLower = p.uHasUpper = 1;
    p.stLower.dValue = 1.0;
    // The bounds are closed at this point: 2.0000005 is within the tolerance and passes, 2.000002
    // is beyond it and fails.
    p.stUpper.dValue = 2.0;
    EXPECT_EQ(IsRealInPartition(2.0 + 5e-7, &p), 1);
    EXPECT_EQ(IsRealInPartition(1.0 - 5e-7, &p), 1);
    EXPECT_EQ(IsRealInPartition(2.0 + 2e-6, &p), 0);
    p.uUpperOpen = 1;
    EXPECT_EQ(IsRealInPartition(2.0, &p), 0);
    EXPECT_EQ(IsRealInPartition(1.999, &p), 1);
    // Points: both coordinates; on an open lower bound not counted.
    std::memset(&p, 0, sizeof(p));
    p.uHasLower = 1;
    p.stLower.ptValue = tagPoint_t{10, 20};
    EXPECT_EQ(IsPointInPartition(tagPoint_t{10, 20}, &p), 1);
    p.uLowerOpen = 1;
    EXPECT_EQ(IsPointInPartition(tagPoint_t{10, 20}, &p), 0);
    // x is above the bound but y lies on it. With an open bound both coordinates have to be
    // strictly greater, as in (11, 21) below.
    EXPECT_EQ(IsPointInPartition(tagPoint_t{11, 20}, &p), 0);
    EXPECT_EQ(IsPointInPartition(tagPoint_t{11, 21}, &p), 1);
    // A value of another kind passes no range, even one without bounds.
    std::memset(&p, 0, sizeof(p));
    tagMonitorValue_t raw{};
    raw.iKind = MONITOR_VALUE_RAW;
    EXPECT_EQ(IsValueInPartition(&raw, &p), 0);
}

TEST(SeriesProportion, PercentagesSumToOneHundred)
{
    const tagMonitorPartitionParam_t parts[] = {IntRange(0, 10), IntRange(10, 20), IntRange(20, 30)};
    // Shares are whole percentages of the hits and have to add up to 100: two hits of three and
    // one of three give 67 and 33. When no value is in a range there is nothing to divide by, and
    // every share is 0.
    const struct {
        std::vector<int> values;
        int n;
        std::vector<int> ratios;
    } cases[] = {
        {{5, 15, 25}, 3, {34, 33, 33}},       // 99 given out, the first range takes the rest
        {{5, 5, 15}, 2, {67, 33}},
        {{5, 15}, 2, {50, 50}},
        {{10, 10, 10, 20}, 3, {0, 75, 25}},   // [a, b) with [b, c): b counted once
        {{99, -1}, 3, {0, 0, 0}},             // in no range
        {{}, 3, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        CFakeSeries s;
        for (size_t i = 0; i < c.values.size(); ++i) s.Int(100000 + static_cast<int64_t>(i) * 1000, c.values[i]);
        // The -1 entries show whether a slot was written. Cases with n = 2 use the first two
        // ranges, and just those two slots are compared.
        int ratios[3] = {-1, -1, -1};
        ASSERT_EQ(CalcProportionStat(&s, 0, 0, 0, kSeriesWholeEnd, c.n, parts, ratios), 0);
        EXPECT_EQ(std::vector<int>(ratios, ratios + c.n), c.ratios);
    }
    // Only the span's samples count; overlapping ranges count a value twice.
    CFakeSeries s;
    s.Int(100000, 5);
    s.Int(101000, 15);
    s.Int(102000, 15);
    const tagMonitorPartitionParam_t overlap[] = {IntRange(0, 20), IntRange(10, 20)};
    int ratios[2] = {};
    // Seconds 101 to 102 hold the two values 15, and each falls in both ranges, which makes 4 hits
    // and 2 of 4 for each range. If the 5 at second 100 were taken in, the shares would be 3 of 5
    // and 2 of 5, or 60 and 40.
    ASSERT_EQ(CalcProportionStat(&s, 0, 0, 101, 102, 2, overlap, ratios), 0);
    EXPECT_EQ(ratios[0], 50);
    EXPECT_EQ(ratios[1], 50);
    // A null series, a range count of 0, null ranges and a null result array are each refused with
    // -4.
    EXPECT_EQ(CalcProportionStat(nullptr, 0, 0, 0, 1, 2, overlap, ratios), -4);
    EXPECT_EQ(CalcProportionStat(&s, 0, 0, 0, 1, 0, overlap, ratios), -4);
    EXPECT_EQ(CalcProportionStat(&s, 0, 0, 0, 1, 2, nullptr, ratios), -4);
    EXPECT_EQ(CalcProportionStat(&s, 0, 0, 0, 1, 2, overlap, nullptr), -4);
}

namespace {
// Calendar spans depend on the local time zone, and the test times lie around midnight UTC. The
// fixture sets the zone to UTC for each test and puts the old one back, since the environment is
// shared by the whole process.
class SeriesContinuous : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        // The value is copied because setenv may invalidate the pointer that getenv returned.
        if (m_hadTz) m_tz = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override
    {
        // Releases what the last statistic left in m_out, also when an assertion ended the test
        // early. A test that uses m_out again has to free it first, because the next call replaces
        // the array pointers.
        FreeMonitorValueSamples(&m_out);
        if (m_hadTz) {
            setenv("TZ", m_tz.c_str(), 1);
        } else {
            // A zone that was not set before is removed again, so later tests find the environment
            // as it was.
            unsetenv("TZ");
        }
        tzset();
    }
    tagMonitorValueSamples_t m_out{};
    bool m_hadTz = false;
    std::string m_tz;
};
// 2023-11-14 23:59:00 UTC
constexpr int64_t kLateMs = 1700006340LL * 1000;
} // namespace

TEST_F(SeriesContinuous, SecondSpansSplitAtOneSecond)
{
    CFakeSeries s;
    // Neighbours exactly 1000 ms apart already start a new span.
    for (int i = 0; i < 4; ++i) s.Int(kLateMs + i * 1000, i);
    ASSERT_EQ(CalcContinuousStat(&s, 0, 0, 5, 0, kSeriesWholeEnd, &m_out), 0);
    EXPECT_EQ(m_out.nCount, 4) << "one span per sample";
    FreeMonitorValueSamples(&m_out);
    CFakeSeries close;
    // The samples lie at 0, 900, 1800 and 2700 ms. They stay one span although it lasts longer
    // than a second, so what counts is the gap to the neighbour, not the distance from the span's
    // start.
    for (int i = 0; i < 4; ++i) close.Int(kLateMs + i * 900, 10 * i);
    ASSERT_EQ(CalcContinuousStat(&close, 0, 0, 5, 0, kSeriesWholeEnd, &m_out), 0);
    EXPECT_EQ(m_out.nCount, 1) << "900 ms apart: one span";
    EXPECT_EQ(static_cast<int32_t*>(m_out.pValues)[0], 15) << "the average (0 + 10 + 20 + 30) / 4";
    EXPECT_EQ(m_out.pBegins[0], kLateMs);
    EXPECT_EQ(m_out.pEnds[0], kLateMs + 2700);
    // nBeginTime is in seconds, while pBegins and pEnds are in milliseconds.
    EXPECT_EQ(m_out.nBeginTime, 1700006340);
    // Kind 0 goes with int32_t elements in pValues and kind 3, in the next test, with double; the
    // cast has to match the kind.
    EXPECT_EQ(m_out.uKind, 0u);
}

TEST_F(SeriesContinuous, CalendarSpansAndFolds)
{
    CFakeSeries s;
    s.Real(kLateMs, 1.0);           // 23:59:00 on the 14th
    s.Real(kLateMs + 30000, 4.0);   // 23:59:30
    s.Real(kLateMs + 90000, 2.0);   // 00:00:30 on the 15th
    // The first two samples share a minute, the third lies past midnight. Day, hour and minute
    // spans therefore split into {1.0, 4.0} and {2.0}, while year and month keep all three. The
    // day average, for example, is (1 + 4) / 2 = 2.5, then 2.0.
    const struct {
        unsigned span;
        int fold;
        std::vector<double> values;
    } cases[] = {
        {0, ASSIST_FOLD_SUM, {7.0}},         // one year
        {1, ASSIST_FOLD_MAX, {4.0}},         // one month
        {2, ASSIST_FOLD_AVG, {2.5, 2.0}},    // two days
        {3, ASSIST_FOLD_MIN, {1.0, 2.0}},    // two hours
        {4, ASSIST_FOLD_LAST, {4.0, 2.0}},   // two minutes
        {9, ASSIST_FOLD_AVG, {7.0 / 3}},     // above 5: one span
        {2, 7, {0.0, 0.0}},                  // an unknown fold kind leaves 0
    };
    for (const auto& c : cases) {
        // CalcContinuousStat takes the fold from the series and the span from its argument, so the
        // two can be paired freely.
        s.fold = c.fold;
        ASSERT_EQ(CalcContinuousStat(&s, 0, 0, c.span, 0, kSeriesWholeEnd, &m_out), 0);
        ASSERT_EQ(m_out.nCount, static_cast<int>(c.values.size())) << c.span;
        for (size_t k = 0; k < c.values.size(); ++k) {
            EXPECT_DOUBLE_EQ(static_cast<double*>(m_out.pValues)[k], c.values[k]) << c.span << "/" << k;
        }
        EXPECT_EQ(m_out.uKind, 3u);
        // Each turn frees its arrays before the next call overwrites the pointers.
        FreeMonitorValueSamples(&m_out);
    }
    // The day spans' times: first and last sample of each.
    s.fold = ASSIST_FOLD_AVG;
    ASSERT_EQ(CalcContinuousStat(&s, 0, 0, 2, 0, kSeriesWholeEnd, &m_out), 0);
    EXPECT_EQ(m_out.pBegins[0], kLateMs);
    EXPECT_EQ(m_out.pEnds[0], kLateMs + 30000);
    EXPECT_EQ(m_out.pBegins[1], kLateMs + 90000);
    EXPECT_EQ(m_out.pEnds[1], kLateMs + 90000);
}

TEST_F(SeriesContinuous, PointsFoldByCoordinateAndEmptySpansStayZeroed)
{
    CFakeSeries s;
    s.Point(kLateMs, 1, 9);
    // 100 ms apart, so both points fall in one span. The averages are (1 + 4) / 2 = 2 and (9 + 2)
    // / 2 = 5 in integers.
    s.Point(kLateMs + 100, 4, 2);
    s.fold = ASSIST_FOLD_AVG;
    ASSERT_EQ(CalcContinuousStat(&s, 0, 0, 5, 0, kSeriesWholeEnd, &m_out), 0);
    ASSERT_EQ(m_out.nCount, 1);
    const tagPoint_t avg = static_cast<tagPoint_t*>(m_out.pValues)[0];
    EXPECT_EQ(avg.x, 2) << "integer division toward zero";
    EXPECT_EQ(avg.y, 5);
    FreeMonitorValueSamples(&m_out);
    s.fold = ASSIST_FOLD_MIN;
    ASSERT_EQ(CalcContinuousStat(&s, 0, 0, 5, 0, kSeriesWholeEnd, &m_out), 0);
    // Each coordinate is folded by itself, so the smallest point (1, 2) is neither of the two
    // samples.
    EXPECT_EQ(static_cast<tagPoint_t*>(m_out.pValues)[0].x, 1);
    EXPECT_EQ(static_cast<tagPoint_t*>(m_out.pValues)[0].y, 2);
    FreeMonitorValueSamples(&m_out);
    // No samples in the span: zeroed, count 0, no arrays.
    std::memset(&m_out, 0x5A, sizeof(m_out));
    ASSERT_EQ(CalcContinuousStat(&s, 0, 0, 2, 0, 100, &m_out), 0);
    EXPECT_EQ(m_out.nCount, 0);
    EXPECT_EQ(m_out.pBegins, nullptr);
    EXPECT_EQ(m_out.pValues, nullptr);
    EXPECT_EQ(m_out.uKind, 0u);
    EXPECT_EQ(CalcContinuousStat(nullptr, 0, 0, 2, 0, 100, &m_out), -4);
}

// ----- track sections and points

namespace {
// Position samples at the given seconds, at (second, 0).
void Track(CFakeSeries& t, std::initializer_list<int> seconds)
{
    // x is the second itself, so a position in a result tells at once which fix was chosen.
    for (int sec : seconds) t.Point(static_cast<int64_t>(sec) * 1000, sec, 0);
}
// Item values at seconds 100, 101, ...
void Values(CFakeSeries& s, std::initializer_list<int> values)
{
    // Values follow one second apart, so the value at list position i belongs to second 100 + i.
    int sec = 100;
    for (int v : values) s.Int(static_cast<int64_t>(sec++) * 1000, v);
}
// Range 0 is [0, 3) and range 1 is [3, 6): in the tests below 1 falls in range 0, 4 and 5 in range
// 1, and 9 in none, which is reported as -1.
const tagMonitorPartitionParam_t kParts[] = {IntRange(0, 3), IntRange(3, 6)};

struct Section {
    int start, cnt, weight;
    bool operator==(const Section& o) const { return start == o.start && cnt == o.cnt && weight == o.weight; }
};
// Copies the result into comparable values and frees the array, which the caller owns and has to
// release with delete[]. The 2 passed on is the number of entries in kParts.
std::vector<Section> Sections(CFakeSeries& track, CFakeSeries& item, int begin = 0, int end = kSeriesWholeEnd)
{
    int n = -1;
    tagGeoWeightSection_t* out = nullptr;
    EXPECT_EQ(CalcTrackWeightSections(&track, &item, 0, 0, begin, end, 2, kParts, &n, &out), 0);
    std::vector<Section> v;
    for (int i = 0; i < n; ++i) v.push_back({out[i].startIdx, out[i].cnt, out[i].weightIdx});
    delete[] out;
    return v;
}
} // namespace

TEST(SeriesTrack, PartitionRunsFillUpToTheBounds)
{
    CFakeSeries item;
    Values(item, {1, 1, 5, 5, 5, 1, 1, 9, 9, 9});
    std::vector<tagPartitionRun_t> runs;
    ASSERT_EQ(CalcPartitionRuns(&item, 0, 0, 50, 200, 2, kParts, &runs), 0);
    // Each row is range, begin and end. A run ends at the second where the next one begins: the
    // first 5 is at 102, so range 0 covers 100 to 102. The gap before the first value belongs to
    // no range, and the closing 9s form a run of none that reaches the end bound.
    const int expect[][3] = {{-1, 50, 100}, {0, 100, 102}, {1, 102, 105}, {0, 105, 107}, {-1, 107, 200}};
    ASSERT_EQ(runs.size(), 5u);
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].nRange, expect[i][0]) << i;
        EXPECT_EQ(runs[i].nBegin, expect[i][1]) << i;
        EXPECT_EQ(runs[i].nEnd, expect[i][2]) << i;
    }
    // Ending in a range: a trailing run of none up to end; no samples: one run.
    CFakeSeries short1;
    Values(short1, {1, 4});
    // runs still holds the five entries from above, so the size check also shows that the call
    // replaces the list. Here 1 at second 100 and 4 at 101 give range 0 from 100 to 101, range 1
    // ending at 101, and none from there to 300.
    ASSERT_EQ(CalcPartitionRuns(&short1, 0, 0, 100, 300, 2, kParts, &runs), 0);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].nBegin, 100);
    EXPECT_EQ(runs[0].nEnd, 100) << "a leading run even when the first value is at begin";
    EXPECT_EQ(runs[2].nEnd, 101) << "the last run closes at its last sample's end";
    EXPECT_EQ(runs[3].nRange, -1);
    EXPECT_EQ(runs[3].nEnd, 300);
    CFakeSeries none;
    ASSERT_EQ(CalcPartitionRuns(&none, 0, 0, 7, 9, 2, kParts, &runs), 0);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].nRange, -1);
    EXPECT_EQ(runs[0].nBegin, 7);
    EXPECT_EQ(runs[0].nEnd, 9);
}

TEST(SeriesTrack, ValuesInNoRangeGiveOneSectionAndNoPoint)
{
    CFakeSeries track, item;
    Track(track, {100, 101, 102, 103});
    Values(item, {9, 9, 9, 9});
    // A track without a hit is still covered completely: one section of all four fixes with weight
    // -1.
    EXPECT_EQ(Sections(track, item), (std::vector<Section>{{0, 4, -1}}));
    int n = -1;
    tagGeoImportantPoi_t* pois = nullptr;
    // Points are made for runs that lie in a range, so none come out here, and n has to change
    // from -1 to 0.
    ASSERT_EQ(CalcTrackWeightImportPois(&track, &item, 0, 0, 0, kSeriesWholeEnd, 2, kParts, &n, &pois), 0);
    EXPECT_EQ(n, 0);
    delete[] pois;
}

TEST(SeriesTrack, SectionsAndPointsOfAFakeTrack)
{
    CFakeSeries track, item;
    Track(track, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109});
    // The runs are 100 to 102, 102 to 105, 105 to 107 and 107 to the end. A fix has the index
    // second - 100, so the run from 102 to 105 starts at index 2 and holds 4 fixes.
    Values(item, {1, 1, 5, 5, 5, 1, 1, 9, 9, 9});
    // The run boundaries are shared seconds, so a boundary fix belongs to
    // both sections it joins; the leading run of none holds the fix at 100.
    EXPECT_EQ(Sections(track, item), (std::vector<Section>{{0, 1, -1}, {0, 3, 0}, {2, 4, 1}, {5, 3, 0}, {7, 3, -1}}));
    int n = -1;
    tagGeoImportantPoi_t* pois = nullptr;
    item.fold = ASSIST_FOLD_MAX;
    ASSERT_EQ(CalcTrackWeightImportPois(&track, &item, 0, 0, 0, kSeriesWholeEnd, 2, kParts, &n, &pois), 0);
    // Five sections give three points, as the two runs of none are left out. With an even number
    // of fixes the later of the two middle ones is taken: 102 to 105 gives 104.
    ASSERT_EQ(n, 3);
    // The middle fix of each run and the run's largest value (the boundary
    // sample of the next run included, as the range search gives it).
    EXPECT_EQ(pois[0].stPos.x, 101);
    EXPECT_EQ(pois[0].stValue.iValue, 5);
    EXPECT_EQ(pois[1].stPos.x, 104);
    EXPECT_EQ(pois[1].stValue.iValue, 5);
    EXPECT_EQ(pois[2].stPos.x, 106);
    // The 9 at second 107 lies in no range itself, but it is on the shared end of the run from 105
    // to 107 and so becomes its maximum.
    EXPECT_EQ(pois[2].stValue.iValue, 9);
    EXPECT_EQ(pois[2].stValue.iKind, MONITOR_VALUE_INT);
    delete[] pois;
    EXPECT_EQ(CalcTrackWeightSections(nullptr, &item, 0, 0, 0, 1, 2, kParts, &n, nullptr), -4);
    EXPECT_EQ(CalcTrackWeightImportPois(&track, nullptr, 0, 0, 0, 1, 2, kParts, &n, &pois), -4);
}

TEST(SeriesTrack, ARunWithoutPositionsIsDroppedAndThePreviousRunExtends)
{
    CFakeSeries track, item;
    // The fixes at 100 to 103 have indexes 0 to 3, and those at 106 and 107 have indexes 4 and 5.
    Track(track, {100, 101, 102, 103, 106, 107});
    // Range 0 from 100, range 1 at 104 (no fix in [104, 105]), range 0 from 105.
    item.Int(100000, 1);
    item.Int(102000, 1);
    item.Int(104000, 4);
    item.Int(105000, 1);
    item.Int(107000, 1);
    std::vector<tagPartitionRun_t> runs;
    ASSERT_EQ(CalcPartitionRuns(&item, 0, 0, 100, 107, 2, kParts, &runs), 0);
    // Before this call there are five runs: none at 100, range 0 from 100 to 104, range 1 from 104
    // to 105, range 0 from 105 to 107, and none at 107. The range 1 run has no fix and is taken
    // out of the list in place.
    DropRunsWithoutTrack(&track, &runs);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].nRange, 0);
    EXPECT_EQ(runs[1].nEnd, 105) << "took over the dropped run's end";
    // The runs on both sides of the dropped one have the same range now, but they stay separate
    // and are not merged.
    EXPECT_EQ(runs[2].nRange, 0);
    EXPECT_EQ(runs[2].nBegin, 105);
    // CalcTrackWeightSections gets the undropped data and has to reach the same runs itself: 100
    // to 105 holds the fixes 0 to 3, 105 to 107 the fixes 4 and 5, and the closing run of none
    // shares fix 5.
    EXPECT_EQ(Sections(track, item, 100, 107),
              (std::vector<Section>{{0, 1, -1}, {0, 4, 0}, {4, 2, 0}, {5, 1, -1}}));
}
