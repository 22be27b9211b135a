// Meter statistics: folding values of the three value classes into the
// overall figures and the newest tour record, tour ranges, and the meter
// record file (layout, round trip, damaged files).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "DashboardTestKit.h"
#include "core/dashboard/CVVIMDataBase.h"
#include "core/dashboard/CVVIMDataDouble.h"
#include "core/dashboard/CVVIMDataInt.h"
#include "core/dashboard/CVVIMDataPos.h"
#include "core/dashboard/CVIUnitCtrl.h"
#include "core/dashboard/CVehicleVIUnitMeterInfo.h"
#include "core/link/CVehicleToolBox.h"

using namespace Obd2Core;

namespace {

// The record is zeroed first, so the members that belong to the other kinds are 0 and a mix-up of
// kinds shows as a wrong value.
tagMonitorValue_t Int(int v)
{
    tagMonitorValue_t m{};
    m.iKind = MONITOR_VALUE_INT;
    m.iValue = v;
    return m;
}
tagMonitorValue_t Real(double v)
{
    tagMonitorValue_t m{};
    m.iKind = MONITOR_VALUE_REAL;
    m.dValue = v;
    return m;
}
tagMonitorValue_t Pt(int x, int y)
{
    tagMonitorValue_t m{};
    m.iKind = MONITOR_VALUE_POINT;
    m.ptValue = {x, y};
    return m;
}
// Only the last byte of the uuid is set, so tours differ exactly when their ids do. The update
// time and everything else stay zero.
tagTourSample_t Tour(uint8_t id, int begin, int end)
{
    tagTourSample_t t;
    std::memset(&t, 0, sizeof(t));
    t.uuid.Data4[7] = id;
    t.nBeginTime = begin;
    t.nEndTime = end;
    return t;
}

// Runs on an installed clock that starts at tick 1000 and wall time 1700000000. The expected
// record and reset times below are derived from that start.
class VVIMStat : public ::testing::Test {
protected:
    void SetUp() override { SysTestClockInstall(1000, 1700000000); }
    void TearDown() override { SysTestClockRemove(); }
};

} // namespace

TEST_F(VVIMStat, IntegerFiguresAndTheCurrentTourRecord)
{
    CVVIMDataInt d;
    tagTourSample_t t = Tour(1, 1699999000, 1699999500);
    // The record has to exist before the values arrive, because a value is folded into the newest
    // tour record at the moment it is added.
    d.BeginTourRecord(&t);
    for (int v : {5, -3, 10}) {
        tagMonitorValue_t m = Int(v);
        d.AddValue(&m);
    }
    tagMonitorValue_t out{};
    d.GetMinValue(&out);
    EXPECT_EQ(out.iKind, 0);
    EXPECT_EQ(out.iValue, -3);
    d.GetMaxValue(&out);
    EXPECT_EQ(out.iValue, 10);
    d.GetLastValue(&out);
    EXPECT_EQ(out.iValue, 10);
    // The sum 5 - 3 + 10 is 12 over three values, so the average is 4. The record must reach the
    // same figure from its own sum and count.
    d.GetAvgValue(&out);
    EXPECT_EQ(out.iValue, 4);
    EXPECT_EQ(d.GetValueCount(), 3);
    EXPECT_EQ(d.Figures().total.v, 12);
    ASSERT_EQ(d.GetTourRecordCount(), 1);
    CVVIMTourRecordBase* r = d.GetTourRecordByIdx(0);
    EXPECT_EQ(r->GetValueCount(), 3);
    r->GetMinValue(&out);
    EXPECT_EQ(out.iValue, -3);
    r->GetAvgValue(&out);
    EXPECT_EQ(out.iValue, 4);
    EXPECT_EQ(r->m_nBeginTime, 1699999000);
    // The expected time is the installed clock's, not the tour's own end of 1699999500.
    EXPECT_EQ(r->m_nUpdateTime, 1700000000) << "the record's time follows its last value";
    // Truncation toward zero, not floor.
    CVVIMDataInt n;
    // The sum is -7 over two values. Integer division gives -3, where a floor would give -4.
    for (int v : {-3, -4}) {
        tagMonitorValue_t m = Int(v);
        n.AddValue(&m);
    }
    n.GetAvgValue(&out);
    EXPECT_EQ(out.iValue, -3);
}

