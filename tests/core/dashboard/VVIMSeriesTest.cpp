// Per-tour value series of a meter and the series reader over a meter's
// tours: sample times, ranges across tours, values with their times, items
// without statistics, missing and damaged series files.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "DashboardTestKit.h"
#include "core/dashboard/CVIUnitCtrl.h"
#include "core/dashboard/CVehicleVIUnitMeterInfo.h"
#include "core/dashboard/TVVIMTourSamples.h"
#include "core/dashboard/TVVIUMISampleDataGet.h"
#include "core/link/CVehicleToolBox.h"

using namespace Obd2Core;

TEST(VVIMTourSamples, SampleTimesRoundToTheNearestSecond)
{
    // Offsets are milliseconds after a begin given in seconds. 1499 ms rounds down to 1 second and
    // 1500 ms up to 2.
    EXPECT_EQ(TVVIMTourSamples<int>::SampleSecond(100, 1499), 101);
    EXPECT_EQ(TVVIMTourSamples<int>::SampleSecond(100, 1500), 102);
    TVVIMTourSamples<int> s;
    int first = -1;
    // An empty series has no position to report, and first is set to 0 rather than left at -1.
    EXPECT_EQ(s.GetSamplePos(100, 0, 1000, first), 0);
    EXPECT_EQ(first, 0);
    for (int off : {0, 1499, 1500, 5000}) s.Append(off, off);
    // The four offsets fall on seconds 100, 101, 102 and 105. Both ends of the range count, so 101
    // to 102 gives two samples starting at index 1.
    EXPECT_EQ(s.GetSamplePos(100, 101, 102, first), 2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(s.GetSamplePos(100, 0, 99, first), 0) << "all after the range";
    EXPECT_EQ(s.GetSamplePos(100, 106, 200, first), 0);
    EXPECT_EQ(first, 0);
}

namespace {

// Sets up one vehicle and one board id; Make then adds the meter under test and AddTour its tours.
// Make has to come first, because AddTour writes through m_meter. The meter info goes before the
// controller is closed.
class Series : public DashTest::DashFixture {
protected:
    void SetUp() override
    {
        DashFixture::SetUp();
        ASSERT_EQ(m_ctrl.Init(&m_core->m_tb), 0);
        m_vehicle.Data1 = 0x5E;
        m_vtb.SetCoreTools(&m_core->m_tb);
        m_vtb.SetUuid(&m_vehicle);
        m_board.Data1 = 0xB;
    }
    void TearDown() override
    {
        m_meter.reset();
        m_ctrl.Uninit();
        DashFixture::TearDown();
    }
    void Make(int item)
    {
        IVIMeter* m = nullptr;
        ASSERT_EQ(m_ctrl.CreateMeter(item, &m, 0.0f), 0);
        m_meter = std::make_unique<CVehicleVIUnitMeterInfo>(&m_vtb, m_board, m);
        m->Release();
    }
    // A tour record [begin, update] holding the values, and its series file
    // with the offsets (an empty offset list writes no file).
    void AddTour(uint8_t id, int begin, int update, std::vector<int> values, std::vector<int> offsets)
    {
        tagTourSample_t t;
        std::memset(&t, 0, sizeof(t));
        t.uuid.Data4[7] = id;
        t.nBeginTime = begin;
        t.nEndTime = begin;
        m_meter->GetData()->BeginTourRecord(&t);
        // The clock is set before the values are added because the tour's end follows the time of
        // its last value. A tour begun at 2000 and updated at 2020 therefore ends at 2020,
        // although its record was opened with both times equal.
        SysTestClockSetTime(update);
        for (int v : values) {
            tagMonitorValue_t m{};
            m.iValue = v;
            m_meter->GetData()->AddValue(&m);
        }
        if (offsets.empty()) return;
        TVVIMTourSamples<int> s;
        // Pairs offsets with values by index, so there must not be more offsets than values.
        for (size_t i = 0; i < offsets.size(); ++i) s.Append(offsets[i], values[i]);
        ASSERT_EQ(s.WriteFile(SeriesPath(t.uuid).c_str()), 0);
    }
    std::string SeriesPath(const _taguuid_t& tour)
    {
        char folder[SYS_MAX_PATH];
        m_meter->GetFolder(folder);
        return std::string(folder) + DashTest::UuidText(tour) + ".db";
    }

    CVIUnitCtrl m_ctrl;
    CVehicleToolBox m_vtb;
    _taguuid_t m_vehicle{};
    _taguuid_t m_board{};
    std::unique_ptr<CVehicleVIUnitMeterInfo> m_meter;
};

} // namespace

TEST_F(Series, FileLayoutAndDamagedFiles)
{
    TVVIMTourSamples<double> s;
    s.Append(10, 1.5);
    s.Append(20, -2.5);
    const std::string path = m_root + "series.db";
    ASSERT_EQ(s.WriteFile(path.c_str()), 0);
    std::vector<uint8_t> b = DashTest::ReadBytes(path);
    // The file is a 16-byte head, a 4-byte count and 16 bytes per sample, 52 in all here. The word
    // at byte 12 counts what follows the head: 4 + 32 = 36. A sample's value starts 8 bytes into
    // its record.
    ASSERT_EQ(b.size(), 16u + 4u + 2u * 16u);
    EXPECT_EQ(DashTest::U32(b, 12), 36u);
    EXPECT_EQ(DashTest::U32(b, 16), 2u);
    double v = 0;
    std::memcpy(&v, b.data() + 20 + 16 + 8, 8);
    EXPECT_EQ(v, -2.5);
    TVVIMTourSamples<double> back;
    ASSERT_EQ(back.ReadFile(path.c_str()), 0);
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back.GetSample(1)->nOffset, 20);
    // A count past the end is refused; the series stays empty.
    uint32_t n = 1000;
    // A count of 1000 would need 16000 bytes of samples where the file holds 32.
    std::memcpy(b.data() + 16, &n, 4);
    DashTest::WriteBytes(path, b);
    SysSafeFileCommit(path.c_str());
    TVVIMTourSamples<double> bad;
    EXPECT_NE(bad.ReadFile(path.c_str()), 0);
    EXPECT_EQ(bad.GetCount(), 0);
}

