// A board attached to a vehicle records each meter's value series while a
// tour runs and answers the proportion and continuous statistics of a meter
// from it: before the series is written (the running tour), from the file
// after the tour, and not at all after a reset.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>

#include "DashboardTestKit.h"
#include "core/dashboard/CVIUnitCtrl.h"
#include "core/dashboard/CVehicleVIUnit.h"
#include "core/dashboard/TVVIMTourSamples.h"
#include "core/link/CVehicleToolBox.h"
#include "core/samples/SeriesStat.h"

using namespace Obd2Core;
namespace fs = std::filesystem;

namespace {

// Feeds meter values to a board attached to a vehicle and checks the statistics that come back. A
// tour goes through BeginTour, SetValue and EndTour on a meter, then WriteFile or ForceSave puts
// it on disk, and the statistics are asked of the whole unit. Time comes from the test clock,
// which the tests advance by hand, so sample offsets are exact. Ranges include the lower bound and
// leave out the upper, so with 0 to 25 and 25 to 50 a value of 25 counts once, in the second.
tagMonitorPartitionParam_t Range(int lo, int hi)
{
    tagMonitorPartitionParam_t p;
    std::memset(&p, 0, sizeof(p));
    p.uHasLower = p.uHasUpper = 1;
    p.stLower.iValue = lo;
    p.stUpper.iValue = hi;
    p.uUpperOpen = 1;
    return p;
}

class VIUnitSeries : public DashTest::DashFixture {
protected:
    void SetUp() override
    {
        DashFixture::SetUp();
        ASSERT_EQ(m_ctrl.Init(&m_core->m_tb), 0);
        m_vehicle.Data1 = 0x5E12;
        // The toolbox gets its core tools and the vehicle's uuid before the unit is built on it
        // below.
        m_vtb.SetCoreTools(&m_core->m_tb);
        m_vtb.SetUuid(&m_vehicle);
        IUnitBase* base = nullptr;
        ASSERT_EQ(m_ctrl.CreateUnit(1, &base), 0);
        m_board = dynamic_cast<IVIUnit*>(base);
        for (int item : {1052, 4110, 1051}) {
            IVIMeter* m = nullptr;
            ASSERT_EQ(m_ctrl.CreateMeter(item, &m, 0.0f), 0);
            // Index 99 is past the end and appends, so the meters stand in the order of the list:
            // 0 is item 1052, 1 is 4110 and 2 is 1051.
            m_board->InsertMeter(99, m);
            m->Release();
        }
        m_unit = new CVehicleVIUnit(&m_vtb, m_board);
    }
    // SetUp can stop early at a failed ASSERT, hence the null checks. The unit goes before the
    // board it was built on, and both go before the controller.
    void TearDown() override
    {
        if (m_unit != nullptr) m_unit->Release();
        if (m_board != nullptr) m_board->Release();
        m_ctrl.Uninit();
        DashFixture::TearDown();
    }
    // Looked up on each call because a test replaces m_unit; a pointer kept from the old unit must
    // not be used after that.
    CVehicleVIUnitMeterInfo* Meter(int idx) { return m_unit->GetInfo()->GetMeterByIdx(idx); }
    // Tours differ in the last uuid byte, so each test needs distinct ids. The begin time is read
    // from the clock here, so call this just before the tour starts.
    tagTourSample_t Tour(uint8_t id)
    {
        tagTourSample_t t;
        std::memset(&t, 0, sizeof(t));
        t.uuid.Data1 = 0x70;
        t.uuid.Data4[7] = id;
        t.nBeginTime = SysGetTime();
        t.nEndTime = t.nBeginTime;
        return t;
    }
    // One tour of the speed meter: a value per second, then the tour's end.
    void RecordTour(const tagTourSample_t& t, std::initializer_list<int> values)
    {
        CVehicleVIUnitMeterInfo* m = Meter(0);
        m->BeginTour(&t);
        for (int v : values) {
            // The clock moves before the value is set, so the first sample lies 1000 ms into the
            // tour and not at 0. The tour is left open; callers that want it finished call
            // EndTour.
            SysTestClockAdvance(1000);
            tagMonitorValue_t mv{};
            mv.iValue = v;
            ASSERT_EQ(m->SetValue(&mv), 0) << "a second apart: every value folds";
        }
    }
    std::vector<int> Proportion(int idx, int begin = 0, int end = INT_MAX)
    {
        const tagMonitorPartitionParam_t parts[] = {Range(0, 25), Range(25, 50)};
        // Starting at -1 makes a ratio that was not filled in visible, since 0 is a valid answer.
        int ratios[2] = {-1, -1};
        EXPECT_EQ(m_unit->GetMeterProportionStatByIdx(idx, begin, end, 2, parts, ratios), 0);
        return {ratios[0], ratios[1]};
    }
    std::string SeriesPath(const tagTourSample_t& t)
    {
        char path[SYS_MAX_PATH];
        Meter(0)->GetSeriesPath(t.uuid, path);
        return path;
    }

