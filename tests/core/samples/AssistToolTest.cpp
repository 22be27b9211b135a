// The statistic tools: the pair rule, acceleration, urgent acceleration and
// deceleration with their quiet times, warm-up, idle, drive and continuous
// times, distance, the position tools and the fuel tool's stretches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/foundation/CommonTools.h"
#include "core/samples/CPSAssistToolAccSpeed.h"
#include "core/samples/CPSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolAccSpeed.h"
#include "core/samples/CVSAssistToolContinueDriveTime.h"
#include "core/samples/CVSAssistToolContinueIdleTime.h"
#include "core/samples/CVSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolDriveTime.h"
#include "core/link/CVehicleToolBox.h"
#include "core/link/VSDAAnswer.h"
#include "core/samples/CVSAssistToolFuel.h"
#include "core/samples/CVSAssistToolHeartCarTime.h"
#include "core/samples/CVSAssistToolIdleTime.h"
#include "core/samples/CVSAssistToolUrgentAccCnt.h"
#include "core/samples/CVSAssistToolUrgentDecCnt.h"
#include "systemlib/system/systemapi.h"

using namespace Obd2Core;

namespace {

struct Bitmap {
    explicit Bitmap(std::initializer_list<int> pids)
    {
        for (int p : pids) SetPidSupportBit(bits, p);
    }
    uint8_t bits[33] = {};
};

const Bitmap kSpeed({0x0D});

tagVSSample_t Sample(int speed, int rpm = 0)
{
    tagVSSample_t s;
    std::memset(&s, 0, sizeof(s));
    s.stValues.ucPid0D = static_cast<uint8_t>(speed);
    s.stValues.usPid0C = static_cast<uint16_t>(rpm);
    return s;
}

// Feeds (time ms, speed) with sample times.
void Feed(IVSAssistToolProtocol& tool, std::initializer_list<std::pair<int64_t, int>> samples)
{
    for (const auto& [t, v] : samples) {
        tagVSSample_t s = Sample(v);
        ASSERT_EQ(tool.AddSample(&s, kSpeed.bits, 1, static_cast<uint64_t>(t)), 0);
    }
}

// Installs the test clock for one test.
class Clocked : public ::testing::Test {
protected:
    void SetUp() override { SysTestClockInstall(50000, 1700000000); }
    void TearDown() override { SysTestClockRemove(); }
};

} // namespace

TEST(AssistAcc, SpeedSteps0To36To72GiveTenAndOneUrgentCount)
{
    CVSAssistToolAccSpeed acc;
    CVSAssistToolUrgentAccCnt urgent;
    IVSAssistToolProtocol* tools[] = {&acc, &urgent};
    const std::pair<int64_t, int> steps[] = {{0, 0}, {1000, 36}, {2000, 72}};
    const int counts[] = {0, 1, 1};
    for (auto* t : tools) t->Begin(kSpeed.bits);
    for (size_t i = 0; i < 3; ++i) {
        for (auto* t : tools) Feed(*t, {steps[i]});
        if (i > 0) {
            EXPECT_NEAR(acc.m_fAccSpeed, 10.00f, 0.005f) << i;
        }
        EXPECT_EQ(urgent.m_nCount, counts[i]) << i;
    }
    // The event lasts until a sample 30,000 ms after 0 ms; that one only
    // clears it, the next steep pair counts again.
    Feed(urgent, {{29999, 0}});
    EXPECT_EQ(urgent.m_nCount, 1) << "still inside the event: not even worked out";
    Feed(urgent, {{30000, 72}});
    EXPECT_EQ(urgent.m_nCount, 1) << "30,000 ms after the event began: cleared, not tested";
    Feed(urgent, {{31000, 108}});
    EXPECT_EQ(urgent.m_nCount, 2);
}

TEST(AssistAcc, UrgentDecelerationAndItsQuietTime)
{
    CVSAssistToolAccSpeed acc;
    CVSAssistToolUrgentDecCnt dec;
    acc.Begin(kSpeed.bits);
    dec.Begin(kSpeed.bits);
    Feed(acc, {{0, 72}, {1000, 54}});
    EXPECT_NEAR(acc.m_fAccSpeed, -5.0f, 0.001f);
    Feed(dec, {{0, 72}, {1000, 54}});
    EXPECT_EQ(dec.m_nCount, 1);
    Feed(dec, {{6000, 36}});
    EXPECT_EQ(dec.m_nCount, 1) << "a drop 5,000 ms later is inside the quiet time";
    Feed(dec, {{10000, 18}});
    EXPECT_EQ(dec.m_nCount, 1) << "10,000 ms after the event began: it only clears";
    Feed(dec, {{11000, 0}});
    EXPECT_EQ(dec.m_nCount, 2);
}