TEST_F(VVIMStat, PointsKeepTheBoundingBoxAndResetClearsBothSums)
{
    CVVIMDataPos d;
    // The corners are taken per axis, so neither has to be a point that was added: (1,9) and (4,2)
    // give minimum (1,2) and maximum (4,9). The averages are 5 / 2 = 2 and 11 / 2 = 5, truncated
    // per axis.
    tagMonitorValue_t a = Pt(1, 9), b = Pt(4, 2), out{};
    d.AddValue(&a);
    d.AddValue(&b);
    d.GetMinValue(&out);
    EXPECT_EQ(out.iKind, 4);
    EXPECT_EQ(out.ptValue.x, 1);
    EXPECT_EQ(out.ptValue.y, 2);
    d.GetMaxValue(&out);
    EXPECT_EQ(out.ptValue.x, 4);
    EXPECT_EQ(out.ptValue.y, 9);
    d.GetAvgValue(&out);
    EXPECT_EQ(out.ptValue.x, 2);
    EXPECT_EQ(out.ptValue.y, 5);
    tagTourSample_t t = Tour(2, 1, 2);
    d.BeginTourRecord(&t);
    // 5000 ms move the wall time on by 5 s, which is where the expected begin time 1700000005
    // comes from.
    SysTestClockAdvance(5000);
    d.ResetStat();
    EXPECT_EQ(d.GetTourRecordCount(), 0);
    EXPECT_EQ(d.m_nBeginTime, 1700000005);
    // With a single value after the reset the average must be that value. A leftover x sum of 5 or
    // y sum of 11 would shift it on that axis.
    tagMonitorValue_t c = Pt(-7, 3);
    d.AddValue(&c);
    d.GetAvgValue(&out);
    EXPECT_EQ(out.ptValue.x, -7);
    EXPECT_EQ(out.ptValue.y, 3);
}

TEST_F(VVIMStat, RealWithoutValuesAveragesZero)
{
    CVVIMDataDouble d;
    // The output starts as an integer 99, so the call has to overwrite both kind and value even
    // when there is nothing to average and the count to divide by is 0.
    tagMonitorValue_t out = Int(99);
    d.GetAvgValue(&out);
    EXPECT_EQ(out.iKind, 3);
    EXPECT_EQ(out.dValue, 0.0);
    // (1.5 + 2) / 2 is 1.75. Reading the second value's real member instead of its integer would
    // add 0 and give 0.75.
    tagMonitorValue_t v1 = Real(1.5), v2 = Int(2);  // an integer value folds as its real
    d.AddValue(&v1);
    d.AddValue(&v2);
    d.GetAvgValue(&out);
    EXPECT_DOUBLE_EQ(out.dValue, 1.75);
}

TEST_F(VVIMStat, TourRecordRanges)
{
    CVVIMDataInt d;
    // Starts at a value that is no valid answer here, to show that an empty list still writes
    // index 0.
    int first = 7;
    EXPECT_EQ(d.GetTourRecordRange(0, 100, &first), 0);
    EXPECT_EQ(first, 0);
    // Three ascending tours that do not overlap: 10..20, 30..40 and 50..60, at indexes 0 to 2.
    for (auto [b, u] : {std::pair{10, 20}, {30, 40}, {50, 60}}) {
        tagTourSample_t t = Tour(static_cast<uint8_t>(b), b, u);
        d.BeginTourRecord(&t);
    }
    // A tour counts only if it lies wholly inside the range, both ends included, so 10..60 takes
    // all three. The first index is reported even when the count is 0: for 25..35 it is 1, because
    // tour 30..40 is the first to begin in the range but ends after it. With no tour beginning in
    // the range, as for 61..100, it is 0.
    struct Case {
        int begin, end, count, first;
    } cases[] = {{25, 45, 1, 1}, {0, 100, 3, 0}, {25, 35, 0, 1}, {61, 100, 0, 0}, {0, 15, 0, 0}, {10, 60, 3, 0}};
    for (const Case& c : cases) {
        first = -9;
        EXPECT_EQ(d.GetTourRecordRange(c.begin, c.end, &first), c.count) << c.begin << ".." << c.end;
        EXPECT_EQ(first, c.first) << c.begin << ".." << c.end;
    }
}