    CVIUnitCtrl m_ctrl;
    CVehicleToolBox m_vtb;
    _taguuid_t m_vehicle{};
    IVIUnit* m_board = nullptr;
    CVehicleVIUnit* m_unit = nullptr;
};

} // namespace

TEST_F(VIUnitSeries, ARunningTourIsReadBeforeItsSeriesIsWritten)
{
    const tagTourSample_t t = Tour(1);
    RecordTour(t, {10, 20, 30, 40});
    EXPECT_FALSE(Exists(SeriesPath(t)));
    // 10 and 20 fall in the first range, 30 and 40 in the second: two of four each, in percent.
    EXPECT_EQ(Proportion(0), (std::vector<int>{50, 50}));
    const int span = 5;
    tagMonitorValueSamples_t out{};
    ASSERT_EQ(m_unit->GetMeterContinuousStatByIdx(0, 0, INT_MAX, &span, &out), 0);
    ASSERT_EQ(out.nCount, 4) << "a second apart: a span each";
    EXPECT_EQ(static_cast<int32_t*>(out.pValues)[2], 30);
    EXPECT_EQ(out.pBegins[0], (static_cast<int64_t>(t.nBeginTime) + 1) * 1000) << "one second into the tour";
    EXPECT_EQ(out.nBeginTime, t.nBeginTime + 1);
    // A successful query hands its arrays to the caller, who frees them with this call.
    FreeMonitorValueSamples(&out);
}

TEST_F(VIUnitSeries, TheSeriesFileHoldsWhatTheTourRecordCounted)
{
    const tagTourSample_t t = Tour(2);
    RecordTour(t, {10, 20, 30});
    // The last value came at 3000 ms, so ending 1500 ms later adds a fourth sample of 30 at 4500
    // ms.
    SysTestClockAdvance(1500);
    Meter(0)->EndTour();  // the last value folds once more
    ASSERT_EQ(Meter(0)->WriteFile(), 0);
    ASSERT_TRUE(Exists(SeriesPath(t)));
    TVVIMTourSamples<int> s;
    ASSERT_EQ(s.ReadFile(SeriesPath(t).c_str()), 0);
    ASSERT_EQ(s.GetCount(), 4);
    EXPECT_EQ(Meter(0)->GetData()->GetTourRecordByIdx(0)->GetValueCount(), 4);
    const int offsets[] = {1000, 2000, 3000, 4500};
    const int values[] = {10, 20, 30, 30};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.GetSample(i)->nOffset, offsets[i]) << i;
        EXPECT_EQ(s.GetSample(i)->value, values[i]) << i;
    }
    // The finished tour's series was let go: the statistics now come from
    // the file, also for a board made anew over the saved files.
    EXPECT_EQ(Meter(0)->GetLiveSeries(t.uuid), nullptr);
    EXPECT_EQ(Proportion(0), (std::vector<int>{50, 50}));
    // Saved before the release, so that the new unit finds the tour on disk.
    m_unit->ForceSave();
    m_unit->Release();
    m_unit = new CVehicleVIUnit(&m_vtb, m_board);
    EXPECT_EQ(Proportion(0), (std::vector<int>{50, 50}));
    // A second tour: each tour has its own file; a range over the second
    // tour alone sees its values only.
    SysTestClockAdvance(60000);
    const tagTourSample_t t2 = Tour(3);
    RecordTour(t2, {40, 45});
    // No time has passed since 45 was set, yet ending the tour counts it again: the tour holds 40,
    // 45, 45 and both tours together hold seven values.
    Meter(0)->EndTour();
    m_unit->ForceSave();
    EXPECT_EQ(Proportion(0, t2.nBeginTime, INT_MAX), (std::vector<int>{0, 100}));
    EXPECT_EQ(Proportion(0), (std::vector<int>{29, 71}));  // 2 of 7 and 5 of 7
    const int day = 2;
    tagMonitorValueSamples_t out{};
    ASSERT_EQ(m_unit->GetMeterContinuousStatByIdx(0, 0, INT_MAX, &day, &out), 0);
    ASSERT_EQ(out.nCount, 1);
    // The seven values sum to 220, and whole-number division by 7 gives 31.
    EXPECT_EQ(static_cast<int32_t*>(out.pValues)[0], (10 + 20 + 30 + 30 + 40 + 45 + 45) / 7) << "the speed's average";
    FreeMonitorValueSamples(&out);
    // The reset deletes the tours' series files with their records.
    ASSERT_EQ(m_unit->ResetStat(), 0);
    EXPECT_FALSE(Exists(SeriesPath(t)));
    EXPECT_FALSE(Exists(SeriesPath(t2)));
    // Without any history the query still succeeds and gives zeros, so a caller cannot tell a
    // reset from an error by the ratios.
    EXPECT_EQ(Proportion(0), (std::vector<int>{0, 0}));
}

