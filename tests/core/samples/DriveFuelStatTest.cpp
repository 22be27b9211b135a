// Tours folded into drive and fuel periods, and the periods' buffer form.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/foundation/CommonTools.h"
#include "core/foundation/DataPack.h"
#include "core/samples/DriveFuelStat.h"
#include "systemlib/system/systemapi.h"

using namespace Obd2Core;

namespace {

// Builds tour times from calendar fields, so the expected hours and dates below can be read
// against the arguments instead of raw timestamps. The seconds stay zero from the brace
// initialiser.
int32_t Local(int year, int month, int day, int hour, int minute)
{
    _tagSysDateTime_t dt{};
    dt.year = year;
    dt.month = month;
    dt.day = day;
    dt.hour = hour;
    dt.minute = minute;
    return SysDateTimeToTime(&dt);
}

// The end is derived from the start plus the duration, and idle time lies within that duration
// without lengthening it. Everything else is zero, so a test sets just the fields it sums.
tagTourSample_t Tour(int32_t start, int32_t seconds, int32_t idle = 0)
{
    tagTourSample_t t;
    std::memset(&t, 0, sizeof(t));
    t.nBeginTime = start;
    t.nEndTime = start + seconds;
    t.nIdleTime = idle;
    return t;
}

// Hour 0 is the highest bit of byte 0. Hour 10 is byte 1 with mask 0x80 >> 2, which is 0x20.
bool Hour(const tagVDRSampleItem_t& p, int h) { return (p.driveHour[h / 8] & (0x80 >> (h % 8))) != 0; }

// Lists the marked hours in ascending order, not in driving order, so a tour across midnight is
// expected as {0, 23}.
std::vector<int> Hours(const tagVDRSampleItem_t& p)
{
    std::vector<int> out;
    for (int h = 0; h < 24; ++h) {
        if (Hour(p, h)) out.push_back(h);
    }
    return out;
}

} // namespace

// The expected hours follow one-hour steps from the start while the step is not past the end. From
// 10:50, a tour of 20 minutes marks only 10, because 11:50 lies after 11:10. A tour of 60 minutes
// ends exactly at 11:50 and marks 11 as well.
TEST(DriveFuelStat, TiredDrivesLongIdlingAndHoursOfTheDay)
{
    struct {
        int32_t start, seconds, idle;
        // Both limits are exclusive: 10800 seconds of driving is not tired but 10801 is, and 150
        // seconds of idling is not long but 151 is. A tour adds at most one to either count, as
        // the 30-hour row shows.
        uint16_t tired, longIdle;
        std::vector<int> hours;
    } const cases[] = {
        {Local(2024, 5, 6, 10, 50), 20 * 60, 0, 0, 0, {10}},
        {Local(2024, 5, 6, 10, 50), 60 * 60, 0, 0, 0, {10, 11}},
        {Local(2024, 5, 6, 23, 30), 90 * 60, 150, 0, 0, {0, 23}},
        {Local(2024, 5, 6, 22, 10), 150 * 60, 151, 0, 1, {0, 22, 23}},
        {Local(2024, 5, 6, 8, 0), 10800, 0, 0, 0, {8, 9, 10, 11}},
        {Local(2024, 5, 6, 8, 0), 10801, 0, 1, 0, {8, 9, 10, 11}},
        {Local(2024, 5, 6, 8, 0), 30 * 3600, 0, 1, 0, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                     12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}},
    };
    for (const auto& c : cases) {
        // A fresh zeroed period per row is needed because adding a tour accumulates counts and
        // hour bits.
        tagVDRSampleItem_t p{};
        const tagTourSample_t t = Tour(c.start, c.seconds, c.idle);
        AddTourToVDRSample(&p, &t);
        EXPECT_EQ(p.tiredDriveCnt, c.tired) << c.seconds;
        EXPECT_EQ(p.idlingLongCnt, c.longIdle) << c.idle;
        EXPECT_EQ(Hours(p), c.hours) << c.seconds;
    }
}

