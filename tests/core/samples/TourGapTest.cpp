// A tour whose middle sample the car did not answer (vehicle speed, engine
// speed and engine load): the middle is a gap, not an answered 0, in memory
// and in both stored forms; the series statistics and the speed-based tools
// leave it out; a tour stored before the gap had a mark reads as it did.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/link/VSDAAnswer.h"
#include "core/samples/CVSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolDriveTime.h"
#include "core/samples/CVSAssistToolIdleTime.h"
#include "core/samples/CVSSampleContainer.h"
#include "core/samples/ContainerAssistDataGet.h"
#include "core/samples/SeriesStat.h"
#include "tests/core/samples/VSSampleKit.h"

using namespace Obd2Core;
using namespace vskit;

namespace {

constexpr uint64_t kT0 = 1700000000000ull;

// 55 km/h, then 0D, 0C and 04 not answered, then 60 km/h, a second apart.
std::vector<tagVSSample_t> ThreeSamples()
{
    std::vector<tagVSSample_t> s;
    for (int k = 0; k < 3; ++k) {
        tagVSSample_t x = Sample(kT0 + 1000u * static_cast<uint64_t>(k), 1);
        x.stValues.ucPid0D = k == 0 ? 55 : 60;
        x.stValues.usPid0C = k == 0 ? 2000 : 2400;
        x.stValues.fPid04 = 30.0f;
        s.push_back(x);
    }
    tagVSDAValues_t& mid = s[1].stValues;
    mid.ucPid0D = 0;
    mid.usPid0C = 0;
    VSDASetNoAnswer(mid, 0x0D);
    VSDASetNoAnswer(mid, 0x0C);
    VSDASetNoAnswer(mid, 0x04);
    return s;
}

void Push(CVSSampleContainer& c, const std::vector<tagVSSample_t>& samples)
{
    for (const tagVSSample_t& s : samples) {
        c.PushSample(s);
        SysTestClockAdvance(1000);
    }
    c.CurTourFinish();
}

std::vector<uint8_t> Packed(CVSSampleContainer& c, int form)
{
    int size = 0;
    c.Pack(static_cast<uint8_t*>(nullptr), size, form);
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    EXPECT_EQ(c.Pack(buf.data(), size, form), 0);
    return buf;
}

class TourGap : public ::testing::Test {
protected:
    void SetUp() override { SysTestClockInstall(5000, 1700000000); }
    void TearDown() override { SysTestClockRemove(); }

    static tagVSSample_t Read(CVSSampleContainer& c, int i)
    {
        tagVSSample_t s;
        std::memset(&s, 0xEE, sizeof(s));
        EXPECT_EQ(c.GetSample(i, &s), 0);
        return s;
    }

