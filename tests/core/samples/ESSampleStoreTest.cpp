// Phone-sensor samples: angles in 2-degree steps along the shorter arc, where
// a section ends, and the size of an empty store.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "SampleStoreTestKit.h"
#include "core/samples/CESSampleContainer.h"

using namespace Obd2Core;
using namespace samplekit;

namespace {

int AngleError(int readBack, int actual)
{
    int d = ((readBack - actual) % 360 + 360) % 360;
    return d > 180 ? 360 - d : d;
}

tagESSample_t Read(CESSampleContainer& c, int i)
{
    tagESSample_t s;
    std::memset(&s, 0, sizeof(s));
    EXPECT_EQ(c.GetSample(i, &s), 0);
    return s;
}

TEST(ESSampleStore, ShorterArcAndTwoDegreeSteps)
{
    struct Case {
        int from, to;
        int readBack; // the third angle of the second sample as read back
    };
    const Case cases[] = {
        {359, 1, 361}, // +2 across 0: stored +1
        {1, 359, -1},  // -2 across 0: stored -1
        {350, 10, 370},
        {10, 350, -10},
        {100, 103, 102}, // 3 degrees: stored 1
        {100, 97, 98},   // -3 degrees: stored -1
        {0, 180, -180},  // half a turn goes the negative way
    };
    for (const Case& k : cases) {
        CESSampleContainer c(nullptr);
        c.PushSample(ES(1000, 0, 0, k.from));
        c.PushSample(ES(2000, 0, 0, k.to));
        EXPECT_EQ(Read(c, 1).sValue[2], k.readBack) << k.from << " -> " << k.to;
        int count = 0;
        c.GetCount(&count);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(c.GetSampleInfo().GetSectionCount(), 1);
    }
}

TEST(ESSampleStore, ErrorDoesNotAddUp)
{
    // Changes of 3 degrees read back as 2, 6, 8, 12...: each change is taken
    // against the value read back.
    CESSampleContainer c(nullptr);
    for (int i = 0; i < 40; ++i) {
        c.PushSample(ES(1000 + 1000 * static_cast<uint64_t>(i), 0, 0, 3 * i));
    }
    for (int i = 0; i < 40; ++i) {
        EXPECT_LE(AngleError(Read(c, i).sValue[2], 3 * i), 1) << i;
    }
}

// Angles read back within a degree of the recorded ones (modulo 360), also
// when the phone turns round and round in one direction.
TEST(ESSampleStore, AnglesWithinQuantisationOverManyTurns)
{
    CESSampleContainer c(nullptr);
    std::mt19937 rng(42);
    std::vector<tagESSample_t> run;
    int a = 0, b = 0, heading = 0;
    for (int i = 0; i < 3000; ++i) {
        a = (a + static_cast<int>(rng() % 41) - 20 + 540) % 360 - 180;
        b = (b + static_cast<int>(rng() % 359) - 179 + 540) % 360 - 180;
        heading = (heading + 61) % 360; // 50 and more full turns the same way
        run.push_back(ES(1000 * static_cast<uint64_t>(i + 1), a, b, heading));
        c.PushSample(run.back());
    }
    for (size_t i = 0; i < run.size(); ++i) {
        const tagESSample_t s = Read(c, static_cast<int>(i));
        for (int k = 0; k < 3; ++k) {
            ASSERT_LE(AngleError(s.sValue[k], run[i].sValue[k]), 1) << "sample " << i << " angle " << k;
        }
    }
}

TEST(ESSampleStore, NewSectionAtEachLimit)
{
    struct Case {
        const char* what;
        uint64_t second;
        bool bitmapChange;
        int sections;
    };
    const Case cases[] = {
        {"step of 65,535 ms", 1000 + 65535, false, 1},
        {"step of 65,536 ms", 1000 + 65536, false, 2},
        {"support bitmap differs", 2000, true, 2},
        {"earlier than the last sample", 999, false, 2},
    };
    for (const Case& k : cases) {
        CESSampleContainer c(nullptr);
        c.PushSample(ES(1000, 10, 20, 30));
        tagESSample_t s = ES(k.second, 12, 22, 32);
        if (k.bitmapChange) {
            SetTypes(s.ucSupport, {1, 2});
        }
        c.PushSample(s);
        EXPECT_EQ(c.GetSampleInfo().GetSectionCount(), k.sections) << k.what;
        const tagESSample_t back = Read(c, 1);
        EXPECT_EQ(back.u64Time, k.second) << k.what;
        EXPECT_EQ(back.sValue[2], 32) << k.what;
    }
}

TEST(ESSampleStore, SupportQueries)
{
    CESSampleContainer c(nullptr);
    tagESSample_t s = ES(1000, 1, 2, 3);
    SetTypes(s.ucSupport, {1, 3});
    c.PushSample(s);
    int out = -1;
    const int expect[] = {0, 1, 0, 1, 0};
    for (int type = 0; type <= 4; ++type) {
        c.IsSupportItem(type, 0, &out);
        EXPECT_EQ(out, expect[type]) << type;
        c.IsSupportKind(type, &out);
        EXPECT_EQ(out, expect[type]) << type;
    }
}

TEST(ESSampleStore, EmptyStoreIs28Bytes)
{
    CESSampleContainer c(nullptr);
    for (int fileForm : {0, 1}) {
        EXPECT_EQ(c.CalcPackDataSize(fileForm), 28);
        std::vector<uint8_t> buf(28, 0xEE);
        int size = 28;
        ASSERT_EQ(c.Pack(buf.data(), size, fileForm), 0);
        const uint8_t expect[8] = {20, 0, 0, 0, 8, 0, 0, 0}; // body size, body offset
        EXPECT_EQ(std::memcmp(buf.data(), expect, 8), 0);
        for (int i = 8; i < 28; ++i) {
            EXPECT_EQ(buf[static_cast<size_t>(i)], 0) << i;
        }
        CESSampleContainer back(nullptr);
        EXPECT_EQ(back.Build(buf.data(), 0, size, fileForm), 0);
        int count = -1;
        back.GetCount(&count);
        EXPECT_EQ(count, 0);
    }
}

TEST(ESSampleStore, StoredSectionOfAnyKindReadsAsPhoneSensor)
{
    CESSampleContainer c(nullptr);
    c.PushSample(ES(1000, 1, 2, 3));
    c.PushSample(ES(2000, 5, 6, 7));
    int size = c.CalcPackDataSize(0);
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    ASSERT_EQ(c.Pack(buf.data(), size, 0), 0);
    // head 8, body: times 16, N 4, one size, one offset, then the section.
    const size_t kindAt = 8 + 20 + 8;
    ASSERT_EQ(buf[kindAt], 0);
    buf[kindAt] = 5;
    CESSampleContainer back(nullptr);
    ASSERT_EQ(back.Build(buf.data(), 0, size, 0), 0);
    EXPECT_EQ(Read(back, 1).sValue[2], 7);
    std::vector<uint8_t> again(static_cast<size_t>(size));
    ASSERT_EQ(back.Pack(again.data(), size, 0), 0);
    EXPECT_EQ(again[kindAt], 0);
}

} // namespace
