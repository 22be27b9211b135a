// The vehicle tour over a real tour sample: item lookup by tour kind,
// minimum and maximum, proportions, condensed series and the track.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/link/CVehicleToolBox.h"
#include "core/link/VSDAAnswer.h"
#include "core/samples/CTourSample.h"
#include "core/samples/CVehicleFuelTour.h"
#include "core/samples/SeriesStat.h"
#include "tests/core/samples/SampleStoreTestKit.h"
#include "tests/core/samples/VSSampleKit.h"

using namespace Obd2Core;

namespace {

// A tour kind of the test: item 3 the position point, 7 the position speed,
// 256 the first phone angle, 1013 the vehicle speed (PID 0x0D), 4104 the
// derived idle fuel; nothing else.
class CTestTour final : public CVehicleTour {
public:
    using CVehicleTour::CVehicleTour;
    // The four Is...Item answers claim disjoint ids, so an item belongs to one class at most here:
    // 256 is claimed by this method, 3 and 7 by IsPSItem, 1013 by IsVSItem and 4104 by
    // IsApplyItem. An id such as 9999 gets 0 from all four.
    int IsESItem(int item) override { return item == 256 ? 1 : 0; }
    // The comma operator evaluates left to right, so both outputs are written before the trailing
    // 0 becomes the return value. The item itself is ignored, since this class claims a single id.
    int GetESItemSource(int, int* type, int* sub) override { return *type = 1, *sub = 0, 0; }
    int IsPSItem(int item) override { return item == 3 || item == 7 ? 1 : 0; }
    // The item number doubles as the source type: item 3 yields type 3 and item 7 yields type 7.
    int GetPSItemSource(int item, int* type, int* sub) override { return *type = item, *sub = 0, 0; }
    int IsVSItem(int item) override { return item == 1013 ? 1 : 0; }
    int GetVSItemSource(int, int* pid, int* sub) override { return *pid = 0x0D, *sub = 0, 0; }
    int IsApplyItem(int item) override { return item == 4104 ? 1 : 0; }
    int GetApplyItemSource(int item, int* type, int* sub) override
    {
        // Any other item is refused before the outputs are touched.
        if (item != 4104) return -4;
        *type = APPLY_TYPE_IDLE_FUEL;
        *sub = 0;
        return 0;
    }

private:
    // The destructor is private, so a test cannot delete a tour or put one on the stack; it has to
    // call Release().
    ~CTestTour() override = default;
};

// Builds an integer range with both bounds present and the upper one marked open. Neighbours can
// therefore share a bound: with Range(0, 50) and Range(50, 200), the value 50 is not claimed by
// both.
tagMonitorPartitionParam_t Range(int lo, int hi)
{
    tagMonitorPartitionParam_t p;
    // Clearing first leaves each field that is not set below at 0 instead of stack garbage.
    std::memset(&p, 0, sizeof(p));
    p.uHasLower = p.uHasUpper = 1;
    p.stLower.iKind = p.stUpper.iKind = MONITOR_VALUE_INT;
    p.stLower.iValue = lo;
    p.stUpper.iValue = hi;
    p.uUpperOpen = 1;
    return p;
}

// Each test gets its own temporary folder, an installed test clock and an empty sample on which
// the fixture holds one reference. Tours made by Make() add a reference of their own, so a test
// releases its tour before TearDown gives up the sample.
class VehicleTour : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/kv_vtour_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = std::string(tmpl) + "/";
        // The second argument is, in seconds, the same moment as the 1700000000000 milliseconds
        // that the tests stamp on their first sample.
        SysTestClockInstall(1000, 1700000000);
        m_sample = new CTourSample(&m_box, 0);
        m_sample->InitNewDevice((m_root + "sample/").c_str());
    }
    void TearDown() override
    {
        m_sample->Release();
        SysTestClockRemove();
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(m_root, ec);
    }
    // The caller owns the returned tour and ends it with Release(). Without a template argument
    // the test's own tour kind is made.
    template <class T = CTestTour>
    T* Make()
    {
        return new T(&m_box, m_sample);
    }

    std::string m_root;
    CVehicleToolBox m_box;
    CTourSample* m_sample = nullptr;
};