TEST(DriveFuelStat, PeriodSumsBoxAndWrappingCounters)
{
    tagTourSample_t a = Tour(Local(2024, 3, 1, 9, 0), 600, 60);
    a.nDriveDistance = 5000;
    a.nDriveTime = 540;
    a.fIdleFuel = 0.5f;
    a.fDriveFuel = 2.0f;
    a.fFuelPrice = 2.0f;
    a.stLeftTop = {100, 500};
    a.stRightBottom = {300, 200};
    a.nUrgentAccCount = 65535;
    // The second tour is a copy, so distance, idle time and fuel amounts simply double. It starts
    // an hour earlier and ends an hour later, which makes the period grow at both ends when it is
    // added second.
    tagTourSample_t b = a;
    b.nBeginTime -= 3600;
    b.nEndTime += 3600;
    b.fFuelPrice = 1.0f;
    // The y axis points up: the merged box keeps the smallest x and largest y at the left top, and
    // the largest x and smallest y at the right bottom. The result is (50, 500) to (400, 200).
    b.stLeftTop = {50, 400};
    b.stRightBottom = {400, 250};
    b.nUrgentAccCount = 2;
    tagVDRSampleItem_t p{};
    AddTourToVDRSample(&p, &a);
    AddTourToVDRSample(&p, &b);
    EXPECT_EQ(p.beginTime, b.nBeginTime);
    EXPECT_EQ(p.endTime, b.nEndTime);
    EXPECT_EQ(p.driveDistance, 10000);
    EXPECT_EQ(p.idlingTime, 120);
    // Spend is fuel times the price of its own tour, summed per tour. Idling gives 0.5 * 2 + 0.5 *
    // 1 = 1.5 and driving gives 4 + 2 = 6.
    EXPECT_FLOAT_EQ(p.idlingFuelSpend, 0.5f * 2 + 0.5f * 1);
    EXPECT_FLOAT_EQ(p.driveFuelSpend, 2.0f * 2 + 2.0f * 1);
    EXPECT_EQ(p.leftTopPos.x, 50);
    EXPECT_EQ(p.leftTopPos.y, 500);
    EXPECT_EQ(p.rightBottomPos.x, 400);
    EXPECT_EQ(p.rightBottomPos.y, 200);
    EXPECT_EQ(p.urgentAcceCnt, 1);  // 65,537 modulo 65,536
    tagVFuelSampleItem_t f{};
    AddTourToVFuelSample(&f, &a);
    AddTourToVFuelSample(&f, &b);
    EXPECT_EQ(f.distance, 10000);
    EXPECT_EQ(f.staticTime, 120);
    // The use field sums plain fuel, 2 + 2 = 4, while the spend field below it is weighted by
    // price.
    EXPECT_FLOAT_EQ(f.dynamicGasUse, 4.0f);
    EXPECT_FLOAT_EQ(f.staticGasSpend, 1.5f);
}

// Span 0 groups by year, 1 by month and 2 by day. Spans 6 and 7 keep New Year's Eve and New Year's
// Day in one period. For the four mixed tours, span 0 gives 2024 and 2025, and span 1 gives
// December, January and March.
TEST(DriveFuelStat, GroupingByYearMonthDayAcrossTheYearBoundary)
{
    const int32_t eve = Local(2024, 12, 31, 23, 30);
    const int32_t newYear = Local(2025, 1, 1, 0, 10);
    const int32_t march1 = Local(2025, 3, 1, 12, 0);
    const int32_t march2 = Local(2025, 3, 2, 12, 0);
    struct {
        std::vector<int32_t> starts;
        int span;
        int periods;
    } const cases[] = {
        {{newYear, eve}, 0, 2}, {{newYear, eve}, 1, 2}, {{newYear, eve}, 7, 1}, {{newYear, eve}, 6, 1},
        {{march2, march1}, 1, 1}, {{march2, march1}, 2, 2}, {{march1, newYear, eve, march2}, 0, 2},
        {{march1, newYear, eve, march2}, 1, 3},
    };
    for (const auto& c : cases) {
        std::vector<tagTourSample_t> tours;
        // Starts are passed out of order on purpose of the check further down: periods must come
        // out by ascending begin time whatever the input order.
        for (int32_t s : c.starts) tours.push_back(Tour(s, 600));
        tagVDRSampleItem_t* out = nullptr;
        int n = 0;
        ASSERT_EQ(CalcVDRSamples(0, 1, c.span, tours.data(), static_cast<int>(tours.size()), &out, &n), 0);
        EXPECT_EQ(n, c.periods) << "span " << c.span;
        for (int i = 1; i < n; ++i) EXPECT_LT(out[i - 1].beginTime, out[i].beginTime);
        // The caller owns the returned array and frees it with delete[].
        delete[] out;
        tagVFuelSampleItem_t* fout = nullptr;
        ASSERT_EQ(CalcVFuelSamples(0, 1, c.span, tours.data(), static_cast<int>(tours.size()), &fout, &n), 0);
        EXPECT_EQ(n, c.periods);
        delete[] fout;
    }
    tagTourSample_t t = Tour(eve, 60);
    tagVDRSampleItem_t* out = nullptr;
    int n = 0;
    // Equal first arguments, an empty tour list, a null list and spans 3 to 5 all answer -4. The
    // output pointer stays null, so there is nothing to free.
    EXPECT_EQ(CalcVDRSamples(5, 5, 0, &t, 1, &out, &n), -4);
    EXPECT_EQ(CalcVDRSamples(0, 1, 0, &t, 0, &out, &n), -4);
    EXPECT_EQ(CalcVDRSamples(0, 1, 0, nullptr, 1, &out, &n), -4);
    for (int span : {3, 4, 5}) EXPECT_EQ(CalcVDRSamples(0, 1, span, &t, 1, &out, &n), -4);
    EXPECT_EQ(out, nullptr);
}