// A meter that is not on the board gives -1, while an unusable argument, such as no ranges or a
// null span, gives -4.
TEST_F(VIUnitSeries, MetersOffTheBoardAndBadArguments)
{
    const tagMonitorPartitionParam_t parts[] = {Range(0, 25)};
    int ratios[1] = {};
    EXPECT_EQ(m_unit->GetMeterProportionStatByIdx(3, 0, INT_MAX, 1, parts, ratios), -1) << "3 meters";
    _taguuid_t nobody{};
    nobody.Data1 = 0xDEAD;
    EXPECT_EQ(m_unit->GetMeterProportionStatById(nobody, 0, INT_MAX, 1, parts, ratios), -1);
    EXPECT_EQ(m_unit->GetMeterProportionStatByIdx(0, 0, INT_MAX, 0, parts, ratios), -4);
    const int span = 2;
    tagMonitorValueSamples_t out;
    // Filled with junk, so the zero count and null pointer below prove that the failing call
    // cleared the result itself.
    std::memset(&out, 0x5A, sizeof(out));
    EXPECT_EQ(m_unit->GetMeterContinuousStatByIdx(7, 0, INT_MAX, &span, &out), -1);
    EXPECT_EQ(out.nCount, 0);
    EXPECT_EQ(out.pBegins, nullptr);
    EXPECT_EQ(m_unit->GetMeterContinuousStatByIdx(0, 0, INT_MAX, nullptr, &out), -4);
    // By uuid, the same as by index; an empty history answers 0 with nothing.
    _taguuid_t id{};
    m_unit->GetMeterIdByIdx(0, &id);
    EXPECT_EQ(m_unit->GetMeterContinuousStatById(id, 0, INT_MAX, &span, &out), 0);
    EXPECT_EQ(out.nCount, 0);
    ratios[0] = -1;
    EXPECT_EQ(m_unit->GetMeterProportionStatById(id, 0, INT_MAX, 1, parts, ratios), 0);
    EXPECT_EQ(ratios[0], 0);
}

TEST_F(VIUnitSeries, AnItemWithoutStatisticsGivesItsFinalValuePerTour)
{
    CVehicleVIUnitMeterInfo* distance = Meter(1);
    ASSERT_EQ(distance->GetItemId(), 4110);
    for (uint8_t k = 1; k <= 3; ++k) {
        const tagTourSample_t t = Tour(k);
        distance->BeginTour(&t);
        // Each tour passes through a smaller value first: 10 then 100, 20 then 200, 30 then 300.
        // If those counted too, the first range would hold four of six values, not one of three.
        for (int v : {k * 10, k * 100}) {
            SysTestClockAdvance(6000);
            tagMonitorValue_t mv{};
            mv.iValue = v;
            distance->SetValue(&mv);
        }
        distance->EndTour();
        distance->WriteFile();
        SysTestClockAdvance(60000);
    }
    const tagMonitorPartitionParam_t parts[] = {Range(0, 150), Range(150, 1000)};
    int ratios[2] = {};
    ASSERT_EQ(m_unit->GetMeterProportionStatByIdx(1, 0, INT_MAX, 2, parts, ratios), 0);
    EXPECT_EQ(ratios[0], 33) << "tour 1's final 100 of the three tours' 100, 200, 300";
    EXPECT_EQ(ratios[1], 67);
}