TEST_F(VehicleTour, MinMaxOfPointsIsTheBoundingBox)
{
    // No single point holds both minima or both maxima: x ranges over 5 to 10 and y over 20 to 30,
    // so the expected corners (5, 20) and (10, 30) are not points of the track. Picking whole
    // points as minimum and maximum would fail here.
    const int pts[3][2] = {{10, 20}, {5, 30}, {7, 25}};
    for (int i = 0; i < 3; ++i) {
        m_sample->AddPSSample(samplekit::GPS(1700000000000ull + 1000ull * i, pts[i][0], pts[i][1]));
    }
    CTestTour* tour = Make();
    tagMonitorValue_t min, max;
    ASSERT_EQ(tour->GetItemMinMax(3, &min, &max), 0);
    EXPECT_EQ(min.iKind, MONITOR_VALUE_POINT);
    EXPECT_EQ(min.ptValue.x, 5);
    EXPECT_EQ(min.ptValue.y, 20);
    EXPECT_EQ(max.ptValue.x, 10);
    EXPECT_EQ(max.ptValue.y, 30);
    // The tour holds a reference on its sample until its last release.
    EXPECT_EQ(m_sample->GetRefCount(), 2);
    tour->Release();
    EXPECT_EQ(m_sample->GetRefCount(), 1);
}

TEST_F(VehicleTour, MinMaxOfAnItemTheTourDoesNotCarry)
{
    m_sample->AddPSSample(samplekit::GPS(1700000000000ull, 1, 2));
    CTestTour* tour = Make();
    tagMonitorValue_t min, max;
    // Both outputs get the same byte pattern, so one copy in before serves to show that a refused
    // call left either of them alone.
    std::memset(&min, 0x5A, sizeof(min));
    std::memset(&max, 0x5A, sizeof(max));
    const tagMonitorValue_t before = min;
    EXPECT_EQ(tour->GetItemMinMax(256, &min, &max), -20); // no phone sensors
    EXPECT_EQ(tour->GetItemMinMax(1013, &min, &max), -20); // no vehicle rows
    EXPECT_EQ(std::memcmp(&min, &before, sizeof(min)), 0);
    EXPECT_EQ(std::memcmp(&max, &before, sizeof(max)), 0);
    // An item no class claims is looked up as derived and has no row: -4.
    EXPECT_EQ(tour->GetItemMinMax(9999, &min, &max), -4);
    // Starting from 1 shows that the 0 is really written, although the call itself returns an
    // error.
    int supported = 1;
    EXPECT_EQ(tour->IsSupportItem(9999, &supported), -4);
    EXPECT_EQ(supported, 0);
    tour->IsSupportItem(3, &supported);
    EXPECT_EQ(supported, 1);
    tour->Release();
}

TEST_F(VehicleTour, MinMaxOfIntegersAndReals)
{
    // The extremes, 12 and 88, sit in the middle, so taking the first and last rows would give the
    // wrong answer.
    const int speeds[] = {40, 12, 88, 30};
    for (int i = 0; i < 4; ++i) {
        tagVSSample_t s = vskit::Sample(1700000000000ull + 1000ull * i, 1);
        s.stValues.ucPid0D = static_cast<uint8_t>(speeds[i]);
        m_sample->AddVSSample(s);
    }
    CTestTour* tour = Make();
    tagMonitorValue_t min, max;
    ASSERT_EQ(tour->GetItemMinMax(1013, &min, &max), 0);
    EXPECT_EQ(min.iValue, 12);
    EXPECT_EQ(max.iValue, 88);
    tour->Release();
}

// Speeds of 30, 40, 50 and 60 km/h with one read the car did not answer
// first, between them or last: the tour carries the speed, and its minimum
// and maximum are the car's, wherever the gap lies.
TEST_F(VehicleTour, AnUnansweredSpeedAnywhereLeavesTheItemAndItsMinMax)
{
    for (int gap : {0, 2, 4}) {
        SCOPED_TRACE(gap);
        // Each round swaps the fixture's sample for a new one in its own folder, so rows of the
        // previous gap do not count. TearDown releases the last one.
        m_sample->Release();
        m_sample = new CTourSample(&m_box, 0);
        m_sample->InitNewDevice((m_root + "gap" + std::to_string(gap) + "/").c_str());
        const int speeds[] = {30, 40, 50, 60};
        // next advances on answered reads alone, so all four speeds are used in each round: gap 2
        // gives 30, 40, no answer, 50, 60.
        for (int i = 0, next = 0; i < 5; ++i) {
            tagVSSample_t s = vskit::Sample(1700000000000ull + 1000ull * i, 1);
            if (i == gap) {
                // The value byte is 0 and just the mark tells that the car did not answer. If the
                // mark were ignored, the minimum would be 0 and not 30.
                s.stValues.ucPid0D = 0;
                VSDASetNoAnswer(s.stValues, 0x0D);
            } else {
                s.stValues.ucPid0D = static_cast<uint8_t>(speeds[next++]);
            }
            m_sample->AddVSSample(s);
        }
        CTestTour* tour = Make();
        int supported = 0;
        ASSERT_EQ(tour->IsSupportItem(1013, &supported), 0);
        EXPECT_EQ(supported, 1);
        tagMonitorValue_t min, max;
        std::memset(&min, 0x5A, sizeof(min));
        std::memset(&max, 0x5A, sizeof(max));
        ASSERT_EQ(tour->GetItemMinMax(1013, &min, &max), 0);
        EXPECT_EQ(min.iKind, MONITOR_VALUE_INT);
        EXPECT_EQ(min.iValue, 30);
        EXPECT_EQ(max.iKind, MONITOR_VALUE_INT);
        EXPECT_EQ(max.iValue, 60);
        tour->Release();
    }
}

