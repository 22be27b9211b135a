// Position samples: network and satellite sections, where a section ends,
// what a sample reads back as, and fixes of no known kind.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "SampleStoreTestKit.h"
#include "core/foundation/CommonTools.h"
#include "core/samples/CPSSampleContainer.h"

using namespace Obd2Core;
using namespace samplekit;

namespace {

// The sample is cleared first because GetSample leaves alone the fields that a network section
// does not keep. Clearing also allows whole samples to be compared with memcmp, as the GPS and Net
// helpers start from zeroed memory too. A failed read is reported, but the zeroed sample is still
// returned.
tagPSSample_t Read(CPSSampleContainer& c, int i)
{
    tagPSSample_t s;
    std::memset(&s, 0, sizeof(s));
    EXPECT_EQ(c.GetSample(i, &s), 0);
    return s;
}

// Starting from -1 tells a count of zero from a call that wrote nothing.
int Count(CPSSampleContainer& c)
{
    int n = -1;
    c.GetCount(&n);
    return n;
}

TEST(PSSampleStore, FixOfNoKnownKindIsDropped)
{
    CPSSampleContainer c(nullptr);
    // Only 1 (network) and 2 (satellite) are known kinds; other numbers are refused with -4 and
    // must not change the store.
    for (int kind : {0, 3, -1}) {
        tagPSSample_t s = GPS(1000, 1, 2);
        s.iFixKind = kind;
        EXPECT_EQ(c.PushSample(s), -4) << kind;
    }
    EXPECT_EQ(Count(c), 0);
    // An empty store reports 0 as its begin time, and the -1 proves that it was written.
    int begin = -1;
    c.GetBeginTime(&begin);
    EXPECT_EQ(begin, 0);

    ASSERT_EQ(c.PushSample(GPS(5000, 1, 2)), 0);
    tagPSSample_t none = GPS(6000, 1, 2);
    none.iFixKind = 0;
    EXPECT_EQ(c.PushSample(none), -4);
    ASSERT_EQ(c.PushSample(GPS(7000, 3, 4)), 0);
    EXPECT_EQ(Count(c), 2);
    // The refused fix at 6000 ms leaves no trace: those at 5000 and 7000 ms still share a section.
    // The end time is in seconds although samples carry milliseconds, so 7000 reads as 7.
    EXPECT_EQ(c.GetSampleInfo().GetSectionCount(), 1);
    int end = 0;
    c.GetEndTime(&end);
    EXPECT_EQ(end, 7);
}

TEST(PSSampleStore, SatelliteThenNetworkGivesTwoSectionsInOrder)
{
    CPSSampleContainer c(nullptr);
    c.PushSample(GPS(1000, 100, 200));
    c.PushSample(GPS(3000, 110, 210));
    // The steps in time and position are small, so it is the change of kind that ends the
    // satellite section here.
    c.PushSample(Net(5000, 120, 220, 1500));
    ASSERT_EQ(c.GetSampleInfo().GetSectionCount(), 2);
    EXPECT_EQ(c.GetSampleInfo().GetSection(0)->GetKind(), 2);
    EXPECT_EQ(c.GetSampleInfo().GetSection(1)->GetKind(), 1);

    int size = c.CalcPackDataSize(0);
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    ASSERT_EQ(c.Pack(buf.data(), size, 0), 0);
    // The packed form opens with two words, the body length and the body's offset of 8. Offsets
    // inside the body count from the body's own start.
    const uint8_t* body = buf.data() + 8;
    EXPECT_EQ(SysBufReadI32(body + 16, 0), 2);
    // The tables follow the section count at 16: two sizes at 20 and 24, then two offsets at 28
    // and 32. The first section thus begins at 20 + 2 * 4 + 2 * 4 = 36.
    const uint32_t off0 = SysBufReadU32(body + 28, 0);
    const uint32_t off1 = SysBufReadU32(body + 32, 0);
    EXPECT_EQ(off0, 36u);
    // Each section size is a fixed part plus its delta records: 88 + 2 * 12 = 112 bytes here, and
    // 80 + 1 * 8 = 88 for the network section.
    EXPECT_EQ(SysBufReadU32(body + 20, 0), 88u + 12u * 2); // satellite section, 2 samples
    EXPECT_EQ(SysBufReadU32(body + 24, 0), 80u + 8u);      // network section, 1 sample
    EXPECT_EQ(SysBufReadU32(body + off0, 0), 2u);
    EXPECT_EQ(SysBufReadU32(body + off1, 0), 1u);
    EXPECT_EQ(SysBufReadU32(buf.data(), 0), static_cast<uint32_t>(size - 8));
    EXPECT_EQ(SysBufReadU32(buf.data() + 4, 0), 8u);
}

TEST(PSSampleStore, AlternatingFixesGiveOneSectionEach)
{
    CPSSampleContainer c(nullptr);
    for (int i = 0; i < 6; ++i) {
        // Steps of 2000 ms are well inside the time limit, so the sections split on kind alone.
        // Even indexes are satellite fixes and odd ones network fixes.
        const uint64_t t = 1000 + 2000 * static_cast<uint64_t>(i);
        c.PushSample(i % 2 == 0 ? GPS(t, i, i) : Net(t, i, i, 2000));
    }
    EXPECT_EQ(c.GetSampleInfo().GetSectionCount(), 6);
    EXPECT_EQ(Read(c, 3).iFixKind, 1);
    EXPECT_EQ(Read(c, 4).iFixKind, 2);
}

TEST(PSSampleStore, SatelliteSectionLimits)
{
    // The count is 1 if the second fix still fits as a delta to the first, and 2 if it has to open
    // a section of its own.
    struct Case {
        const char* what;
        tagPSSample_t next; // after GPS(10000, 1000, 2000, 50, 100, 90, 60, 500)
        int sections;
    };
    // Each row moves one field to a limit or just past it. Altitude, accuracy and speed may change
    // by up to 119 either way and a coordinate by up to 31,999. The fix time may advance by 0 to
    // 255, and the sample time by at most 65,534 ms. For instance, an altitude of 100 - 119 = -19
    // stays, while an accuracy of 50 - 120 = -70 splits.
    const Case cases[] = {
        {"altitude +119", GPS(12000, 1000, 2000, 50, 219, 90, 60, 502), 1},
        {"altitude +120", GPS(12000, 1000, 2000, 50, 220, 90, 60, 502), 2},
        {"altitude -119", GPS(12000, 1000, 2000, 50, -19, 90, 60, 502), 1},
        {"accuracy +119", GPS(12000, 1000, 2000, 169, 100, 90, 60, 502), 1},
        {"accuracy -120", GPS(12000, 1000, 2000, -70, 100, 90, 60, 502), 2},
        {"speed +119", GPS(12000, 1000, 2000, 50, 100, 90, 179, 502), 1},
        {"speed +120", GPS(12000, 1000, 2000, 50, 100, 90, 180, 502), 2},
        {"x +31,999", GPS(12000, 32999, 2000, 50, 100, 90, 60, 502), 1},
        {"y -32,000", GPS(12000, 1000, -30000, 50, 100, 90, 60, 502), 2},
        {"fix time +255", GPS(12000, 1000, 2000, 50, 100, 90, 60, 755), 1},
        {"fix time +256", GPS(12000, 1000, 2000, 50, 100, 90, 60, 756), 2},
        {"fix time earlier", GPS(12000, 1000, 2000, 50, 100, 90, 60, 499), 2},
        {"time step 65,534 ms", GPS(10000 + 65534, 1000, 2000, 50, 100, 90, 60, 502), 1},
        {"time step 65,535 ms", GPS(10000 + 65535, 1000, 2000, 50, 100, 90, 60, 502), 2},
        {"time earlier", GPS(9999, 1000, 2000, 50, 100, 90, 60, 502), 2},
        {"course half a turn", GPS(12000, 1000, 2000, 50, 100, 270, 60, 502), 1},
    };
    for (const Case& k : cases) {
        CPSSampleContainer c(nullptr);
        c.PushSample(GPS(10000, 1000, 2000, 50, 100, 90, 60, 500));
        c.PushSample(k.next);
        EXPECT_EQ(c.GetSampleInfo().GetSectionCount(), k.sections) << k.what;
        // The second fix must read back exactly on both sides of a limit, whether it was kept as a
        // delta or as a new base.
        tagPSSample_t back = Read(c, 1);
        back.iCourse = k.next.iCourse; // compared below
        EXPECT_EQ(std::memcmp(&back, &k.next, sizeof(back)), 0) << k.what;
    }
    {
        // Different support bitmap.
        CPSSampleContainer c(nullptr);
        c.PushSample(GPS(10000, 1000, 2000));
        // The fix time follows from the sample time, 10 s and then 12 s, so every value is within
        // its limit and only the bitmap forces the split.
        tagPSSample_t s = GPS(12000, 1000, 2000);
        SetTypes(s.ucSupport, {1, 2, 3});
        c.PushSample(s);
        EXPECT_EQ(c.GetSampleInfo().GetSectionCount(), 2);
    }
}

TEST(PSSampleStore, CourseAcrossNorthReadsBeyond360)
{
    CPSSampleContainer c(nullptr);
    c.PushSample(GPS(1000, 0, 0, 10, 10, 359));
    // From 359 to 1 is a turn of +2 degrees, which is added without wrapping: 359 + 2 = 361. A
    // caller that wants a compass course has to reduce it modulo 360.
    c.PushSample(GPS(3000, 0, 0, 10, 10, 1));
    c.PushSample(GPS(5000, 0, 0, 10, 10, 358));
    EXPECT_EQ(Read(c, 1).iCourse, 361);
    // The turn from 1 to 358 is -3 degrees, but courses are kept in steps of two, so -2 is applied
    // and 361 becomes 359, one degree off.
    EXPECT_EQ(Read(c, 2).iCourse, 359); // back across north: -2 (stored -1)
    EXPECT_EQ(c.GetSampleInfo().GetSectionCount(), 1);
}

TEST(PSSampleStore, NetworkAccuracyStepsOf1000)
{
    {
        CPSSampleContainer c(nullptr);
        c.PushSample(Net(1000, 0, 0, 1414));
        c.PushSample(Net(3000, 0, 0, 65)); // accuracy falls
        // A delta cannot express a falling accuracy, so the second fix opens a section and its 65
        // is kept exactly.
        EXPECT_EQ(c.GetSampleInfo().GetSectionCount(), 2);
        EXPECT_EQ(Read(c, 1).iAccuracy, 65);
    }
    {
        CPSSampleContainer c(nullptr);
        c.PushSample(Net(1000, 0, 0, 1414));
        c.PushSample(Net(3000, 0, 0, 1414 + 1349));
        EXPECT_EQ(c.GetSampleInfo().GetSectionCount(), 1);
        // The rise of 1349 goes to the nearest thousand, giving 1414 + 1000 = 2414, which is 349
        // short of the recorded 2763.
        EXPECT_EQ(Read(c, 1).iAccuracy, 2414);
    }
    for (int rise : {119999, 120000}) {
        CPSSampleContainer c(nullptr);
        c.PushSample(Net(1000, 0, 0, 100));
        c.PushSample(Net(3000, 0, 0, 100 + rise));
        // The limit applies to the whole thousands of the rise. 119999 / 1000 is 119 and stays,
        // reading back as 120100 for a recorded 120099; 120000 / 1000 is 120 and splits.
        EXPECT_EQ(c.GetSampleInfo().GetSectionCount(), rise / 1000 < 120 ? 1 : 2) << rise;
        EXPECT_LE(std::abs(Read(c, 1).iAccuracy - (100 + rise)), 500) << rise;
    }
}

TEST(PSSampleStore, NetworkSampleLeavesUnkeptFieldsAsPassed)
{
    CPSSampleContainer c(nullptr);
    c.PushSample(Net(1000, 7, 8, 900));
    tagPSSample_t zeroed = Read(c, 0);
    EXPECT_EQ(zeroed.iAltitude, 0);
    EXPECT_EQ(zeroed.iCourse, 0);
    EXPECT_EQ(zeroed.iSpeed, 0);
    EXPECT_EQ(zeroed.iFixTime, 0);
    EXPECT_EQ(zeroed.iFixKind, 1);
    tagPSSample_t filled;
    // With a non-zero pattern the untouched fields become visible: altitude keeps 0x55555555 while
    // position and accuracy are overwritten. Callers must clear the sample before reading.
    std::memset(&filled, 0x55, sizeof(filled));
    ASSERT_EQ(c.GetSample(0, &filled), 0);
    EXPECT_EQ(filled.iAltitude, 0x55555555);
    EXPECT_EQ(filled.ptPos.x, 7);
    EXPECT_EQ(filled.iAccuracy, 900);
}

// Network accuracies within 500 m and satellite courses within a degree
// (modulo 360) of the recorded ones; every other value exact.
TEST(PSSampleStore, ValuesWithinQuantisation)
{
    CPSSampleContainer c(nullptr);
    // The fixed seed repeats the same run each time, so a failing index can be reproduced.
    std::mt19937 rng(8);
    std::vector<tagPSSample_t> run;
    uint64_t t = 1000;
    int acc = 1000, course = 0;
    for (int i = 0; i < 2000; ++i) {
        t += 2000;
        // Blocks of 25 network and 25 satellite fixes alternate. The network accuracy only ever
        // rises, so rounding errors would add up along a block if each step were rounded on its
        // own.
        if (i % 50 < 25) {
            acc += static_cast<int>(rng() % 3000);
            run.push_back(Net(t, i * 10, -i * 10, acc));
        } else {
            course = (course + 37) % 360;
            run.push_back(GPS(t, i * 10, -i * 10, 5 + static_cast<int>(rng() % 20),
                              static_cast<int>(rng() % 100), course, static_cast<int>(rng() % 100)));
        }
        c.PushSample(run.back());
    }
    for (size_t i = 0; i < run.size(); ++i) {
        tagPSSample_t s = Read(c, static_cast<int>(i));
        const tagPSSample_t& r = run[i];
        if (r.iFixKind == 1) {
            ASSERT_LE(std::abs(s.iAccuracy - r.iAccuracy), 500) << i;
            s.iAccuracy = r.iAccuracy;
        } else {
            // The remainder of a negative number is negative in C++, hence the second reduction to
            // 0..359. A read of 357 for a recorded 358 gives 359, and a read of 361 for a recorded
            // 1 gives 0.
            int d = ((s.iCourse - r.iCourse) % 360 + 360) % 360;
            ASSERT_TRUE(d <= 1 || d >= 359) << i;
            s.iCourse = r.iCourse;
        }
        // The one inexact field was replaced by its recorded value above, so this demands equality
        // of all the others.
        ASSERT_EQ(std::memcmp(&s, &r, sizeof(s)), 0) << i;
    }
}

} // namespace