TEST_F(VVIMStat, TourRecordRemovalAndForeignRecords)
{
    CVVIMDataInt d;
    tagTourSample_t a = Tour(1, 1, 2), b = Tour(2, 3, 4);
    d.BeginTourRecord(&a);
    d.BeginTourRecord(&b);
    EXPECT_EQ(d.RemoveTourRecord(a.uuid), 0);
    EXPECT_EQ(d.RemoveTourRecord(a.uuid), 0) << "an absent tour is not an error";
    ASSERT_EQ(d.GetTourRecordCount(), 1);
    // Begin time 3 identifies the second tour, so the right record was removed and the other moved
    // up to index 0.
    EXPECT_EQ(d.GetTourRecordByIdx(0)->m_nBeginTime, 3);
    // A record of another value class is refused (and freed).
    d.AppendTourRecord(new TVVIMTourRecord<CVVIMTypeDouble>());
    EXPECT_EQ(d.GetTourRecordCount(), 1);
}

// The meter record file of a real board's meter.
class MeterFile : public DashTest::DashFixture {
protected:
    // The tool box gets the core tools and then the vehicle's uuid. The record file's path is
    // built from that vehicle, the board and the meter, so all must be set before a test asks for
    // a path.
    void SetUp() override
    {
        DashFixture::SetUp();
        ASSERT_EQ(m_ctrl.Init(&m_core->m_tb), 0);
        m_vehicle.Data1 = 0x1234;
        m_vtb.SetCoreTools(&m_core->m_tb);
        m_vtb.SetUuid(&m_vehicle);
        m_board.Data1 = 0xB0A4D;
    }
    // The controller was initialised with the core's tool box, so it is shut down before the base
    // fixture takes the core away.
    void TearDown() override
    {
        m_ctrl.Uninit();
        DashFixture::TearDown();
    }
    // The caller owns the reference it gets and has to call Release on it.
    IVIMeter* Meter(int item)
    {
        IVIMeter* m = nullptr;
        EXPECT_EQ(m_ctrl.CreateMeter(item, &m, 0.0f), 0);
        return m;
    }
    CVIUnitCtrl m_ctrl;
    CVehicleToolBox m_vtb;
    _taguuid_t m_vehicle{};
    _taguuid_t m_board{};
};

TEST_F(MeterFile, LayoutAndRoundTripOfEachValueClass)
{
    struct Case {
        int item;
        int type;
        size_t tourRecord;
        // Offset of the tour record count inside the body, which starts after the 16-byte head.
        // The fixed figures before it grow with the width of the value class.
        size_t countAt;
    } cases[] = {{1052, 0, 48, 68}, {1039, 1, 60, 80}, {3, 2, 68, 88}};
    for (const Case& c : cases) {
        IVIMeter* meter = Meter(c.item);
        ASSERT_NE(meter, nullptr);
        auto info = std::make_unique<CVehicleVIUnitMeterInfo>(&m_vtb, m_board, meter);
        ASSERT_NE(info->GetData(), nullptr) << c.item;
        ASSERT_EQ(info->GetData()->m_nDataType, c.type);
        // One tour and one value, so the file holds exactly one tour record and its size can be
        // worked out.
        tagTourSample_t t = Tour(3, 1699990000, 1699990100);
        info->GetData()->BeginTourRecord(&t);
        tagMonitorValue_t v = c.type == 0 ? Int(42) : c.type == 1 ? Real(42.5) : Pt(42, -42);
        info->GetData()->AddValue(&v);
        ASSERT_EQ(info->WriteFile(), 0);
        char path[SYS_MAX_PATH];
        info->GetFilePath(path);
        const std::string expect = m_core->m_dir + "vehicle_" + DashTest::UuidText(m_vehicle) + "/vi/" +
                                   DashTest::UuidText(m_board) + "/" + DashTest::UuidText(info->GetMeterUuid()) +
                                   "/mgr.db";
        EXPECT_EQ(std::string(path), expect);
        std::vector<uint8_t> b = DashTest::ReadBytes(path);
        // Head, fixed figures, 4-byte count and one tour record: the integer meter gives 16 + 68 +
        // 4 + 48 = 136 bytes, the real one 160 and the point one 176.
        ASSERT_EQ(b.size(), 16 + c.countAt + 4 + c.tourRecord);
        EXPECT_EQ(DashTest::U32(b, 0), 1u);
        EXPECT_EQ(DashTest::U32(b, 8), 16u);
        // The size in the head covers the body alone, so it is the file size less 16.
        EXPECT_EQ(DashTest::U32(b, 12), c.countAt + 4 + c.tourRecord);
        EXPECT_EQ(DashTest::U32(b, 16), static_cast<uint32_t>(c.type));
        EXPECT_EQ(std::memcmp(b.data() + 20, &m_board, 16), 0);
        EXPECT_EQ(DashTest::U32(b, 16 + c.countAt), 1u) << "tour record count";
        EXPECT_TRUE(DashTest::DashFixture::Exists(std::string(path) + ".crc"));

        // A second object for the same meter starts without the figures, so what it reports below
        // must have come from the file.
        auto again = std::make_unique<CVehicleVIUnitMeterInfo>(&m_vtb, m_board, meter);
        ASSERT_EQ(again->ReadFile(), 0);
        tagMonitorValue_t out{};
        again->GetData()->GetLastValue(&out);
        if (c.type == 0) {
            EXPECT_EQ(out.iValue, 42);
        } else if (c.type == 1) {
            EXPECT_EQ(out.dValue, 42.5);
        } else {
            EXPECT_EQ(out.ptValue.y, -42);
        }
        ASSERT_EQ(again->GetData()->GetTourRecordCount(), 1);
        EXPECT_EQ(again->GetData()->GetTourRecordByIdx(0)->m_nBeginTime, 1699990000);
        EXPECT_EQ(again->GetData()->GetTourRecordByIdx(0)->GetValueCount(), 1);
        meter->Release();
    }
}