// A PID the car lists but never answered in the whole tour: no sample holds
// a speed, so the tour carries none and has no minimum to give.
TEST_F(VehicleTour, ASpeedNeverAnsweredIsNotCarried)
{
    for (int i = 0; i < 3; ++i) {
        tagVSSample_t s = vskit::Sample(1700000000000ull + 1000ull * i, 1);
        s.stValues.ucPid0D = 0;
        VSDASetNoAnswer(s.stValues, 0x0D);
        m_sample->AddVSSample(s);
    }
    CTestTour* tour = Make();
    // The item is known to the tour kind but has no data, so the query succeeds and writes 0 over
    // the 1. An id that no class claims returns -4 instead.
    int supported = 1;
    ASSERT_EQ(tour->IsSupportItem(1013, &supported), 0);
    EXPECT_EQ(supported, 0);
    tagMonitorValue_t min, max;
    EXPECT_EQ(tour->GetItemMinMax(1013, &min, &max), -20);
    tour->Release();
}

TEST_F(VehicleTour, ProportionsCheckTheirArgumentsAndCountTheWholeTour)
{
    CTestTour* tour = Make();
    tagMonitorPartitionParam_t parts[2] = {Range(0, 50), Range(50, 200)};
    // The 7s make the zeros expected after the empty tour a proof that the ratios were written.
    int ratios[2] = {7, 7};
    EXPECT_EQ(tour->GetProportionStat(1013, 0, parts, ratios), -4);
    EXPECT_EQ(tour->GetProportionStat(1013, 2, nullptr, ratios), -4);
    EXPECT_EQ(tour->GetProportionStat(1013, 2, parts, nullptr), -4);
    // No samples: 0 with all ratios 0.
    EXPECT_EQ(tour->GetProportionStat(1013, 2, parts, ratios), 0);
    EXPECT_EQ(ratios[0], 0);
    EXPECT_EQ(ratios[1], 0);
    for (int i = 0; i < 4; ++i) {
        tagVSSample_t s = vskit::Sample(1700000000000ull + 1000ull * i, 1);
        // The speeds are 20, 61, 62 and 63: one of four lies below 50 and three lie in 50 to 200,
        // hence 25 and 75 percent. The tour was made before these rows were added, so it reads the
        // sample at the time of the call.
        s.stValues.ucPid0D = static_cast<uint8_t>(i == 0 ? 20 : 60 + i);
        m_sample->AddVSSample(s);
    }
    EXPECT_EQ(tour->GetProportionStat(1013, 2, parts, ratios), 0);
    EXPECT_EQ(ratios[0], 25);
    EXPECT_EQ(ratios[1], 75);
    tagMonitorValueSamples_t series;
    // The whole tour condenses to one value here. Its begin time is in seconds while the rows
    // carry milliseconds, and the caller frees the series.
    ASSERT_EQ(tour->GetContinuousStat(1013, 0, kSeriesWholeEnd, 6, &series), 0);
    EXPECT_EQ(series.nCount, 1);
    EXPECT_EQ(series.nBeginTime, 1700000000);
    FreeMonitorValueSamples(&series);
    tour->Release();
}

TEST_F(VehicleTour, FuelTourReadsTheDerivedFigures)
{
    for (int i = 0; i < 3; ++i) {
        tagApplySample_t a;
        std::memset(&a, 0, sizeof(a));
        a.u64Time = 1700000000000ull + 5000ull * i;
        a.ucSupport[0] = 0xFF;
        a.ucSupport[1] = 0xFF;
        a.ucSupport[2] = 0xE0;
        // The rows hold 0.5, 1.0 and 1.5, so the minimum is the first row and the maximum the
        // last.
        a.fIdleFuel = 0.5f * (i + 1);
        a.fDriveFuel = 0.01f;
        m_sample->AddApplySample(a, 1);
    }
    CVehicleFuelTour* tour = Make<CVehicleFuelTour>();
    // The 7 shows that the sub type is written and not merely left at 0.
    int type = 0, sub = 7;
    ASSERT_EQ(tour->GetApplyItemSource(4, &type, &sub), 0);
    EXPECT_EQ(type, APPLY_TYPE_IDLE_FUEL);
    EXPECT_EQ(sub, 0);
    EXPECT_EQ(tour->IsApplyItem(CVehicleFuelTour::FuelItemAt(8)), 1);
    EXPECT_EQ(tour->IsApplyItem(10), 0);
    EXPECT_EQ(tour->GetApplyItemSource(10, &type, &sub), -4);
    tagMonitorValue_t min, max;
    ASSERT_EQ(tour->GetItemMinMax(4, &min, &max), 0);
    EXPECT_EQ(min.iKind, MONITOR_VALUE_REAL);
    EXPECT_NEAR(min.dValue, 0.5, 0.01);
    EXPECT_NEAR(max.dValue, 1.5, 0.01);
    EXPECT_EQ(tour->GetItemMinMax(10, &min, &max), -4);
    tour->Release();
}