    // The three samples as a store reads them back: the middle is a gap for
    // 0D and 0C and not answered for 04; the others keep their values.
    static void ExpectGapInTheMiddle(CVSSampleContainer& c)
    {
        const tagVSSample_t a = Read(c, 0), mid = Read(c, 1), b = Read(c, 2);
        EXPECT_EQ(a.stValues.ucPid0D, 55);
        EXPECT_EQ(b.stValues.ucPid0D, 60);
        for (int pid : {0x0D, 0x0C, 0x04}) {
            SCOPED_TRACE(pid);
            EXPECT_EQ(VSDAHasAnswer(a.stValues, pid), 1);
            EXPECT_EQ(VSDAHasAnswer(mid.stValues, pid), 0) << "the middle sample reads as answered";
            EXPECT_EQ(VSDAHasAnswer(b.stValues, pid), 1) << "the gap's mark outlives it";
        }
        EXPECT_EQ(VSDAHasAnswer(mid.stValues, 0x05), 1) << "a PID that came is marked as not sent";

        CVSContainerAssistDataGet series(&c);
        tagMonitorValueSample_t point;
        EXPECT_NE(series.GetValue(1, 0x0D, 0, &point), 0) << "the gap gives a point of the speed series";
        EXPECT_NE(series.GetValue(1, 0x0C, 0, &point), 0) << "the gap gives a point of the rpm series";
        ASSERT_EQ(series.GetValue(2, 0x0D, 0, &point), 0);
        EXPECT_EQ(point.stValue.iValue, 60);

        struct Fold {
            int kind;
            int32_t speed;
        };
        for (const Fold& f : {Fold{ASSIST_FOLD_MIN, 55}, Fold{ASSIST_FOLD_MAX, 60}, Fold{ASSIST_FOLD_AVG, 57}}) {
            SCOPED_TRACE(f.kind);
            tagMonitorValue_t v;
            FoldSeriesValues(&series, 0x0D, 0, 0, 3, f.kind, &v);
            EXPECT_EQ(v.iValue, f.speed);
        }
        tagMonitorValueSamples_t spans;
        ASSERT_EQ(CalcContinuousStat(&series, 0x0D, 0, 6, 0, kSeriesWholeEnd, &spans), 0);
        ASSERT_EQ(spans.nCount, 1);
        EXPECT_EQ(spans.pBegins[0], static_cast<int64_t>(kT0));
        // 55, 60 and the closing full row's 60 (with the gap as 0: 43).
        EXPECT_EQ(static_cast<int32_t*>(spans.pValues)[0], 58);
        FreeMonitorValueSamples(&spans);
        // Speeds of 0 to 10 km/h: the gap is no standing still.
        tagMonitorPartitionParam_t slow;
        std::memset(&slow, 0, sizeof(slow));
        slow.uHasLower = slow.uHasUpper = 1;
        slow.stLower.iKind = slow.stUpper.iKind = MONITOR_VALUE_INT;
        slow.stUpper.iValue = 10;
        std::vector<tagPartitionRun_t> runs;
        ASSERT_EQ(CalcPartitionRuns(&series, 0x0D, 0, 0, kSeriesWholeEnd, 1, &slow, &runs), 0);
        for (const tagPartitionRun_t& r : runs) EXPECT_EQ(r.nRange, -1) << "a run of standing at " << r.nBegin;
    }
};

}  // namespace

TEST_F(TourGap, TheMiddleSampleIsAGapInMemoryAndInBothStoredForms)
{
    CVSSampleContainer c(nullptr);
    Push(c, ThreeSamples());
    {
        SCOPED_TRACE("in memory");
        ExpectGapInTheMiddle(c);
    }
    for (int form : {0, 1}) {
        SCOPED_TRACE(form == 0 ? "the tour file's form" : "the upload form");
        const std::vector<uint8_t> buf = Packed(c, form);
        CVSSampleContainer d(nullptr);
        ASSERT_EQ(d.Build(buf.data(), 0, static_cast<int>(buf.size()), form), 0);
        ExpectGapInTheMiddle(d);
    }
}

// A PID answered 0, then not answered, then answered 0 again: the values are
// equal, so only the mark tells the rows apart.
TEST_F(TourGap, AnAnsweredZeroAndAGapAreDifferentSamples)
{
    std::vector<tagVSSample_t> s = ThreeSamples();
    s[0].stValues.ucPid0D = 0;
    s[2].stValues.ucPid0D = 0;
    CVSSampleContainer c(nullptr);
    Push(c, s);
    const std::vector<uint8_t> buf = Packed(c, 1);
    CVSSampleContainer d(nullptr);
    ASSERT_EQ(d.Build(buf.data(), 0, static_cast<int>(buf.size()), 1), 0);
    for (CVSSampleContainer* store : {&c, &d}) {
        EXPECT_EQ(VSDAHasAnswer(Read(*store, 0).stValues, 0x0D), 1);
        EXPECT_EQ(VSDAHasAnswer(Read(*store, 1).stValues, 0x0D), 0);
        EXPECT_EQ(VSDAHasAnswer(Read(*store, 2).stValues, 0x0D), 1);
        EXPECT_EQ(VSDAHasAnswer(Read(*store, 3).stValues, 0x0D), 1) << "the closing full row";
    }
}

