// The vehicle-state store: rows of changed values, full rows, rebuilding
// samples, and both stored forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "core/foundation/CommonTools.h"
#include "core/samples/ContainerAssistDataGet.h"
#include "core/samples/CVSSampleContainer.h"
#include "core/samples/VSPidLayout.h"
#include "tests/core/samples/VSSampleKit.h"

using namespace Obd2Core;
using namespace vskit;

namespace {

class VSStore : public ::testing::Test {
protected:
    void SetUp() override { SysTestClockInstall(5000, 1700000000); }
    void TearDown() override { SysTestClockRemove(); }

    tagVSSample_t Read(CVSSampleContainer& c, int i)
    {
        tagVSSample_t s;
        std::memset(&s, 0xEE, sizeof(s));
        EXPECT_EQ(c.GetSample(i, &s), 0);
        return s;
    }
    int Rows(CVSSampleContainer& c)
    {
        int n = -1;
        c.GetCount(&n);
        return n;
    }
};

TEST_F(VSStore, EmptyStoreHasNoRowsAndNoSupport)
{
    CVSSampleContainer c(nullptr);
    tagVSSample_t s;
    int count = 7, first = 7, out = 7;
    EXPECT_EQ(Rows(c), 0);
    EXPECT_EQ(c.GetSample(0, &s), -1);
    c.GetIdxRangeInTime(0, kMaxTime, &count, &first);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(first, 7);
    c.IsSupportItem(0x0D, 0, &out);
    EXPECT_EQ(out, 0);
    c.CurTourFinish();
    EXPECT_EQ(Rows(c), 0);
}

TEST_F(VSStore, FirstPushIsAFullRowAndReadsBackWhole)
{
    CVSSampleContainer c(nullptr);
    const tagVSSample_t s = Sample(1700000000000ull, 1);
    ASSERT_EQ(c.PushSample(s), 0);
    ASSERT_EQ(Rows(c), 1);
    const auto& info = c.GetSampleInfo();
    // Every value PID the sample supports, nothing else.
    uint8_t set[32];
    VSSampleRowPidSet(s.stValues, set);
    EXPECT_EQ(info.GetRows()[0].nCount, CountPidSupportBits(set, 255));
    EXPECT_EQ(info.GetRows()[0].nCount, 73 - 0); // the kit's vehicle supports every value PID
    ExpectSameSample(Read(c, 0), s);
    int out = 0;
    c.IsSupportItem(0x0D, 0, &out);
    EXPECT_EQ(out, 1);
    c.IsSupportKind(0, &out);
    EXPECT_EQ(out, 1);
    c.IsSupportKind(0x13, &out);
    EXPECT_EQ(out, 1);
}

TEST_F(VSStore, RowsKeepOnlyChangesAndRebuildEveryValue)
{
    CVSSampleContainer c(nullptr);
    std::vector<tagVSSample_t> pushed;
    tagVSSample_t s = Sample(1700000000000ull, 1);
    pushed.push_back(s);
    c.PushSample(s);
    // Floats within 0.001 and doubles within 1e-6 count as unchanged.
    tagVSSample_t same = s;
    same.u64Time += 1000;
    same.stValues.fPid04 += 0.0004f;
    same.stValues.dPid22 += 0.0000004;
    SysTestClockAdvance(1000);
    c.PushSample(same);
    EXPECT_EQ(Rows(c), 1);
    int end = 0;
    c.GetEndTime(&end);
    EXPECT_EQ(end, 1700000001);
    // A change of one value: one row with one value.
    for (int k = 2; k < 40; ++k) {
        SysTestClockAdvance(1000);
        s.u64Time += 1000;
        s.stValues.ucPid0D = static_cast<uint8_t>(k);
        if (k % 3 == 0) s.stValues.usPid0C = static_cast<uint16_t>(800 + k);
        if (k % 5 == 0) s.stValues.stPid34_3B[2].dCurrent += 0.5;
        if (k % 7 == 0) s.stValues.ucPid41[2] ^= 0x10;
        c.PushSample(s);
        pushed.push_back(s);
    }
    const auto& rows = c.GetSampleInfo().GetRows();
    ASSERT_EQ(Rows(c), 39);
    EXPECT_EQ(rows[1].nCount, 1);
    EXPECT_EQ(rows[2].nCount, 2); // k = 3: speed and engine speed
    // Any order of reads gives the pushed samples.
    std::vector<int> order(pushed.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int i : order) {
        SCOPED_TRACE(i);
        ExpectSameSample(Read(c, i), pushed[static_cast<size_t>(i)]);
    }
}

// A value the car did not send (NaN) is no change while it stays unsent, a
// change when it comes or goes, reads back as not sent, and gives no point of
// the item's series.
TEST_F(VSStore, ValuesNotSentAreKeptAndGiveNoSeriesPoints)
{
    CVSSampleContainer c(nullptr);
    tagVSSample_t s = Sample(1700000000000ull, 1);
    s.stValues.stPid06_09[1].fValue2 = std::nanf("");  // bank 3 of PID 07
    c.PushSample(s);
    for (int k = 1; k <= 3; ++k) {
        SysTestClockAdvance(1000);
        s.u64Time += 1000;
        if (k == 2) s.stValues.stPid06_09[1].fValue2 = 4.5f;
        if (k == 3) s.stValues.stPid06_09[1].fValue2 = std::nanf("");
        c.PushSample(s);
    }
    SysTestClockAdvance(1000);
    s.u64Time += 1000;
    c.PushSample(s);
    // The first and third pushes changed nothing; the second and third did.
    ASSERT_EQ(Rows(c), 3);
    EXPECT_TRUE(std::isnan(Read(c, 0).stValues.stPid06_09[1].fValue2));
    EXPECT_FLOAT_EQ(Read(c, 1).stValues.stPid06_09[1].fValue2, 4.5f);
    EXPECT_TRUE(std::isnan(Read(c, 2).stValues.stPid06_09[1].fValue2));

    CVSContainerAssistDataGet series(&c);
    tagMonitorValueSample_t point;
    EXPECT_NE(series.GetValue(0, 0x07, 1, &point), 0);
    ASSERT_EQ(series.GetValue(1, 0x07, 1, &point), 0);
    EXPECT_DOUBLE_EQ(point.stValue.dValue, 4.5);
    EXPECT_NE(series.GetValue(2, 0x07, 1, &point), 0);
    EXPECT_EQ(series.GetValue(2, 0x07, 0, &point), 0);  // bank 1 was sent
    // The tour carries the item: one of its samples holds the value, though
    // the first one does not.
    int out = 0;
    c.IsSupportItem(0x07, 1, &out);
    EXPECT_EQ(out, 1);
    c.IsSupportItem(0x07, 0, &out);
    EXPECT_EQ(out, 1);
    // The same tour without that one sample never held the value.
    CVSSampleContainer none(nullptr);
    s = Sample(1700000000000ull, 1);
    s.stValues.stPid06_09[1].fValue2 = std::nanf("");
    none.PushSample(s);
    none.CurTourFinish();
    out = 1;
    none.IsSupportItem(0x07, 1, &out);
    EXPECT_EQ(out, 0);
}

TEST_F(VSStore, FullRowAfter120001MsAndAtTheEnd)
{
    CVSSampleContainer c(nullptr);
    tagVSSample_t s = Sample(1700000000000ull, 1);
    c.PushSample(s);
    SysTestClockAdvance(120000);
    s.u64Time += 120000;
    c.PushSample(s); // nothing changed, not yet due
    EXPECT_EQ(Rows(c), 1);
    SysTestClockAdvance(1);
    s.u64Time += 1;
    c.PushSample(s); // due: full row although nothing changed
    ASSERT_EQ(Rows(c), 2);
    const int full = c.GetSampleInfo().GetRows()[0].nCount;
    EXPECT_EQ(c.GetSampleInfo().GetRows()[1].nCount, full);
    SysTestClockAdvance(1000);
    s.u64Time += 1000;
    s.stValues.ucPid0D = 99;
    c.PushSample(s);
    ASSERT_EQ(Rows(c), 3);
    c.CurTourFinish();
    ASSERT_EQ(Rows(c), 4);
    EXPECT_EQ(c.GetSampleInfo().GetRows()[3].nCount, full);
    ExpectSameSample(Read(c, 3), s);
    EXPECT_EQ(Read(c, 3).u64Time, s.u64Time);
}

TEST_F(VSStore, HeadBytesFollowTheSupportedPids)
{
    // PID 0x1D but not 0x13: the O2 location byte comes back at 0x1D's place.
    CVSSampleContainer c(nullptr);
    tagVSSample_t s = Sample(1700000000000ull, 1);
    ClearPidSupport(&s.stValues, 0x13);
    s.stValues.ucPid13 = 0;
    s.stValues.ucPid1D = 0x5A;
    s.stValues.ucPid1C = 6;
    c.PushSample(s);
    EXPECT_EQ(c.GetSampleInfo().GetO2Location(), 0x5A);
    const tagVSSample_t r = Read(c, 0);
    EXPECT_EQ(r.stValues.ucPid1D, 0x5A);
    EXPECT_EQ(r.stValues.ucPid13, 0);
    EXPECT_EQ(r.stValues.ucPid1C, 6);
}

TEST_F(VSStore, RowPidSetLeavesOutPidsThatRowsNeverHold)
{
    // A modern vehicle announces PIDs up to 0x60: the key set must still be
    // the value PIDs only, or no row would ever count as full.
    tagVSSample_t s = Sample(0, 1);
    uint8_t set[32];
    VSSampleRowPidSet(s.stValues, set);
    for (int pid : {0x13, 0x1C, 0x1D, 0x20, 0x40, 0x4F, 0x50, 0x5A, 0x60}) {
        SCOPED_TRACE(pid);
        EXPECT_EQ(IsPidSupportBit(set, pid), 0);
    }
    for (int pid : {0x01, 0x0D, 0x1E, 0x21, 0x3F, 0x41, 0x4E}) {
        EXPECT_EQ(IsPidSupportBit(set, pid), 1);
    }
}

TEST_F(VSStore, RangeSearchOverRows)
{
    CVSSampleContainer c(nullptr);
    tagVSSample_t s = Sample(1700000000000ull, 1);
    for (int k = 0; k < 10; ++k) {
        s.u64Time = 1700000000000ull + 1000ull * k;
        s.stValues.ucPid0D = static_cast<uint8_t>(k);
        c.PushSample(s);
    }
    const struct {
        int begin, end, count, first;
    } cases[] = {
        {1700000000, 1700000009, 10, 0}, {1700000003, 1700000005, 3, 3}, {1700000010, 1700000020, 0, 0},
        {1600000000, 1699999999, 0, 0},  {1700000009, 1700000009, 1, 9},
    };
    for (const auto& t : cases) {
        int count = -1, first = -1;
        c.GetIdxRangeInTime(t.begin, t.end, &count, &first);
        EXPECT_EQ(count, t.count) << t.begin << ".." << t.end;
        EXPECT_EQ(first, t.first) << t.begin << ".." << t.end;
    }
}

// A tour imported from the adapter is written in one go: the clock does not
// move, so only its first and last rows are full. Reads in order, out of
// order, interleaved with new rows and after the tables are replaced all
// rebuild the pushed samples.
TEST_F(VSStore, ImportedTourWithFullRowsOnlyAtItsEndsReadsBackInAnyOrder)
{
    CVSSampleContainer c(nullptr);
    std::vector<tagVSSample_t> pushed;
    tagVSSample_t s = Sample(1700000000000ull, 1);
    const auto push = [&](int k) {
        s.u64Time = 1700000000000ull + 1000ull * static_cast<uint64_t>(k);
        s.stValues.ucPid0D = static_cast<uint8_t>((k * 7) % 130);
        if (k % 3 == 0) s.stValues.usPid0C = static_cast<uint16_t>(800 + k);
        if (k % 17 == 0) s.stValues.dPid22 += 0.25;
        c.PushSample(s);
        pushed.push_back(s);
    };
    for (int k = 0; k < 400; ++k) push(k);
    ASSERT_EQ(Rows(c), 400);
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        ExpectSameSample(Read(c, i), pushed[static_cast<size_t>(i)]);
    }
    // Rows added after reads: the first full row among them starts the
    // rebuild of those after it.
    SysTestClockAdvance(200000);
    for (int k = 400; k < 450; ++k) push(k);
    c.CurTourFinish();
    const int rows = Rows(c);
    ASSERT_EQ(rows, 451);
    const int full = c.GetSampleInfo().GetRows()[0].nCount;
    EXPECT_EQ(c.GetSampleInfo().GetRows()[400].nCount, full);
    EXPECT_EQ(c.GetSampleInfo().GetRows()[450].nCount, full);
    pushed.push_back(s);
    std::vector<int> order(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    for (int i : order) {
        SCOPED_TRACE(i);
        ExpectSameSample(Read(c, i), pushed[static_cast<size_t>(i)]);
    }
    // The stored form read back, from its end.
    int size = 0;
    c.Pack(static_cast<uint8_t*>(nullptr), size, 0);
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    ASSERT_EQ(c.Pack(buf.data(), size, 0), 0);
    CVSSampleContainer d(nullptr);
    ASSERT_EQ(d.Build(buf.data(), 0, size, 0), 0);
    for (int i = rows - 1; i >= 0; i -= 3) {
        SCOPED_TRACE(i);
        ExpectSameSample(Read(d, i), pushed[static_cast<size_t>(i)]);
    }
}

// Both forms, and the big-endian writer, give back the same store.
TEST_F(VSStore, PackAndBuildReproduceTheStore)
{
    CVSSampleContainer c(nullptr);
    std::vector<tagVSSample_t> pushed = Drive(c, 300);
    c.CurTourFinish();
    for (int form : {0, 1}) {
        SCOPED_TRACE(form);
        int size = 0;
        ASSERT_EQ(c.Pack(static_cast<uint8_t*>(nullptr), size, form), -19);
        std::vector<uint8_t> buf(static_cast<size_t>(size));
        int room = size - 1;
        ASSERT_EQ(c.Pack(buf.data(), room, form), -19);
        room = size;
        ASSERT_EQ(c.Pack(buf.data(), room, form), 0);
        CVSSampleContainer d(nullptr);
        ASSERT_EQ(d.Build(buf.data(), 0, size, form), 0);
        ExpectSameStore(c.GetSampleInfo(), d.GetSampleInfo());
        for (int i = 0; i < Rows(c); i += 17) {
            ExpectSameSample(Read(d, i), Read(c, i));
        }
        std::vector<uint8_t> again(static_cast<size_t>(size));
        ASSERT_EQ(d.Pack(again.data(), room, form), 0);
        EXPECT_EQ(again, buf);
    }
    // Layout: 62-byte head, base info size 8 + rows, little-endian buffer.
    const int size = c.CalcPackDataSize(0);
    std::vector<uint8_t> le(static_cast<size_t>(size));
    int room = size;
    c.Pack(le.data(), room, 0);
    EXPECT_EQ(SysBufReadU32(le.data() + 58, GetByteOrderFlag(1)), 62u);
    EXPECT_EQ(SysBufReadU32(le.data() + 54, GetByteOrderFlag(1)), static_cast<uint32_t>(size - 62));
    EXPECT_EQ(SysBufReadU32(le.data() + 62, GetByteOrderFlag(1)), static_cast<uint32_t>(size - 62 - 8));
    EXPECT_EQ(SysBufReadU32(le.data() + 66, GetByteOrderFlag(1)), static_cast<uint32_t>(Rows(c)));
    EXPECT_EQ(SysBufReadU64(le.data(), GetByteOrderFlag(1)), pushed.front().u64Time);
    using BE = TVSSampleInfoDataTool<2, 0>;
    std::vector<uint8_t> be(static_cast<size_t>(BE::GetSize(c.GetSampleInfo())));
    ASSERT_EQ(BE::Write(nullptr, be.data(), static_cast<int>(be.size()), c.GetSampleInfo()), 0);
    EXPECT_NE(be, le);
    CVSSampleInfo back;
    ASSERT_EQ(BE::Read(nullptr, be.data(), static_cast<int>(be.size()), back), 0);
    ExpectSameStore(c.GetSampleInfo(), back);
}

TEST_F(VSStore, DamagedFormsAreRefusedWithoutLeftovers)
{
    CVSSampleContainer c(nullptr);
    Drive(c, 40);
    int size = c.CalcPackDataSize(0);
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    c.Pack(buf.data(), size, 0);
    // Every truncation of the body is refused (a heap block of exactly that size).
    for (int n = 1; n < size; ++n) {
        std::vector<uint8_t> cut(buf.begin(), buf.begin() + n);
        CVSSampleContainer d(nullptr);
        ASSERT_EQ(d.Build(cut.data(), 0, n, 0), -20) << n;
        EXPECT_TRUE(d.GetSampleInfo().IsEmpty());
    }
    // A row count beyond the bytes.
    std::vector<uint8_t> bad = buf;
    SysBufWriteU32(GetByteOrderFlag(1), 0x7FFFFFFF, bad.data() + 66);
    CVSSampleContainer d(nullptr);
    EXPECT_EQ(d.Build(bad.data(), 0, size, 0), -20);
    // Random damage: refused or loaded, and a loaded store reads and repacks.
    std::mt19937 rng(18);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> m = buf;
        for (int k = 0; k < 4; ++k) m[rng() % m.size()] = static_cast<uint8_t>(rng());
        CVSSampleContainer e(nullptr);
        if (e.Build(m.data(), 0, static_cast<int>(m.size()), 0) != 0) continue;
        int rows = 0;
        e.GetCount(&rows);
        tagVSSample_t s;
        for (int i = 0; i < rows; ++i) e.GetSample(i, &s);
        int need = e.CalcPackDataSize(1);
        std::vector<uint8_t> out(static_cast<size_t>(need));
        EXPECT_EQ(e.Pack(out.data(), need, 1), 0);
    }
}

} // namespace
