// Derived drive samples: idle and drive sections, times rebuilt from the time
// steps, fuel and rates in hundredths, totals and costs computed at reading
// with the price in force, the head's setting, and the time-span search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "SampleKindTraits.h"
#include "core/foundation/CommonTools.h"
#include "core/link/CVehicleToolBox.h"
#include "core/samples/CASampleContainer.h"

using namespace Obd2Core;
using namespace samplekit;

namespace {

// The result is zeroed before GetSample fills it, so a field that GetSample does not write reads
// as zero. A failed read is recorded as a test failure but does not stop the test, because the
// ASSERT macros cannot be used in a function that returns a value.
tagApplySample_t Read(CASampleContainer& c, int i)
{
    tagApplySample_t s;
    std::memset(&s, 0, sizeof(s));
    EXPECT_EQ(c.GetSample(i, &s), 0);
    return s;
}

// The size query and Pack must be given the same fileForm, since the buffer is allocated to
// exactly the size reported for that form.
std::vector<uint8_t> PackOf(CASampleContainer& c, int fileForm)
{
    int size = c.CalcPackDataSize(fileForm);
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    EXPECT_EQ(c.Pack(buf.data(), size, fileForm), 0);
    return buf;
}

// Apply takes the time in milliseconds, then drive seconds, then idle seconds. The counter that
// moves decides the section: idle runs 0, 5, 10 with drive at 0, then drive runs 5, 10, 15 with
// idle held at 10, then idle runs on to 25. Kind 1 is a standing section and kind 2 a driving one.
TEST(ApplySampleStore, StandDriveStandGivesIdleDriveIdle)
{
    CASampleContainer c(nullptr);
    uint64_t t = 1000000;
    for (int i = 0; i < 3; ++i, t += 5001) {
        c.PushSample(Apply(t, 0, 5 * i));
    }
    // t carries on from the previous loop, so the step across each section change is the same 5001
    // ms as inside a section and cannot itself cause a split.
    for (int i = 1; i <= 3; ++i, t += 5001) {
        c.PushSample(Apply(t, 5 * i, 10));
    }
    for (int i = 1; i <= 3; ++i, t += 5001) {
        c.PushSample(Apply(t, 15, 10 + 5 * i));
    }
    const auto& info = c.GetSampleInfo();
    ASSERT_EQ(info.GetSectionCount(), 3);
    EXPECT_EQ(info.GetSection(0)->GetKind(), 1);
    EXPECT_EQ(info.GetSection(1)->GetKind(), 2);
    EXPECT_EQ(info.GetSection(2)->GetKind(), 1);
    // The first moving sample opens the drive section and the first standing sample after it opens
    // the next one, which leaves exactly the three moving samples here.
    EXPECT_EQ(info.GetSection(1)->GetCount(), 3);
}

// Inside a section the running time is not stored as given but rebuilt from the rounded
// millisecond step, so the inputs here are chosen to agree with that rounding on both sides of
// half a second.
TEST(ApplySampleStore, DriveTimeGrowsWithRoundedSteps)
{
    CASampleContainer c(nullptr);
    c.PushSample(Apply(100000, 0, 3));
    c.PushSample(Apply(100000 + 1000, 0, 4));
    c.PushSample(Apply(100000 + 5000, 15, 4)); // the drive time moved: a drive section
    c.PushSample(Apply(100000 + 5000 + 499, 15, 4));
    c.PushSample(Apply(100000 + 5000 + 499 + 500, 16, 4));
    ASSERT_EQ(c.GetSampleInfo().GetSectionCount(), 2);
    EXPECT_EQ(c.GetSampleInfo().GetSection(0)->GetKind(), 1);
    EXPECT_EQ(c.GetSampleInfo().GetSection(1)->GetKind(), 2);
    EXPECT_EQ(Read(c, 2).iDriveTime, 15);
    EXPECT_EQ(Read(c, 3).iDriveTime, 15); // 499 ms adds nothing
    EXPECT_EQ(Read(c, 4).iDriveTime, 16); // 500 ms adds a second
    // Idle time stays fixed throughout a drive section, so the 4 s reached while standing still
    // hold here, and the total is 16 + 4 = 20.
    EXPECT_EQ(Read(c, 4).iIdleTime, 4);
    EXPECT_EQ(Read(c, 4).iTotalTime, 20);
}

// Fuel is cut to whole hundredths, not rounded: 0.999 is 99.9 hundredths and reads back as 0.99.
// Taking the next difference from 0.99 instead of 0.999 carries the lost part forward, so the cuts
// do not add up over a long section.
TEST(ApplySampleStore, FuelInHundredthsTakenAgainstTheReadBackValue)
{
    CASampleContainer c(nullptr);
    tagApplySample_t s = Apply(100000, 1, 0);
    c.PushSample(s); // a drive section: the drive time moved from 0
    s = Apply(105000, 6, 0);
    c.PushSample(s);
    s.u64Time = 110000;
    s.iDriveTime = 11;
    s.fDriveFuel = 0.999f;
    c.PushSample(s);
    s.u64Time = 115000;
    s.iDriveTime = 16;
    s.fDriveFuel = 1.999f;
    c.PushSample(s);
    ASSERT_EQ(c.GetSampleInfo().GetSectionCount(), 1);
    EXPECT_NEAR(Read(c, 2).fDriveFuel, 0.99f, 1e-6);
    EXPECT_NEAR(Read(c, 3).fDriveFuel, 1.99f, 1e-6); // (1.999 - 0.99) x 100 -> 100
}

// A section keeps the rates of its own kind. The same three figures go into both samples, so any
// difference on reading comes from the section kind and not from the input.
TEST(ApplySampleStore, StateOfTheOtherSectionKindReadsZero)
{
    CASampleContainer c(nullptr);
    tagApplySample_t s = Apply(100000, 0, 0);
    s.fIdleFuelRate = 1.2f;
    s.fDriveFuelRate = 7.0f; // not kept while standing
    s.fVSAccSpeed = 0.5f;
    c.PushSample(s);
    s = Apply(105000, 5, 0);
    s.fIdleFuelRate = 1.2f; // not kept while moving
    s.fDriveFuelRate = 7.0f;
    s.fVSAccSpeed = 0.5f;
    c.PushSample(s);
    const tagApplySample_t idle = Read(c, 0);
    const tagApplySample_t drive = Read(c, 1);
    EXPECT_FLOAT_EQ(idle.fIdleFuelRate, 1.2f);
    EXPECT_EQ(idle.fDriveFuelRate, 0.0f);
    EXPECT_EQ(idle.fVSAccSpeed, 0.0f);
    EXPECT_EQ(drive.fIdleFuelRate, 0.0f);
    EXPECT_FLOAT_EQ(drive.fDriveFuelRate, 7.0f);
    EXPECT_FLOAT_EQ(drive.fVSAccSpeed, 0.5f);
}

// Every stored figure reads back within a hundredth; totals and costs are
// computed from the values read back.
TEST(ApplySampleStore, FiguresWithinAHundredth)
{
    CVehicleToolBox box;
    // The third value is the fuel price, which the cost checks below multiply by the fuel read
    // back.
    box.m_setting = {95, 1.6f, 7.5f};
    CASampleContainer c(&box);
    const auto run = ApplyKind::Run(17, 1500);
    for (const auto& s : run) {
        c.PushSample(s);
    }
    for (size_t i = 0; i < run.size(); ++i) {
        const tagApplySample_t b = Read(c, static_cast<int>(i));
        const tagApplySample_t& r = run[i];
        ASSERT_EQ(b.u64Time, r.u64Time);
        ASSERT_EQ(std::memcmp(b.ucSupport, r.ucSupport, 32), 0);
        // The bound is one hundredth plus a little room for float error, and it stays the same for
        // the last sample as for the first: an error that grew from sample to sample would break
        // it.
        ASSERT_LT(std::fabs(b.fIdleFuel - r.fIdleFuel), 0.01f + 1e-5f) << i;
        ASSERT_LT(std::fabs(b.fDriveFuel - r.fDriveFuel), 0.01f + 1e-5f) << i;
        ASSERT_LT(std::fabs(b.fAvgFuelRate - r.fAvgFuelRate), 0.01f + 1e-4f) << i;
        ASSERT_LT(std::fabs(b.fIdleFuelRate - r.fIdleFuelRate), 0.01f + 1e-4f) << i;
        ASSERT_LT(std::fabs(b.fDriveFuelRate - r.fDriveFuelRate), 0.01f + 1e-4f) << i;
        ASSERT_LT(std::fabs(b.fVSAccSpeed - r.fVSAccSpeed), 0.01f + 1e-4f) << i;
        ASSERT_LT(std::fabs(b.fPSAccSpeed - r.fPSAccSpeed), 0.01f + 1e-4f) << i;
        ASSERT_EQ(b.iVSDistance, r.iVSDistance) << i;
        ASSERT_EQ(b.iPSDistance, r.iPSDistance) << i;
        ASSERT_EQ(b.iUrgentAccCount, r.iUrgentAccCount) << i;
        ASSERT_EQ(b.iUrgentDecCount, r.iUrgentDecCount) << i;
        ASSERT_EQ(b.iHeartTime, r.iHeartTime) << i;
        // Totals are checked against the parts in b, not against the source sample. Two parts of
        // 0.999 read back as 0.99 each and total 1.98, while the source total is 1.998, so
        // comparing with r could miss by nearly two hundredths.
        ASSERT_EQ(b.iTotalTime, b.iDriveTime + b.iIdleTime);
        ASSERT_FLOAT_EQ(b.fTotalFuel, b.fIdleFuel + b.fDriveFuel);
        ASSERT_FLOAT_EQ(b.fIdleCost, 7.5f * b.fIdleFuel);
        ASSERT_FLOAT_EQ(b.fDriveCost, 7.5f * b.fDriveFuel);
        ASSERT_FLOAT_EQ(b.fTotalCost, b.fIdleCost + b.fDriveCost);
    }
}

// Each case alters the third sample of a drive section. One section means the change still fits as
// a step from the previous sample; two means it did not fit and a new section had to start from
// full values.
TEST(ApplySampleStore, SectionLimits)
{
    struct Case {
        const char* what;
        // A plain function pointer accepts only lambdas that capture nothing, so a new case must
        // work on its argument alone.
        void (*change)(tagApplySample_t&);
        int sections;
    };
    // Fuel steps are hundredths in the range of one unsigned byte: 2.54 is about 254 and fits,
    // 2.56 is 256 and does not, and a fall cannot be held at all. Urgent counts share the 255
    // limit, while distances and time steps go up to 65,535. Rates may move either way, with the
    // limit between 319 and 320. Idle time and the support bytes are held once per section, so a
    // change in either ends it.
    const Case cases[] = {
        {"nothing", [](tagApplySample_t&) {}, 1},
        {"step of 65,535 ms", [](tagApplySample_t& s) { s.u64Time += 65535 - 5000; }, 1},
        {"step of 65,536 ms", [](tagApplySample_t& s) { s.u64Time += 65536 - 5000; }, 2},
        {"earlier than the last sample", [](tagApplySample_t& s) { s.u64Time -= 6000; }, 2},
        {"drive fuel +2.54", [](tagApplySample_t& s) { s.fDriveFuel += 2.54f; }, 1},
        {"drive fuel +2.56", [](tagApplySample_t& s) { s.fDriveFuel += 2.56f; }, 2},
        {"drive fuel down", [](tagApplySample_t& s) { s.fDriveFuel -= 0.5f; }, 2},
        {"consumption +319", [](tagApplySample_t& s) { s.fDriveFuelRate += 319.0f; }, 1},
        {"consumption -320", [](tagApplySample_t& s) { s.fDriveFuelRate -= 320.0f; }, 2},
        {"acceleration +320", [](tagApplySample_t& s) { s.fVSAccSpeed += 320.0f; }, 2},
        {"distance +65,535", [](tagApplySample_t& s) { s.iVSDistance += 65535; }, 1},
        {"distance +65,536", [](tagApplySample_t& s) { s.iPSDistance += 65536; }, 2},
        {"distance down", [](tagApplySample_t& s) { s.iVSDistance -= 1; }, 2},
        {"urgent count +255", [](tagApplySample_t& s) { s.iUrgentAccCount += 255; }, 1},
        {"urgent count +256", [](tagApplySample_t& s) { s.iUrgentDecCount += 256; }, 2},
        {"idle time changed", [](tagApplySample_t& s) { s.iIdleTime += 1; }, 2},
        {"support differs", [](tagApplySample_t& s) { s.ucSupport[2] = 0; }, 2},
    };
    for (const Case& k : cases) {
        CASampleContainer c(nullptr);
        tagApplySample_t first = Apply(100000, 10, 4);
        // Starting above zero leaves room for the cases that go down: fuel falls from 1.0 to 0.5
        // and distance from 1000 to 999.
        first.fDriveFuel = 1.0f;
        first.fDriveFuelRate = 5.0f;
        first.iVSDistance = 1000;
        first.iPSDistance = 1000;
        first.iUrgentAccCount = 2;
        first.iUrgentDecCount = 2;
        tagApplySample_t second = first;
        second.u64Time += 5000;
        second.iDriveTime += 5;
        c.PushSample(first);
        c.PushSample(second); // one drive section of two samples
        tagApplySample_t next = second;
        next.u64Time += 5000;
        next.iDriveTime += 5;
        // The change comes on top of the regular 5000 ms step, which is why the time cases take
        // 5000 off again: 5000 + 65,535 - 5000 gives a step of 65,535. Subtracting 6000 puts the
        // sample 1000 ms before the previous one.
        k.change(next);
        c.PushSample(next);
        EXPECT_EQ(c.GetSampleInfo().GetSectionCount(), k.sections) << k.what;
        // The values must come back whether the sample continued the section or opened a new one;
        // a split may change the storage but not what a reader sees.
        const tagApplySample_t back = Read(c, 2);
        EXPECT_EQ(back.u64Time, next.u64Time) << k.what;
        EXPECT_LT(std::fabs(back.fDriveFuel - next.fDriveFuel), 0.01f + 1e-5f) << k.what;
        EXPECT_EQ(back.iVSDistance, next.iVSDistance) << k.what;
    }
}

// The counterpart for standing sections: warm-up time and idle fuel each have a one-byte step, and
// here it is the drive time that must not move.
TEST(ApplySampleStore, IdleSectionLimits)
{
    struct Case {
        const char* what;
        void (*change)(tagApplySample_t&);
        bool continues;
    };
    const Case cases[] = {
        {"warm-up +255 s", [](tagApplySample_t& s) { s.iHeartTime += 255; }, true},
        {"warm-up +256 s", [](tagApplySample_t& s) { s.iHeartTime += 256; }, false},
        {"idle fuel +2.54", [](tagApplySample_t& s) { s.fIdleFuel += 2.54f; }, true},
        {"idle fuel +2.56", [](tagApplySample_t& s) { s.fIdleFuel += 2.56f; }, false},
        {"idle fuel down", [](tagApplySample_t& s) { s.fIdleFuel -= 0.1f; }, false},
        {"standing consumption -319", [](tagApplySample_t& s) { s.fIdleFuelRate -= 319.0f; }, true},
        {"drive time changed", [](tagApplySample_t& s) { s.iDriveTime += 1; }, false},
    };
    for (const Case& k : cases) {
        CASampleContainer c(nullptr);
        tagApplySample_t first = Apply(100000, 0, 10);
        first.fIdleFuel = 0.5f;
        c.PushSample(first);
        tagApplySample_t next = first;
        next.u64Time += 5000;
        next.iIdleTime += 5;
        k.change(next);
        c.PushSample(next);
        EXPECT_EQ(c.GetSampleInfo().GetSectionCount(), k.continues ? 1 : 2) << k.what;
        EXPECT_EQ(Read(c, 1).iHeartTime, next.iHeartTime) << k.what;
    }
}

// Samples are stamped in milliseconds but the span is given in whole seconds, both ends included.
// The last second counts in full: 111200 ms belongs to a span ending at 111, and 100400 ms matches
// 100 to 100.
TEST(ApplySampleStore, TimeSpanSearch)
{
    CASampleContainer c(nullptr);
    c.PushSample(Apply(100400, 0, 0));
    c.PushSample(Apply(105900, 0, 5));
    c.PushSample(Apply(111200, 0, 11));
    ASSERT_EQ(c.GetSampleInfo().GetSectionCount(), 1);
    struct Case {
        int begin, end, count, first;
    };
    const Case cases[] = {
        {105, 111, 2, 1},
        {112, 200, 0, -9},
        {90, 99, 0, -9},
        {101, 104, 0, -9}, // between two samples
        {100, 100, 1, 0},
        {0, 2000000000, 3, 0},
    };
    for (const Case& k : cases) {
        // The starting values show what the call writes. With no match it still returns 0 and sets
        // the count to 0 but leaves first at -9, so a caller must look at the count before using
        // the index.
        int count = -1, first = -9;
        ASSERT_EQ(c.GetIdxRangeInTime(k.begin, k.end, &count, &first), 0);
        EXPECT_EQ(count, k.count) << k.begin << ".." << k.end;
        EXPECT_EQ(first, k.first) << k.begin << ".." << k.end;
    }
}

// The 40 bytes are the three setting values (12), two 32-bit fields of 20 each (8) and 20 zero
// bytes. The setting is written even when there are no samples.
TEST(ApplySampleStore, EmptyStoreIs40Bytes)
{
    CVehicleToolBox box;
    box.m_setting = {93, 1.4f, 8.0f};
    CASampleContainer c(&box);
    for (int fileForm : {0, 1}) {
        EXPECT_EQ(c.CalcPackDataSize(fileForm), 40);
        const auto buf = PackOf(c, fileForm);
        ASSERT_EQ(buf.size(), 40u);
        EXPECT_EQ(SysBufReadI32(buf.data(), 0), 93);
        EXPECT_FLOAT_EQ(SysBufReadFloat(buf.data() + 4, 0), 1.4f);
        EXPECT_FLOAT_EQ(SysBufReadFloat(buf.data() + 8, 0), 8.0f);
        EXPECT_EQ(SysBufReadU32(buf.data() + 12, 0), 20u);
        EXPECT_EQ(SysBufReadU32(buf.data() + 16, 0), 20u);
        for (size_t i = 20; i < 40; ++i) {
            EXPECT_EQ(buf[i], 0) << i;
        }
    }
}

// A store keeps the setting it was recorded with once it is written and read
// back: its costs use the stored price, and packing it again writes the same head.
TEST(ApplySampleStore, LoadedStoreKeepsItsSetting)
{
    CVehicleToolBox box;
    box.m_setting = {93, 1.4f, 8.0f};
    CASampleContainer c(&box);
    tagApplySample_t s = Apply(100000, 0, 0);
    s.fIdleFuel = 2.0f;
    c.PushSample(s);
    EXPECT_FLOAT_EQ(Read(c, 0).fIdleCost, 16.0f);
    // Packed while the price is still 8.0, so these bytes carry that price whatever happens to the
    // vehicle's setting later.
    const auto packed = PackOf(c, 0);

    box.m_setting.fFuelPrice = 9.0f;
    // Cost is not stored with the sample but worked out at each read: 2.0 x 9.0 = 18.
    EXPECT_FLOAT_EQ(Read(c, 0).fIdleCost, 18.0f); // a recording store follows the vehicle

    // It is given the same vehicle, now at 9.0, so a cost of 16 can only come from the price in
    // the packed head.
    CASampleContainer loaded(&box);
    ASSERT_EQ(loaded.Build(packed.data(), 0, static_cast<int>(packed.size()), 0), 0);
    EXPECT_TRUE(loaded.GetSampleInfo().HasOwnSetting());
    EXPECT_FLOAT_EQ(Read(loaded, 0).fIdleCost, 16.0f);
    // All three values are changed, so a head taken from the vehicle in any part would make the
    // packed bytes differ.
    box.m_setting = {98, 2.0f, 10.0f};
    EXPECT_EQ(PackOf(loaded, 0), packed);
    EXPECT_EQ(PackOf(loaded, 1), packed); // little-endian host: both forms alike
}

} // namespace