// The bytes a writer without the mark made (the same rows, no mark entries)
// read as they always did: the middle is an answered 0 for the whole-number
// PIDs and NaN for engine load.
TEST_F(TourGap, ATourStoredBeforeTheMarkReadsAsBefore)
{
    CVSSampleContainer c(nullptr);
    Push(c, ThreeSamples());
    const CVSSampleInfo& now = c.GetSampleInfo();
    std::vector<tagVSSampleInfoPidMgr_t> rows;
    std::vector<tagVSSampleInfoPid_t> values;
    for (tagVSSampleInfoPidMgr_t r : now.GetRows()) {
        const int first = static_cast<int>(values.size());
        for (int k = 0; k < r.nCount; ++k) {
            const tagVSSampleInfoPid_t& v = now.GetValues()[static_cast<size_t>(r.nFirst + k)];
            if (v.ucPid <= 0x4E) values.push_back(v);
        }
        rows.push_back({r.uOffset, static_cast<int>(values.size()) - first, first});
    }
    CVSSampleInfo old;
    old.SetHead(now.GetBeginTime(), now.GetEndTime(), now.GetSupportWords(), now.GetO2Location(),
                now.GetObdStandard());
    old.SetTables(std::move(rows), std::move(values));
    using Old = TVSSampleInfoDataTool<1, 0>;
    std::vector<uint8_t> bytes(static_cast<size_t>(Old::GetSize(old)));
    ASSERT_EQ(Old::Write(nullptr, bytes.data(), static_cast<int>(bytes.size()), old), 0);
    // The mark adds one byte per marked PID and nothing else.
    EXPECT_EQ(Old::GetSize(now), Old::GetSize(old) + 2);

    CVSSampleContainer d(nullptr);
    ASSERT_EQ(d.Build(bytes.data(), 0, static_cast<int>(bytes.size()), 1), 0);
    ASSERT_EQ(Read(d, 1).u64Time, kT0 + 1000);
    const tagVSDAValues_t mid = Read(d, 1).stValues;
    EXPECT_EQ(mid.ucPid0D, 0);
    EXPECT_EQ(VSDAHasAnswer(mid, 0x0D), 1);
    EXPECT_EQ(mid.usPid0C, 0);
    EXPECT_EQ(VSDAHasAnswer(mid, 0x0C), 1);
    EXPECT_TRUE(std::isnan(mid.fPid04));
    EXPECT_EQ(Read(d, 2).stValues.ucPid0D, 60);
}

// The tools fed the tour as stored: the gap is neither standing still nor a
// speed of 0 between 55 and 60 km/h.
TEST_F(TourGap, DistanceAndDriveTimeIgnoreTheGap)
{
    CVSSampleContainer c(nullptr);
    Push(c, ThreeSamples());
    const std::vector<uint8_t> buf = Packed(c, 0);
    CVSSampleContainer d(nullptr);
    ASSERT_EQ(d.Build(buf.data(), 0, static_cast<int>(buf.size()), 0), 0);
    uint8_t carries[33];
    std::memset(carries, 0xFF, sizeof(carries));
    CVSAssistToolDriveDistance distance;
    CVSAssistToolDriveTime driveTime;
    CVSAssistToolIdleTime idleTime;
    for (IVSAssistToolProtocol* t : std::initializer_list<IVSAssistToolProtocol*>{&distance, &driveTime, &idleTime}) {
        t->Begin(carries);
    }
    for (int i = 0; i < 3; ++i) {
        const tagVSSample_t s = Read(d, i);
        for (IVSAssistToolProtocol* t :
             std::initializer_list<IVSAssistToolProtocol*>{&distance, &driveTime, &idleTime}) {
            t->AddSample(&s, carries, 1, s.u64Time);
        }
    }
    // 57.5 km/h for 2 s: 3,194 cm (the gap as 0 would give 1,597).
    EXPECT_NEAR(distance.m_nDistance, 3194, 2);
    EXPECT_EQ(driveTime.m_i64DriveTime, 2000);
    EXPECT_EQ(idleTime.m_i64IdleTime, 0);
}