TEST(AssistAcc, ThresholdsThemselvesAreNotCounted)
{
    CVSAssistToolUrgentAccCnt up;
    CVSAssistToolUrgentDecCnt down;
    const struct {
        float a;
        int acc;
        int dec;
    } cases[] = {
        {1.4f, 0, 0},
        {std::nextafter(1.4f, 2.0f), 1, 0},
        {-3.5f, 0, 0},
        {std::nextafter(-3.5f, -4.0f), 0, 1},
        {0.0f, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(up.IsUrgent(c.a), c.acc) << c.a;
        EXPECT_EQ(down.IsUrgent(c.a), c.dec) << c.a;
    }
    // From speeds: 241 -> 0 km/h in 19,127 ms narrows to exactly -3.5.
    CVSAssistToolAccSpeed acc;
    acc.Begin(kSpeed.bits);
    down.Begin(kSpeed.bits);
    Feed(acc, {{0, 241}, {19127, 0}});
    Feed(down, {{0, 241}, {19127, 0}});
    EXPECT_EQ(acc.m_fAccSpeed, -3.5f);
    EXPECT_EQ(down.m_nCount, 0);
    // 5 km/h in 992 ms is just above 1.4.
    up.Begin(kSpeed.bits);
    Feed(up, {{0, 0}, {992, 5}});
    EXPECT_EQ(up.m_nCount, 1);
}

TEST(AssistPair, EqualTimesChangeNothingAndTheSpeedPidGatesTheSpeedTools)
{
    CVSAssistToolAccSpeed acc;
    CVSAssistToolUrgentAccCnt urgent;
    CVSAssistToolDriveDistance dist;
    CVSAssistToolDriveTime drive;
    IVSAssistToolProtocol* tools[] = {&acc, &urgent, &dist, &drive};
    for (auto* t : tools) {
        t->Begin(kSpeed.bits);
        Feed(*t, {{0, 0}, {1000, 36}, {1000, 72}});
    }
    EXPECT_NEAR(acc.m_fAccSpeed, 10.0f, 0.005f) << "the equal-time pair left it";
    EXPECT_EQ(urgent.m_nCount, 1);
    EXPECT_EQ(dist.m_nDistance, 500);
    EXPECT_EQ(drive.m_i64DriveTime, 1000);
    // Without PID 0x0D the sample is not accepted and the pair stays.
    const Bitmap rpm({0x0C});
    tagVSSample_t s = Sample(0);
    for (auto* t : tools) EXPECT_EQ(t->AddSample(&s, rpm.bits, 1, 5000), 10);
    for (auto* t : tools) EXPECT_EQ(t->AddSample(nullptr, kSpeed.bits, 1, 5000), -4);
    Feed(drive, {{2000, 72}});
    EXPECT_EQ(drive.m_i64DriveTime, 2000) << "paired with the 72 km/h sample at 1,000";
}

TEST(AssistTimes, DriveTimeAndDistanceOfAShortDrive)
{
    CVSAssistToolDriveTime drive;
    CVSAssistToolDriveDistance dist;
    for (IVSAssistToolProtocol* t : std::initializer_list<IVSAssistToolProtocol*>{&drive, &dist}) {
        t->Begin(kSpeed.bits);
        Feed(*t, {{0, 0}, {1000, 0}, {3000, 0}, {4000, 36}, {5000, 36}, {6000, 36}, {7000, 0}});
    }
    EXPECT_EQ(drive.m_i64DriveTime, 4000) << "pairs with movement at either end";
    // Two 0 <-> 36 km/h ramps of 5 m and two seconds at 10 m/s.
    EXPECT_EQ(dist.m_nDistance, 3000);
    // A sample time that goes back adds nothing.
    Feed(drive, {{6500, 36}});
    EXPECT_EQ(drive.m_i64DriveTime, 4000);
    drive.Begin(kSpeed.bits);
    EXPECT_EQ(drive.m_i64DriveTime, 0);
}

TEST(AssistTimes, WarmUpWithSampleTimes)
{
    CVSAssistToolHeartCarTime warm;
    warm.Begin(kSpeed.bits);
    Feed(warm, {{0, 0}, {5000, 0}, {9000, 0}, {12000, 20}, {13000, 0}, {20000, 0}});
    EXPECT_EQ(warm.m_i64HeartTime, 9000) << "the stretch to the first moving sample and all after it are not added";
    warm.Begin(kSpeed.bits);
    Feed(warm, {{0, 10}, {5000, 0}, {9000, 0}});
    EXPECT_EQ(warm.m_i64HeartTime, 0) << "moving from the first sample: no warm-up";
}

TEST_F(Clocked, WarmUpWithTicksCountsFromBegin)
{
    CVSAssistToolHeartCarTime warm;
    warm.Begin(kSpeed.bits);
    tagVSSample_t stand = Sample(0);
    tagVSSample_t move = Sample(30);
    for (uint32_t step : {3000u, 5000u, 4000u}) {
        SysTestClockAdvance(step);
        warm.AddSample(&stand, kSpeed.bits, 0, 0);
    }
    SysTestClockAdvance(3000);
    warm.AddSample(&move, kSpeed.bits, 0, 0);
    EXPECT_EQ(warm.m_i64HeartTime, 12000);
}

TEST_F(Clocked, TickTimesSurviveTheTickWrap)
{
    SysTestClockSetTick(0xFFFFFF00u);
    CVSAssistToolDriveTime drive;
    drive.Begin(kSpeed.bits);
    tagVSSample_t s = Sample(50);
    drive.AddSample(&s, kSpeed.bits, 0, 0);
    SysTestClockAdvance(0x200);
    drive.AddSample(&s, kSpeed.bits, 0, 0);
    EXPECT_EQ(drive.m_i64DriveTime, 0x200);
}

TEST(AssistTimes, IdleTimeCountsOnlyBetweenConsecutiveIdleSamples)
{
    CVSAssistToolIdleTime idle;
    idle.Begin(nullptr);
    const struct {
        int64_t t;
        int speed;
        int rpm;
    } samples[] = {{0, 0, 800}, {2000, 0, 800}, {3000, 20, 1500}, {4000, 0, 800}, {5000, 0, 800}, {9000, 0, 0}, {9500, 0, 700}};
    const Bitmap none({});
    for (const auto& s : samples) {
        tagVSSample_t v = Sample(s.speed, s.rpm);
        EXPECT_EQ(idle.AddSample(&v, none.bits, 1, static_cast<uint64_t>(s.t)), 0) << "every sample is taken";
    }
    EXPECT_EQ(idle.m_i64IdleTime, 3000) << "the engine stopped at 9,000: no idling to 9,500";
}

// Standing at 800 rpm, then a read whose engine speed the car did not
// answer (the table holds 0 rpm), then 800 rpm again: the gap is no engine
// stop, the car idled all 2,000 ms.
TEST(AssistTimes, AnUnansweredEngineSpeedNeitherAddsNorBreaksIdling)
{
    CVSAssistToolIdleTime idle;
    idle.Begin(nullptr);
    const Bitmap none({});
    for (int64_t t : {0, 1000, 2000}) {
        tagVSSample_t v = Sample(0, 800);
        if (t == 1000) {
            v.stValues.usPid0C = 0;
            VSDASetNoAnswer(v.stValues, 0x0C);
            EXPECT_EQ(idle.AddSample(&v, none.bits, 1, static_cast<uint64_t>(t)), 10) << "the gap is taken";
        } else {
            EXPECT_EQ(idle.AddSample(&v, none.bits, 1, static_cast<uint64_t>(t)), 0);
        }
    }
    EXPECT_EQ(idle.m_i64IdleTime, 2000);
}

TEST(AssistTimes, ContinuousDriveAndIdleTimes)
{
    CVSAssistToolContinueDriveTime drive;
    CVSAssistToolContinueIdleTime idle;
    drive.Begin(nullptr);
    idle.Begin(nullptr);
    // (time, speed, continuous drive, continuous idle) after each sample.
    const struct {
        int64_t t;
        int speed;
        int64_t drive;
        int64_t idle;
    } rows[] = {
        {0, 0, 0, 0},        {1000, 0, 0, 1000},    {3000, 0, 0, 3000}, {4000, 30, 0, 0},
        {6000, 40, 2000, 0}, {9000, 40, 5000, 0},   {10000, 0, 0, 0},   {12000, 0, 0, 2000},
    };
    for (const auto& r : rows) {
        tagVSSample_t s = Sample(r.speed);
        drive.AddSample(&s, kSpeed.bits, 1, static_cast<uint64_t>(r.t));
        idle.AddSample(&s, kSpeed.bits, 1, static_cast<uint64_t>(r.t));
        EXPECT_EQ(drive.m_i64ContinueTime, r.drive) << r.t;
        EXPECT_EQ(idle.m_i64ContinueTime, r.idle) << r.t;
    }
}

TEST_F(Clocked, ContinuousIdleWithTicksStartsAtBegin)
{
    CVSAssistToolContinueIdleTime idle;
    idle.Begin(nullptr);
    SysTestClockAdvance(4000);
    tagVSSample_t s = Sample(0);
    idle.AddSample(&s, kSpeed.bits, 0, 0);
    EXPECT_EQ(idle.m_i64ContinueTime, 4000);
    SysTestClockAdvance(1000);
    idle.AddSample(&s, kSpeed.bits, 0, 0);
    EXPECT_EQ(idle.m_i64ContinueTime, 5000);
}

TEST(AssistPosition, NetworkFixesNeitherFillNorMoveThePair)
{
    CPSAssistToolDriveDistance dist;
    CPSAssistToolAccSpeed acc;
    dist.Begin();
    acc.Begin();
    const struct {
        uint64_t t;
        int kind;
        int speed;
        tagPoint_t pos;
    } fixes[] = {
        {500, 1, 99, {900000, 900000}},  // before any satellite fix: ignored
        {1000, 2, 0, {0, 0}},
        {1500, 1, 80, {500000, 500000}}, // between: ignored
        {2000, 2, 36, {0, 1000}},
        {3000, 2, 36, {0, 2000}},
    };
    for (const auto& f : fixes) {
        tagPSSample_t s;
        std::memset(&s, 0, sizeof(s));
        s.u64Time = f.t;
        s.iFixKind = f.kind;
        s.iSpeed = f.speed;
        s.ptPos = f.pos;
        const int r1 = dist.AddSample(&s, 1);
        acc.AddSample(&s, 1);
        EXPECT_EQ(r1, f.kind == 2 ? 0 : 10);
    }
    const tagPoint_t a{0, 0}, b{0, 1000}, c{0, 2000};
    const int32_t expect = static_cast<int32_t>(CalcPointDistance(a, b) * 100.0) +
                           static_cast<int32_t>(CalcPointDistance(b, c) * 100.0);
    EXPECT_EQ(dist.m_nDistance, expect);
    EXPECT_GT(dist.m_nDistance, 2 * 11000) << "about 1.11 km per 0.01 degree";
    EXPECT_FLOAT_EQ(acc.m_fAccSpeed, 0.0f) << "the latest pair: 36 -> 36";
}

TEST(AssistPosition, DistanceTotalsStopAtTheirTopInsteadOfWrapping)
{
    // Fixes that jump half the globe and back, as a receiver that loses its
    // fix may give: each jump is about 2e9 cm, two of them pass what 32 bits hold.
    CPSAssistToolDriveDistance byFix;
    byFix.Begin();
    const tagPoint_t jumps[] = {{0, 0}, {17900000, 0}, {0, 0}, {17900000, 0}, {17900000, 1000}};
    uint64_t t = 1000;
    int32_t before = 0;
    for (const tagPoint_t& p : jumps) {
        tagPSSample_t s;
        std::memset(&s, 0, sizeof(s));
        s.u64Time = t += 1000;
        s.iFixKind = 2;
        s.ptPos = p;
        EXPECT_EQ(byFix.AddSample(&s, 1), 0);
        EXPECT_GE(byFix.m_nDistance, before) << "the total never goes back";
        before = byFix.m_nDistance;
    }
    EXPECT_EQ(byFix.m_nDistance, std::numeric_limits<int32_t>::max());

    // 255 km/h held over the longest span the pair takes: about 3e10 cm.
    CVSAssistToolDriveDistance bySpeed;
    bySpeed.Begin(kSpeed.bits);
    Feed(bySpeed, {{1000, 255}, {1000 + 0xFFFFFFFFLL, 255}});
    EXPECT_EQ(bySpeed.m_nDistance, std::numeric_limits<int32_t>::max());
}

// ----- fuel

namespace {
const Bitmap kMaf({0x0D, 0x10});
const Bitmap kMap({0x0D, 0x0B, 0x0C, 0x0F});
const Bitmap kBoth({0x0D, 0x10, 0x0B, 0x0C, 0x0F});

tagVSSample_t FuelSample(int speed, float maf)
{
    tagVSSample_t s = Sample(speed, 800);
    s.stValues.fPid10 = maf;
    s.stValues.ucPid0B = 40;
    s.stValues.sPid0F = 25;
    return s;
}
} // namespace

TEST(AssistFuel, FormulaFollowsTheSupportedPids)
{
    CVSAssistToolFuel fuel(nullptr);
    fuel.Begin(kBoth.bits);
    tagVSSample_t s = FuelSample(50, 12.0f);
    ASSERT_EQ(fuel.AddSample(&s, kBoth.bits, 1, 0), 0);
    EXPECT_FLOAT_EQ(fuel.m_fCurConsumption, CalcFuelConsumptionMaf(93, 50, 0.0f, 12.0f)) << "air flow wins";
    fuel.Begin(kMap.bits);
    ASSERT_EQ(fuel.AddSample(&s, kMap.bits, 1, 0), 0);
    EXPECT_FLOAT_EQ(fuel.m_fCurConsumption, CalcFuelConsumptionMap(93, 50, 25, 800, 40, 1.4f));
    // Nothing usable: never computed.
    fuel.Begin(kSpeed.bits);
    EXPECT_EQ(fuel.AddSample(&s, kBoth.bits, 1, 0), 10);
    EXPECT_EQ(fuel.m_fCurConsumption, 0.0f);
    EXPECT_EQ(fuel.m_fAvgConsumption, 0.0f);
}

TEST(AssistFuel, OnePidPerSampleComputesOnceAllHaveArrived)
{
    CVSAssistToolFuel fuel(nullptr);
    fuel.Begin(kMap.bits);
    tagVSSample_t s = FuelSample(0, 0.0f);
    const int pids[] = {0x0D, 0x0B, 0x0C, 0x0F};
    for (int i = 0; i < 4; ++i) {
        const Bitmap one({pids[i]});
        EXPECT_EQ(fuel.AddSample(&s, one.bits, 1, static_cast<uint64_t>(i) * 100), i < 3 ? 10 : 0) << i;
    }
    EXPECT_GT(fuel.m_fCurConsumption, 0.0f);
    EXPECT_EQ(fuel.m_fAvgConsumption, 50.0f) << "standing with no driving distance";
    // The seen PIDs were cleared: the next lone PID does not compute.
    const Bitmap one({0x0C});
    EXPECT_EQ(fuel.AddSample(&s, one.bits, 1, 500), 10);
}

TEST(AssistFuel, IdlingIsBookedEveryFiveSeconds)
{
    CVSAssistToolFuel fuel(nullptr);
    fuel.Begin(kMaf.bits);
    const float c = CalcFuelConsumptionMaf(93, 0, 0.0f, 3.0f);  // litres per hour
    for (int64_t t = 0; t <= 6000; t += 1000) {
        tagVSSample_t s = FuelSample(0, 3.0f);
        fuel.AddSample(&s, kMaf.bits, 1, static_cast<uint64_t>(t));
    }
    EXPECT_EQ(fuel.m_nIdleTime, 6000) << "the span passed 5,000 ms at 6,000";
    EXPECT_NEAR(fuel.m_dIdleFuel, c * 6000.0 / 3600000.0, 1e-9);
    EXPECT_NEAR(fuel.m_dIdleCost, 8.0 * fuel.m_dIdleFuel, 1e-9);
    EXPECT_FLOAT_EQ(fuel.m_fIdleMin, c);
    EXPECT_FLOAT_EQ(fuel.m_fIdleMax, c);
    // End books the open stretch (restarted at 6,000 with one value).
    tagVSSample_t s = FuelSample(0, 3.0f);
    fuel.AddSample(&s, kMaf.bits, 1, 8000);
    fuel.End();
    EXPECT_EQ(fuel.m_nIdleTime, 8000);
}

TEST(AssistFuel, DrivingIsBookedPerTenMetresWithTheFactorAndAtTheStopWithout)
{
    CVSAssistToolFuel fuel(nullptr);
    fuel.Begin(kMaf.bits);
    const float c = CalcFuelConsumptionMaf(93, 36, 0.0f, 10.0f);  // litres per 100 km
    for (int64_t t = 0; t <= 2000; t += 1000) {
        tagVSSample_t s = FuelSample(36, 10.0f);
        fuel.AddSample(&s, kMaf.bits, 1, static_cast<uint64_t>(t));
    }
    // 0 opens the stretch, 1,000 has 10 m (not more), 2,000 has 20 m: booked.
    EXPECT_EQ(fuel.m_nDriveDistance, 2000);
    const double booked = 2000 / 10000000.0 * c * 1.04;
    EXPECT_NEAR(fuel.m_dDriveFuel, booked, 1e-12);
    EXPECT_NEAR(fuel.m_fAvgConsumption, c * 1.04, 1e-4);
    EXPECT_EQ(fuel.m_nMoving, 1);
    // The stop closes the stretch: 36 -> 0 in 1 s is 5 m more, no factor.
    tagVSSample_t stop = FuelSample(0, 2.0f);
    fuel.AddSample(&stop, kMaf.bits, 1, 3000);
    EXPECT_EQ(fuel.m_nDriveDistance, 2500);
    EXPECT_NEAR(fuel.m_dDriveFuel, booked + 500 * static_cast<double>(c) / 10000000.0, 1e-12);
    EXPECT_EQ(fuel.m_nMoving, 0);
    EXPECT_NEAR(fuel.m_dDriveCost, 8.0 * fuel.m_dDriveFuel, 1e-12);
    // Begin starts from zero.
    fuel.Begin(kMaf.bits);
    EXPECT_EQ(fuel.m_nDriveDistance, 0);
    EXPECT_EQ(fuel.m_dDriveFuel, 0.0);
}

// Without an air-flow sensor the estimate needs the engine size: a vehicle
// without one has no estimate, told apart from a drive that used no fuel;
// with air flow, or once the size is given, the litres are booked.
TEST(AssistFuel, NoEngineSizeGivesNoEstimateWhereTheFormulaNeedsIt)
{
    struct Case {
        const char* what;
        const Bitmap* supported;
        float displacement;
        int estimate;
    } cases[] = {
        {"manifold pressure, no engine size", &kMap, 0.0f, 0},
        {"manifold pressure, 1.6 l", &kMap, 1.6f, 1},
        {"air flow, no engine size", &kMaf, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVehicleToolBox box;
        box.m_setting = {93, c.displacement, 8.0f};
        CVSAssistToolFuel fuel(&box);
        fuel.Begin(c.supported->bits);
        for (int64_t t = 0; t <= 12000; t += 1000) {
            tagVSSample_t s = FuelSample(36, 10.0f);
            fuel.AddSample(&s, c.supported->bits, 1, static_cast<uint64_t>(t));
        }
        fuel.End();
        EXPECT_EQ(fuel.HasEstimate(), c.estimate);
        if (c.estimate != 0) {
            EXPECT_GT(fuel.m_dDriveFuel, 0.0);
        } else {
            EXPECT_EQ(fuel.m_dDriveFuel + fuel.m_dIdleFuel, 0.0) << "litres from an engine size of 0";
        }
    }
}

// A speed or engine speed asked for but not answered reads 0: taken as it
// is, the stretch would turn into idling between two driving samples.
TEST(AssistFuel, AnInputTheCarDidNotAnswerLeavesTheSampleOut)
{
    // Each input of the speed-density formula: speed, engine speed, intake
    // pressure and intake temperature.
    for (int pid : {0x0D, 0x0C, 0x0B, 0x0F}) {
        SCOPED_TRACE(pid);
        CVSAssistToolFuel fuel(nullptr);
        fuel.Begin(kMap.bits);
        for (int64_t t = 0; t <= 2000; t += 1000) {
            tagVSSample_t s = FuelSample(36, 0.0f);
            if (t == 1000) {
                // The gap's speed reads 0 whichever input was missing: taken,
                // the sample would book the stretch as idling.
                s.stValues.ucPid0D = 0;
                s.stValues.usPid0C = 0;
                if (pid == 0x0B) s.stValues.ucPid0B = 0;
                if (pid == 0x0F) s.stValues.sPid0F = 0;
                VSDASetNoAnswer(s.stValues, pid);
                EXPECT_EQ(fuel.AddSample(&s, kMap.bits, 1, static_cast<uint64_t>(t)), 10);
            } else {
                EXPECT_EQ(fuel.AddSample(&s, kMap.bits, 1, static_cast<uint64_t>(t)), 0);
            }
        }
        EXPECT_EQ(fuel.m_nMoving, 1);
        EXPECT_EQ(fuel.m_nIdleTime, 0);
        EXPECT_EQ(fuel.m_fIdleMax, 0.0f) << "the gap was booked as standing";
    }
}