TEST(DriveFuelStat, BufferFormRoundTripsAndRefusesBadBuffers)
{
    // The tours lie in January and February, so grouping by month yields two records.
    tagTourSample_t tours[2] = {Tour(Local(2024, 1, 5, 7, 0), 4000, 200), Tour(Local(2024, 2, 5, 7, 0), 900, 10)};
    tours[0].nUrgentAccCount = 3;
    tours[0].fDriveFuel = 1.25f;
    tagVDRSampleItem_t* items = nullptr;
    int n = 0;
    ASSERT_EQ(CalcVDRSamples(0, 1, 1, tours, 2, &items, &n), 0);
    ASSERT_EQ(n, 2);
    std::vector<uint8_t> buf(static_cast<size_t>(VDRSamplesBufferSize(n)));
    ASSERT_EQ(buf.size(), 24u + 128u);
    ASSERT_EQ(WriteVDRSamples(items, n, buf.data(), static_cast<int>(buf.size())), 0);
    // The fourth word, 136, counts the record size and count words (8 bytes) plus two 64-byte
    // records. With the 16 bytes before them that makes the full 152.
    const uint32_t head[6] = {1, 1, 16, 8 + 128, 64, 2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(SysBufReadU32(buf.data() + 4 * i, GetByteOrderFlag(1)), head[i]) << i;
    // Little-endian fields: the acceleration count at record offset 52.
    EXPECT_EQ(buf[24 + 52], 3);
    EXPECT_EQ(buf[24 + 53], 0);

    int count = -1;
    tagVDRSampleItem_t* back = nullptr;
    ASSERT_EQ(ReadVDRSamples(buf.data(), static_cast<int>(buf.size()), &count, &back), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::memcmp(back, items, sizeof(tagVDRSampleItem_t) * 2), 0);
    delete[] back;

    // Through a data pack, as the managers receive it.
    tagDataPack_t pack{};
    ASSERT_EQ(PackVDRSamples(items, n, &pack), 0);
    uint8_t* raw = nullptr;
    int rawSize = 0;
    ASSERT_EQ(UnpackDataPack(&pack, &raw, &rawSize), 0);
    EXPECT_EQ(rawSize, static_cast<int>(buf.size()));
    delete[] raw;
    FreeDataPack(&pack);

    // Every truncation is refused, and nothing is handed out.
    for (size_t len = 0; len < buf.size(); ++len) {
        // Both outputs are reset to known values on each pass, so a write by a refused read would
        // show.
        count = -1;
        back = nullptr;
        EXPECT_NE(ReadVDRSamples(buf.data(), static_cast<int>(len), &count, &back), 0) << len;
        EXPECT_EQ(back, nullptr);
        EXPECT_EQ(count, -1);
    }
    struct {
        int offset;
        uint32_t value;
        int result;
    } const damage[] = {
        {0, 2, -20},                // version
        {20, 3, -1},                // more records than bytes
        {20, 0x7FFFFFFF, -1},       // a huge count
        {20, 0xFFFFFFFF, -1},       // a negative count
        {16, 32, -1},               // record size below the kind's
        {12, 8 + 128 + 4, -1},      // base info past the end
    };
    for (const auto& d : damage) {
        // Each row damages one word of a fresh copy, so the results do not depend on row order.
        // Three records would need 192 bytes where 128 exist, and a base size of 140 would end at
        // 156 of 152.
        std::vector<uint8_t> bad = buf;
        SysBufWriteU32(GetByteOrderFlag(1), d.value, bad.data() + d.offset);
        back = nullptr;
        EXPECT_EQ(ReadVDRSamples(bad.data(), static_cast<int>(bad.size()), &count, &back), d.result) << d.offset;
        EXPECT_EQ(back, nullptr);
    }
    // A larger record size skips each record's extra bytes.
    {
        // Records here are 70 bytes apart, 6 more than the known 64. The second therefore starts
        // at 24 + 70 = 94, and the reader must step by the stored size, not its own.
        std::vector<uint8_t> wide(24 + 2 * 70, 0);
        std::memcpy(wide.data(), buf.data(), 24);
        SysBufWriteU32(GetByteOrderFlag(1), 8 + 140, wide.data() + 12);
        SysBufWriteU32(GetByteOrderFlag(1), 70, wide.data() + 16);
        std::memcpy(wide.data() + 24, buf.data() + 24, 64);
        std::memcpy(wide.data() + 24 + 70, buf.data() + 24 + 64, 64);
        ASSERT_EQ(ReadVDRSamples(wide.data(), static_cast<int>(wide.size()), &count, &back), 0);
        ASSERT_EQ(count, 2);
        EXPECT_EQ(std::memcmp(back, items, sizeof(tagVDRSampleItem_t) * 2), 0);
        delete[] back;
    }
    delete[] items;

    // An empty list: 24 bytes, read back as count 0.
    std::vector<uint8_t> empty(static_cast<size_t>(VFuelSamplesBufferSize(0)));
    ASSERT_EQ(empty.size(), 24u);
    // A null item pointer is accepted when the count is 0, and reading back allocates no array.
    ASSERT_EQ(WriteVFuelSamples(nullptr, 0, empty.data(), 24), 0);
    tagVFuelSampleItem_t* fuel = nullptr;
    ASSERT_EQ(ReadVFuelSamples(empty.data(), 24, &count, &fuel), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(fuel, nullptr);
}