TEST_F(Series, RangesAndValuesAcrossTours)
{
    Make(1052);
    AddTour(1, 1000, 1010, {10, 20, 30}, {0, 4000, 9000});
    AddTour(2, 2000, 2010, {40, 50}, {1000, 5000});
    CVVIUMIIntSampleDataGet r(m_meter.get());
    EXPECT_EQ(r.GetCount(), 5);
    EXPECT_EQ(r.IsSupportItem(0, 0), 1);
    // Indexes run on across tours, so tour 2 starts at 3. A tour counts only when its last update
    // is within the range: for 1000 to 1005 the samples at seconds 1000 and 1004 would fit, but
    // the tour was updated at 1010 and gives nothing. An empty result is first 0 and count 0.
    struct Case {
        int begin, end, first, count;
    } cases[] = {
        {0, 3000, 0, 5},       // both tours whole
        {1000, 1010, 0, 3},    // tour 1
        {1500, 2010, 3, 2},    // tour 2: its values follow tour 1's three
        {1000, 1005, 0, 0},    // a tour still updated after the range is not in it
        {1500, 2006, 0, 0},
        {3000, 4000, 0, 0},    // no tour
    };
    for (const Case& c : cases) {
        int first = -1, count = -1;
        ASSERT_EQ(r.GetIdxRangeInTime(c.begin, c.end, &first, &count), 0);
        EXPECT_EQ(first, c.first) << c.begin << ".." << c.end;
        EXPECT_EQ(count, c.count) << c.begin << ".." << c.end;
    }
    tagMonitorValueSample_t s;
    std::memset(&s, 0, sizeof(s));
    // Index 3 is past tour 1's three values, so it is the first of tour 2. Its time is that tour's
    // begin plus its own offset, 2001000 ms, and a single sample begins and ends at the same
    // moment.
    ASSERT_EQ(r.GetValue(3, 0, 0, &s), 0);
    EXPECT_EQ(s.i64Begin, 2000LL * 1000 + 1000);
    EXPECT_EQ(s.i64End, s.i64Begin);
    EXPECT_EQ(s.stValue.iValue, 40);
    EXPECT_EQ(s.stValue.iKind, 0);
    ASSERT_EQ(r.GetValue(1, 0, 0, &s), 0);
    EXPECT_EQ(s.i64Begin, 1000LL * 1000 + 4000);
    EXPECT_EQ(s.stValue.iValue, 20);
    EXPECT_EQ(r.GetValue(5, 0, 0, &s), -4) << "past the series";
}

TEST_F(Series, AMissingSeriesFileGivesZeroValuesAtTheTourBegin)
{
    Make(1052);
    AddTour(1, 1000, 1010, {10, 20}, {});
    CVVIUMIIntSampleDataGet r(m_meter.get());
    tagMonitorValueSample_t s;
    // Filled with 0xEE so that the zero value and the begin time can only pass if GetValue wrote
    // them.
    std::memset(&s, 0xEE, sizeof(s));
    ASSERT_EQ(r.GetValue(1, 0, 0, &s), 0);
    EXPECT_EQ(s.i64Begin, 1000LL * 1000);
    EXPECT_EQ(s.stValue.iValue, 0);
    int first = -1, count = -1;
    r.GetIdxRangeInTime(900, 1010, &first, &count);
    EXPECT_EQ(count, 2) << "whole tours count their values without reading the series";
    // Loading the tour's missing series leaves it empty.
    r.LoadSamples(0);
    std::memset(&s, 0, sizeof(s));
    r.GetValue(0, 0, 0, &s);
    EXPECT_EQ(s.stValue.iValue, 0);
}

TEST_F(Series, ItemsWithoutStatisticsGiveOneValuePerTour)
{
    Make(4110);
    // Checks the property the test rests on, so a change in the item table fails here and not in
    // the values below.
    ASSERT_EQ(IsItemWithoutStatistics(4110), 1);
    AddTour(1, 1000, 1010, {120}, {});
    AddTour(2, 2000, 2020, {340}, {});
    CVVIUMIIntSampleDataGet r(m_meter.get());
    EXPECT_EQ(r.GetCount(), 2);
    tagMonitorValueSample_t s;
    std::memset(&s, 0, sizeof(s));
    // For such items the index is the index of the tour, and the value comes from the tour's
    // record, with no series file needed. The sample spans the tour from begin to last update
    // instead of marking one moment.
    ASSERT_EQ(r.GetValue(1, 0, 0, &s), 0);
    EXPECT_EQ(s.stValue.iValue, 340);
    EXPECT_EQ(s.i64Begin, 2000000);
    EXPECT_EQ(s.i64End, 2020000);
    int first = -1, count = -1;
    // Tour 1 ended before 1500, so the range holds only the second tour, at index 1.
    r.GetIdxRangeInTime(1500, 3000, &first, &count);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(count, 1);
}