TEST_F(MeterFile, DamagedFilesLeaveFreshStatistics)
{
    IVIMeter* meter = Meter(1052);
    auto info = std::make_unique<CVehicleVIUnitMeterInfo>(&m_vtb, m_board, meter);
    tagMonitorValue_t v = Int(7);
    // Three values make the good file's count non-zero. A count of 0 after a failed read then
    // proves that nothing of the file was kept.
    for (int i = 0; i < 3; ++i) info->GetData()->AddValue(&v);
    ASSERT_EQ(info->WriteFile(), 0);
    char path[SYS_MAX_PATH];
    info->GetFilePath(path);
    const std::vector<uint8_t> good = DashTest::ReadBytes(path);
    // Without the backup and the check value beside it, the read has to judge the damaged bytes
    // themselves and cannot fall back to a good copy.
    std::filesystem::remove(std::string(path) + ".sto");
    std::filesystem::remove(std::string(path) + ".crc");

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // 40 bytes are the head and 24 bytes of a body that the head says is 72 long.
    cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 40)});
    std::vector<uint8_t> hugeCount = good;
    uint32_t n = 0x7FFFFFFF;
    // The integer meter keeps its tour count at body offset 68. This count times 48 bytes per
    // record no longer fits in 32 bits, so a bounds check must not be done on a wrapped product.
    std::memcpy(hugeCount.data() + 16 + 68, &n, 4);
    cases.push_back({"tour count past the end", hugeCount});
    std::vector<uint8_t> negCount = good;
    int32_t neg = -1;
    std::memcpy(negCount.data() + 16 + 68, &neg, 4);
    cases.push_back({"negative tour count", negCount});
    std::vector<uint8_t> version = good;
    // The version is the first little-endian field and is written as 1, so changing its low byte
    // makes it 2.
    version[0] = 2;
    cases.push_back({"newer version", version});
    for (const Case& c : cases) {
        DashTest::WriteBytes(path, c.bytes);
        auto again = std::make_unique<CVehicleVIUnitMeterInfo>(&m_vtb, m_board, meter);
        EXPECT_NE(again->ReadFile(), 0) << c.what;
        // A failed read still leaves a usable statistics object, so callers need no null check
        // after it.
        ASSERT_NE(again->GetData(), nullptr);
        EXPECT_EQ(again->GetData()->GetValueCount(), 0) << c.what;
    }
    // A stored data type that differs from the meter's is taken as stored.
    std::vector<uint8_t> asReal = good;
    // The real class has its tour count at body offset 80, so a body without tours is 84 bytes.
    // The resize adds zero bytes to the 88 of the integer file.
    asReal.resize(16 + 84);
    int32_t one = 1;
    std::memcpy(asReal.data() + 16, &one, 4);
    int32_t zero = 0;
    std::memcpy(asReal.data() + 16 + 80, &zero, 4);
    uint32_t size = 84;
    // The size in the head must follow the longer body, or the two would disagree.
    std::memcpy(asReal.data() + 12, &size, 4);
    DashTest::WriteBytes(path, asReal);
    // Commits the edited bytes so that the check data beside the file belongs to them.
    ASSERT_EQ(SysSafeFileCommit(path), 1);
    auto real = std::make_unique<CVehicleVIUnitMeterInfo>(&m_vtb, m_board, meter);
    EXPECT_EQ(real->ReadFile(), 0);
    // The meter is an integer one of type 0, so the 1 can only come from the file.
    EXPECT_EQ(real->GetData()->m_nDataType, 1);
    meter->Release();
}