namespace {

// 30, 40, 50 and 60 km/h a second apart, with one sample the car did not
// answer (vehicle speed) before them, between 40 and 50, or after them.
struct GapPlace {
    const char* name;
    int at; // the gap's index among the five samples
};

std::vector<tagVSSample_t> SpeedsWithAGapAt(int at)
{
    const int speeds[] = {30, 40, 50, 60};
    std::vector<tagVSSample_t> s;
    int next = 0;
    for (int k = 0; k < 5; ++k) {
        tagVSSample_t x = Sample(kT0 + 1000u * static_cast<uint64_t>(k), 1);
        if (k == at) {
            x.stValues.ucPid0D = 0;
            VSDASetNoAnswer(x.stValues, 0x0D);
        } else {
            x.stValues.ucPid0D = static_cast<uint8_t>(speeds[next++]);
        }
        s.push_back(x);
    }
    return s;
}

// The time in seconds of the sample holding the speed v.
int32_t SecondOf(const std::vector<tagVSSample_t>& s, int v)
{
    for (const tagVSSample_t& x : s) {
        if (VSDAHasAnswer(x.stValues, 0x0D) != 0 && x.stValues.ucPid0D == v) return static_cast<int32_t>(x.u64Time / 1000);
    }
    ADD_FAILURE() << "no sample of " << v << " km/h";
    return 0;
}

class TourGapPlace : public TourGap, public ::testing::WithParamInterface<GapPlace> {};

} // namespace

// Wherever the gap lies, the tour carries the speed and its figures are the
// four speeds the car sent: the store, the series and the speed ranges start
// from the first answered sample, not from sample 0.
TEST_P(TourGapPlace, TheSpeedsFiguresAreTheFourTheCarSent)
{
    const std::vector<tagVSSample_t> samples = SpeedsWithAGapAt(GetParam().at);
    CVSSampleContainer c(nullptr);
    Push(c, samples);
    int carries = 0;
    ASSERT_EQ(c.IsSupportItem(0x0D, 0, &carries), 0);
    EXPECT_EQ(carries, 1) << "the tour lost its speed to one unanswered read";

    CVSContainerAssistDataGet series(&c);
    EXPECT_EQ(series.IsSupportItem(0x0D, 0), 1);
    // The five samples pushed (the closing full row repeats the last one).
    struct Fold {
        int kind;
        int32_t speed;
    };
    for (const Fold& f : {Fold{ASSIST_FOLD_MIN, 30}, Fold{ASSIST_FOLD_MAX, 60}, Fold{ASSIST_FOLD_AVG, 45}}) {
        SCOPED_TRACE(f.kind);
        tagMonitorValue_t v;
        FoldSeriesValues(&series, 0x0D, 0, 0, 5, f.kind, &v);
        EXPECT_EQ(v.iKind, MONITOR_VALUE_INT);
        EXPECT_EQ(v.iValue, f.speed);
    }

    // Below 45 km/h and from 45 km/h on: 30 and 40, then 50 and 60, with
    // no range before the first answered speed and after the last one.
    tagMonitorPartitionParam_t parts[2];
    std::memset(parts, 0, sizeof(parts));
    parts[0].uHasUpper = 1;
    parts[0].uUpperOpen = 1;
    parts[0].stUpper.iKind = MONITOR_VALUE_INT;
    parts[0].stUpper.iValue = 45;
    parts[1].uHasLower = 1;
    parts[1].stLower.iKind = MONITOR_VALUE_INT;
    parts[1].stLower.iValue = 45;
    std::vector<tagPartitionRun_t> runs;
    ASSERT_EQ(CalcPartitionRuns(&series, 0x0D, 0, 0, kSeriesWholeEnd, 2, parts, &runs), 0);
    const int32_t at30 = SecondOf(samples, 30), at50 = SecondOf(samples, 50), at60 = SecondOf(samples, 60);
    const std::vector<tagPartitionRun_t> expected = {
        {-1, 0, at30}, {0, at30, at50}, {1, at50, at60}, {-1, at60, kSeriesWholeEnd}};
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].nRange, expected[i].nRange);
        EXPECT_EQ(runs[i].nBegin, expected[i].nBegin);
        EXPECT_EQ(runs[i].nEnd, expected[i].nEnd);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, TourGapPlace,
                         ::testing::Values(GapPlace{"First", 0}, GapPlace{"Middle", 2}, GapPlace{"Last", 4}),
                         [](const ::testing::TestParamInfo<GapPlace>& i) { return std::string(i.param.name); });