TEST_F(VehicleTour, TrackPoints)
{
    CTestTour* tour = Make();
    int count = -1;
    tagPoint_t* points = nullptr;
    ASSERT_EQ(tour->GetTrackShapePoints(&count, &points), 0);
    EXPECT_EQ(count, 0);
    // The caller owns the array, also for an empty track, and has to free it before the next call
    // overwrites the pointer.
    delete[] points;
    for (int i = 0; i < 5; ++i) {
        m_sample->AddPSSample(samplekit::GPS(1700000000000ull + 2000ull * i, 100 + i, 200 - i));
    }
    ASSERT_EQ(tour->GetTrackShapePoints(&count, &points), 0);
    ASSERT_EQ(count, 5);
    // The last fix has i = 4, so it lies at x = 100 + 4 and y = 200 - 4.
    EXPECT_EQ(points[4].x, 104);
    EXPECT_EQ(points[4].y, 196);
    delete[] points;
    tour->Release();
}

TEST_F(VehicleTour, TrackSectionsAndPointsByValueRange)
{
    // Speed 10 for 20 s, then 80 for 20 s; a fix every second.
    for (int i = 0; i < 40; ++i) {
        m_sample->AddPSSample(samplekit::GPS(1700000000000ull + 1000ull * i, 1000 + i, 2000, 10, 50, 90,
                                             i < 20 ? 10 : 80));
    }
    CTestTour* tour = Make();
    tagMonitorPartitionParam_t parts[2] = {Range(0, 50), Range(50, 200)};
    int count = 0;
    tagGeoWeightSection_t* sections = nullptr;
    ASSERT_EQ(tour->GetTrackWeightSections(7, 2, parts, &count, &sections), 0);
    // The runs in no range before the first and after the last fix keep
    // their boundary fix; between them the two ranges.
    ASSERT_EQ(count, 4);
    EXPECT_EQ(sections[1].weightIdx, 0);
    EXPECT_EQ(sections[1].startIdx, 0);
    EXPECT_EQ(sections[2].weightIdx, 1);
    // Fix 20 is the first at speed 80. Index 19 is accepted too, so a run may begin on the last
    // fix of the run before it.
    EXPECT_GE(sections[2].startIdx, 19);
    EXPECT_EQ(sections[3].weightIdx, -1);
    delete[] sections;
    tagGeoImportantPoi_t* pois = nullptr;
    ASSERT_EQ(tour->GetTrackWeightImportPois(7, 2, parts, &count, &pois), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(pois[1].stValue.iValue, 80);
    // x grows by 1 with each fix from 1000, so it gives the index of the fix at which the second
    // range was entered.
    EXPECT_GE(pois[1].stPos.x, 1000 + 19);
    delete[] pois;
    tour->Release();
}

TEST_F(VehicleTour, SectionsOfALongTrackClampTheirIndexes)
{
    // 70,000 fixes: the second section starts past what 16 bits address.
    constexpr int kFixes = 70000;
    for (int i = 0; i < kFixes; ++i) {
        m_sample->AddPSSample(samplekit::GPS(1700000000000ull + 1000ull * i, 1000 + i % 500, 2000, 10, 50, 90,
                                             i < 66000 ? 10 : 80));
    }
    CTestTour* tour = Make();
    tagMonitorPartitionParam_t parts[2] = {Range(0, 50), Range(50, 200)};
    int count = 0;
    tagGeoWeightSection_t* sections = nullptr;
    ASSERT_EQ(tour->GetTrackWeightSections(7, 2, parts, &count, &sections), 0);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(sections[1].startIdx, 0);
    // The run holds about 66,000 fixes, more than the field's largest value of 65,535, so the
    // count stops there.
    EXPECT_EQ(sections[1].cnt, 0xFFFF);
    EXPECT_EQ(sections[2].weightIdx, 1);
    EXPECT_EQ(sections[2].startIdx, 0xFFFF); // not 66,000 - 65,536
    // The start already sits at the largest index, so the roughly 4,000 fixes behind it are not
    // counted.
    EXPECT_EQ(sections[2].cnt, 0);
    delete[] sections;
    tour->Release();
}

} // namespace
