// Trace reports: filling, the stored record byte for byte, file and buffer
// round trips, the value accessors, and readers of hostile records.

#include <cstring>
#include <filesystem>
#include <fstream>

#include "TraceReportTestKit.h"
#include "core/diagnosis/CVDTReportInfo.h"
#include "core/diagnosis/CVDUnitReportMgrInfo.h"
#include "core/samples/SeriesStat.h"

using namespace Obd2Core;
using namespace TraceTest;

namespace {

// Copying through memcpy lets a word be read at an unaligned place, which a title of any length
// can cause. The bytes are taken in the host's order, and nothing checks the range, so at + 4 must
// not pass the end of b.
uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Overwrites exactly four bytes and leaves the size of the record alone. A field of two bytes
// patched this way also loses the two bytes behind it, which matters for the title length in the
// refusal cases below.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

// Opens a new report from a copy of the bytes and passes on the result of the open. On success the
// caller owns *out and must release it; on failure the report is released here and *out is null,
// so a refused record leaves nothing to clean up.
int OpenBuffer(CVehicleToolBox* vtb, const std::vector<uint8_t>& bytes, CVehicleDiagnoseTraceReport** out)
{
    auto* r = new CVehicleDiagnoseTraceReport(vtb, nullptr);
    // Exactly the record's bytes on the heap, so a read past them is seen.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() + (bytes.empty() ? 1 : 0)]);
    if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
    // The copy is freed when this function returns, while the tests go on using the report. Their
    // checks therefore hold only if the report keeps nothing that points into the buffer.
    const int result = r->OpenFromBuffer(copy.get(), static_cast<int>(bytes.size()));
    if (result != 0) {
        r->Release();
        *out = nullptr;
    } else {
        *out = r;
    }
    return result;
}

} // namespace

// The 86 bytes are a head of 20 and a base info of 66. With an empty title the two-byte title
// length stands at base info offset 60 and the item count at 62, and 62 + 4 = 66.
TEST_F(TraceReportFixture, EmptyReportIsAn86ByteRecord)
{
    SetItems({});
    auto* r = Begun();
    ASSERT_EQ(r->CalcPackSize(), 86);
    const std::vector<uint8_t> b = Packed(r);
    EXPECT_EQ(U32(b, 0), 1u);
    EXPECT_EQ(U32(b, 4), 1u);
    // The third and fourth words of the head place the base info: it starts at byte 20 and is 66
    // bytes long, which ends exactly at byte 86.
    EXPECT_EQ(U32(b, 8), 20u);
    EXPECT_EQ(U32(b, 12), 66u);
    EXPECT_EQ(U32(b, 16), 2u);
    EXPECT_EQ(U32(b, 20 + 62), 0u);   // no items
    EXPECT_EQ(IsTraceReportData(b.data(), static_cast<int>(b.size())), 1);
    EXPECT_EQ(IsModeReportData(b.data(), static_cast<int>(b.size())), 0);
    // Pack with no room: -19 with the size, nothing written.
    int size = 0;
    EXPECT_EQ(r->Pack(nullptr, &size), -19);
    EXPECT_EQ(size, 86);
    r->Release();
}

// A block is 12 bytes (item id, header length, sample count) followed by its samples. Each sample
// is a 4-byte time offset and a value: 8 bytes for a point or a real, 4 for an integer. Two
// samples thus give 12 + 2 * 12 = 36 or 12 + 2 * 8 = 28 bytes.
TEST_F(TraceReportFixture, BlocksSizedByTheItemsKind)
{
    SetItems({kPoint, kAirFlow, kRpm});
    auto* r = Begun();
    for (int i = 0; i < 2; ++i) {
        // The clock moves before the values are added, so the three series get samples at 250 ms
        // and 500 ms and none at 0.
        SysTestClockAdvance(250);
        EXPECT_EQ(r->AddValue(kPoint, Point(11 + i, 22 + i)), 0);
        EXPECT_EQ(r->AddValue(kAirFlow, Real(3.5 + i)), 0);
        EXPECT_EQ(r->AddValue(kRpm, Int(800 + i)), 0);
    }
    // The refused value must not leave a trace in the record, or the exact size checked below
    // would be off.
    EXPECT_EQ(r->AddValue(kSpeed, Int(1)), -17);   // no series for the item
    const std::vector<uint8_t> b = Packed(r);
    // 66 + 3 offsets, then blocks of 36 (point), 36 (real) and 28 (integer).
    ASSERT_EQ(b.size(), 20u + 66 + 12 + 36 + 36 + 28);
    // Block offsets in the record count from the start of the base info, not of the record, so
    // each position below is base plus a stored offset. The first block lies at 66 + 3 * 4 = 78,
    // the next ones at 114 and 150.
    const size_t base = 20;
    EXPECT_EQ(U32(b, base + 62), 3u);
    EXPECT_EQ(U32(b, base + 66), 78u);
    EXPECT_EQ(U32(b, base + 70), 78u + 36);
    EXPECT_EQ(U32(b, base + 74), 78u + 72);
    EXPECT_EQ(U32(b, base + 78), static_cast<uint32_t>(kPoint));
    EXPECT_EQ(U32(b, base + 82), 8u);
    EXPECT_EQ(U32(b, base + 86), 2u);
    EXPECT_EQ(U32(b, base + 90), 250u);   // first offset
    // The second block's first sample: offset 250, then the double.
    double d = 0;
    // From the base info, 78 + 36 skips to the second block, and 16 skips its 12 bytes of header
    // and the 4-byte time of its first sample. The double there need not be aligned, hence memcpy.
    std::memcpy(&d, b.data() + base + 78 + 36 + 16, 8);
    EXPECT_EQ(d, 3.5);
    r->Release();
}

// One report is finished, then read back by two paths, from its file and from its packed bytes.
// Both readers must pack to the same bytes and answer the accessors alike. The fourth item gets no
// value on purpose, so that an empty series makes the trip too.
TEST_F(TraceReportFixture, FileAndBufferRoundTrip)
{
    SetItems({kPoint, kAirFlow, kRpm, kO2B1S1});
    auto* r = Begun(1);
    SysTestClockAdvance(100);
    r->AddValue(kRpm, Int(750));
    // This puts the second engine speed sample, the air flow and the point at 100 + 1900 = 2000
    // ms. The 999 ms added before the finish belong to no sample and show up only in the time
    // spent.
    SysTestClockAdvance(1900);
    r->AddValue(kRpm, Int(-3));
    r->AddValue(kAirFlow, Real(-0.125));
    r->AddValue(kPoint, Point(-11600000, 3990000));
    SysTestClockAdvance(999);
    ASSERT_EQ(r->SetTitle(u"Morning run"), 0);
    ASSERT_EQ(r->FinishAndSave(), 0);
    EXPECT_TRUE(std::filesystem::exists(TracePath(r)));
    EXPECT_TRUE(std::filesystem::exists(TracePath(r) + ".crc"));
    EXPECT_EQ(r->AddValue(kRpm, Int(1)), -1);   // no longer open
    int spent = 0, begin = 0, end = 0;
    r->GetSpendMilliSecond(&spent);
    r->GetBeginTime(&begin);
    r->GetEndTime(&end);
    EXPECT_EQ(spent, 2999);
    // The end time is in whole seconds: 2999 ms count as 2, not 3.
    EXPECT_EQ(end, begin + 2);
    const std::vector<uint8_t> packed = Packed(r);

    // The file is found by the unit's and the report's ids together, so both are taken from the
    // saved report.
    _taguuid_t unit, id;
    r->GetUnitUuid(&unit);
    r->GetReportUuid(&id);
    auto* f = NewTrace();
    ASSERT_EQ(f->OpenFromFile(unit, id), 0);
    EXPECT_EQ(f->OpenFromFile(unit, id), -1);   // already valid
    EXPECT_EQ(Packed(f), packed);
    CVehicleDiagnoseTraceReport* b = nullptr;
    ASSERT_EQ(OpenBuffer(&m_vtb, packed, &b), 0);
    EXPECT_EQ(Packed(b), packed);

    for (CVehicleDiagnoseTraceReport* x : {f, b}) {
        char16_t title[64];
        x->GetTitle(title);
        EXPECT_EQ(std::u16string(title), u"Morning run");
        int n = 0;
        x->GetCheckItemCnt(&n);
        EXPECT_EQ(n, 4);
        // Items keep the order given to SetItems, so index 2 is the engine speed. With four items,
        // index 4 is the first one out of range and gives -4.
        tagMonitorItem_t item;
        ASSERT_EQ(x->GetCheckItem(2, &item), 0);
        EXPECT_EQ(item.iItemId, kRpm);
        EXPECT_EQ(std::u16string(item.szTitle), u"Engine speed");
        EXPECT_EQ(std::u16string(item.szUnit), u"rpm");
        ASSERT_EQ(x->GetCheckItem(3, &item), 0);
        EXPECT_EQ(std::u16string(item.szTitle), u"O2 B1S1 voltage (L1)");   // flags bit 0 set
        EXPECT_EQ(x->GetCheckItem(4, &item), -4);
        tagMonitorItemValue_t v;
        ASSERT_EQ(x->GetItemFirstValue(kRpm, &v), 0);
        EXPECT_EQ(v.stValue.iValue, 750);
        ASSERT_EQ(x->GetItemLastValue(kRpm, &v), 0);
        EXPECT_EQ(v.stValue.iValue, -3);
        EXPECT_EQ(x->GetItemFirstValue(kO2B1S1, &v), -17);   // a series without samples
        EXPECT_EQ(x->GetItemFirstValue(kSpeed, &v), -17);    // no series

        tagMonitorValueSamples_t all;
        // Sample times come back as absolute milliseconds: the begin time in seconds times 1000,
        // plus the stored offset. The element type behind pValues follows the item's kind, int32_t
        // for the engine speed and tagPoint_t for the point, so the cast must match it. The arrays
        // are given back with FreeMonitorValueSamples.
        ASSERT_EQ(x->GetItemAllValue(kRpm, &all), 0);
        ASSERT_EQ(all.nCount, 2);
        EXPECT_EQ(all.nBeginTime, begin);
        EXPECT_EQ(all.pBegins[0], static_cast<int64_t>(begin) * 1000 + 100);
        EXPECT_EQ(all.pEnds[1], static_cast<int64_t>(begin) * 1000 + 2000);
        EXPECT_EQ(static_cast<int32_t*>(all.pValues)[1], -3);
        FreeMonitorValueSamples(&all);
        ASSERT_EQ(x->GetItemAllValue(kPoint, &all), 0);
        ASSERT_EQ(all.nCount, 1);
        EXPECT_EQ(static_cast<tagPoint_t*>(all.pValues)[0].x, -11600000);
        FreeMonitorValueSamples(&all);
        // A series without samples is a success with a count of 0 and a null array, while an item
        // without a series is -17. Callers must tell the two apart by the result, not by the
        // count.
        ASSERT_EQ(x->GetItemAllValue(kO2B1S1, &all), 0);
        EXPECT_EQ(all.nCount, 0);
        EXPECT_EQ(all.pBegins, nullptr);
        EXPECT_EQ(x->GetItemAllValue(kSpeed, &all), -17);
    }
    f->Release();
    b->Release();
    r->Release();
}

// The calls must come in the order CreateNew, BeginFill, AddValue, FinishAndSave. A call made too
// early or twice returns -1, and the report can still go on with the right one. Only the kind can
// be asked before the report is valid.
TEST_F(TraceReportFixture, OutOfOrderAndNotValid)
{
    SetItems({kRpm});
    auto* r = NewTrace();
    int v = 0;
    EXPECT_EQ(r->GetKind(&v), 0);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(r->GetBeginTime(&v), -1);
    EXPECT_EQ(r->CalcPackSize(), 0);
    EXPECT_EQ(r->BeginFill(0), -1);
    EXPECT_EQ(r->AddValue(kRpm, Int(1)), -1);
    EXPECT_EQ(r->FinishAndSave(), -1);
    ASSERT_EQ(r->CreateNew(m_trace), 0);
    EXPECT_EQ(r->CreateNew(m_trace), -1);
    EXPECT_EQ(r->AddValue(kRpm, Int(1)), -1);   // not begun
    EXPECT_EQ(r->FinishAndSave(), -1);
    ASSERT_EQ(r->BeginFill(0), 0);
    EXPECT_EQ(r->BeginFill(0), -1);
    r->Release();
    _taguuid_t none{};
    auto* missing = NewTrace();
    EXPECT_EQ(missing->OpenFromFile(none, none), -1);
    missing->Release();
}

// Edits a packed record by hand to fix how its times are computed and how an overlong title is
// read.
TEST_F(TraceReportFixture, TimesAndTitleOfAStoredRecord)
{
    SetItems({kRpm, kSpeed});
    auto* r = Begun();
    r->AddValue(kRpm, Int(5));
    std::vector<uint8_t> b = Packed(r);
    r->Release();
    // Base info offset 48 holds the begin time in seconds and 52 the time spent in milliseconds.
    // The end is then 1000 + 2999 / 1000 = 1002, with the division rounding down.
    Put32(b, 20 + 48, 1000);
    Put32(b, 20 + 52, 2999);
    CVehicleDiagnoseTraceReport* x = nullptr;
    ASSERT_EQ(OpenBuffer(&m_vtb, b, &x), 0);
    int end = 0;
    x->GetEndTime(&end);
    EXPECT_EQ(end, 1002);
    tagMonitorValueSamples_t all;
    ASSERT_EQ(x->GetItemAllValue(kRpm, &all), 0);
    // The value was added without moving the clock, so its offset is 0 and its time is 1000 * 1000
    // ms.
    EXPECT_EQ(all.pBegins[0], 1000000 + static_cast<int64_t>(0));
    FreeMonitorValueSamples(&all);
    x->Release();

    // A title of 70 units: the first 63 are kept and reading goes on after
    // all 70 (the items behind it are read).
    std::vector<uint8_t> t(b.begin(), b.begin() + 20 + 60);
    // The title length counts UTF-16 units, not bytes, so 70 units take 140 bytes. It fits the low
    // byte, which is why the high byte is pushed as 0.
    const uint16_t len = 70;
    t.push_back(static_cast<uint8_t>(len));
    t.push_back(0);
    for (int i = 0; i < 70; ++i) {
        t.push_back(static_cast<uint8_t>('a' + i % 26));
        t.push_back(0);
    }
    // The rest of the base info: count and offsets moved by 140 bytes.
    std::vector<uint8_t> rest(b.begin() + 20 + 62, b.end());
    // The rest starts behind the two bytes of the old title length, which works only because the
    // old title was empty. Its first word is the item count, and the block offsets follow from
    // byte 4 on.
    const uint32_t n = U32(rest, 0);
    // Offsets count from the start of the base info, and the longer title lies before every block,
    // so each offset grows by the same 140.
    for (uint32_t i = 0; i < n; ++i) Put32(rest, 4 + 4 * i, U32(rest, 4 + 4 * i) + 140);
    t.insert(t.end(), rest.begin(), rest.end());
    // The base info length in the head has to cover the longer title as well: it is the whole
    // record less the head of 20 bytes.
    Put32(t, 12, static_cast<uint32_t>(t.size() - 20));
    ASSERT_EQ(OpenBuffer(&m_vtb, t, &x), 0);
    char16_t title[64];
    x->GetTitle(title);
    EXPECT_EQ(std::u16string(title).size(), 63u);
    // The last unit kept is number 62, and 62 % 26 = 10 makes it 'k'. The 64th place of the array
    // is left for the terminating zero.
    EXPECT_EQ(title[62], u'a' + 62 % 26);
    int count = 0;
    x->GetCheckItemCnt(&count);
    EXPECT_EQ(count, 2);
    tagMonitorItemValue_t v;
    ASSERT_EQ(x->GetItemLastValue(kRpm, &v), 0);
    EXPECT_EQ(v.stValue.iValue, 5);
    x->Release();
}

// Without a known kind the size of a sample is unknown, so the block cannot be read. The offset
// table still leads to the next block, and the report opens with one item fewer instead of being
// refused.
TEST_F(TraceReportFixture, BlockOfAnUnknownItemIsPassedOver)
{
    SetItems({kRpm, kSpeed});
    auto* r = Begun();
    r->AddValue(kRpm, Int(7));
    r->AddValue(kSpeed, Int(9));
    std::vector<uint8_t> b = Packed(r);
    r->Release();
    const size_t firstBlock = 20 + U32(b, 20 + 66);
    Put32(b, firstBlock, 999);   // no value kind
    CVehicleDiagnoseTraceReport* x = nullptr;
    ASSERT_EQ(OpenBuffer(&m_vtb, b, &x), 0);
    int count = 0;
    x->GetCheckItemCnt(&count);
    EXPECT_EQ(count, 1);
    tagMonitorItemValue_t v;
    ASSERT_EQ(x->GetItemLastValue(kSpeed, &v), 0);
    EXPECT_EQ(v.stValue.iValue, 9);
    x->Release();
}

// Starts from one good record and damages one thing at a time, so that each refusal has a single
// cause. A point or real block here holds 12 + 3 * 12 = 48 bytes.
TEST_F(TraceReportFixture, HostileRecordsAreRefused)
{
    SetItems({kPoint, kAirFlow, kRpm});
    auto* r = Begun();
    for (int i = 0; i < 3; ++i) {
        r->AddValue(kPoint, Point(i, i));
        r->AddValue(kAirFlow, Real(i));
        r->AddValue(kRpm, Int(i));
    }
    const std::vector<uint8_t> good = Packed(r);
    r->Release();
    CVehicleDiagnoseTraceReport* x = nullptr;
    // Every cut of the record.
    for (size_t n = 0; n < good.size(); ++n) {
        // The lengths run from 0 to one byte short of the whole. Only a result other than 0 is
        // asked for, since the code may depend on where the cut falls.
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        EXPECT_NE(OpenBuffer(&m_vtb, cut, &x), 0) << n;
    }
    // The place is counted from the start of the record, and the value replaces four bytes there.
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
        int expect;
    };
    const size_t base = 20;
    const size_t block0 = base + U32(good, base + 66);
    const size_t block1 = base + U32(good, base + 70);
    // Several values are chosen to wrap in 32-bit arithmetic. A base info length of 0xFFFFFFF0
    // plus its offset 20 would wrap to 4, and 0x40000000 samples of 12 bytes to 0, so both would
    // pass a careless bounds check. The title case also clears the low half of the item count,
    // because the patch is four bytes wide.
    const Case cases[] = {
        {"version 2", 0, 2, -20},
        {"base info offset inside the head", 8, 4, -1},
        {"base info beyond the record", 12, 0xFFFFFFF0u, -1},
        {"base info too short", 12, 60, -1},
        {"title beyond the base info", base + 60, 0xFFFF, -1},
        {"negative item count", base + 62, 0xFFFFFFFFu, -1},
        {"huge item count", base + 62, 0x10000000u, -1},
        {"block inside the offset table", base + 66, 4, -1},
        {"block beyond the base info", base + 66, 0x7FFFFFF0u, -1},
        {"blocks overlapping", base + 70, U32(good, base + 66), -1},
        {"header length below 8", block0 + 4, 4, -1},
        {"header length beyond the block", block0 + 4, 0xFFFFFFF0u, -1},
        {"sample count beyond the bytes", block0 + 8, 4, -1},
        {"huge sample count", block1 + 8, 0x40000000u, -1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        Put32(bad, c.at, c.value);
        EXPECT_EQ(OpenBuffer(&m_vtb, bad, &x), c.expect) << c.what;
    }
    // A refused read leaves the report not valid and ready for a good one.
    auto* y = NewTrace();
    std::vector<uint8_t> bad = good;
    Put32(bad, base + 62, 0x10000000u);
    EXPECT_EQ(y->OpenFromBuffer(bad.data(), static_cast<int>(bad.size())), -1);
    EXPECT_EQ(y->CalcPackSize(), 0);
    EXPECT_EQ(y->OpenFromBuffer(good.data(), static_cast<int>(good.size())), 0);
    EXPECT_EQ(Packed(y), good);
    y->Release();
}

// Shows that a file that is whole but of a foreign version is refused by its content, and that the
// refusal does not delete it.
TEST_F(TraceReportFixture, DamagedFileIsRefusedAndKept)
{
    SetItems({kRpm});
    auto* r = Begun();
    r->AddValue(kRpm, Int(1));
    ASSERT_EQ(r->FinishAndSave(), 0);
    const std::string path = TracePath(r);
    _taguuid_t unit, id;
    r->GetUnitUuid(&unit);
    r->GetReportUuid(&id);
    r->Release();
    // Write a version-2 record in place and commit it as a safe file.
    std::vector<uint8_t> bytes;
    {
        // The inner block closes the input stream before the same path is opened for writing.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    Put32(bytes, 0, 2);
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // commit below needs the complete file on disk.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    // Committing makes the patched file valid as a file again. Otherwise the read could fail on
    // file integrity and never come to the version, which must give -20 as it does from a buffer.
    ASSERT_EQ(SysSafeFileCommit(path.c_str()), 1);
    auto* x = NewTrace();
    EXPECT_EQ(x->OpenFromFile(unit, id), -20);
    EXPECT_TRUE(std::filesystem::exists(path));
    x->Release();
}

// The cap counts the samples of the whole report and not of each series: two items share it in
// turn, and each ends with kMaxSamples / 2.
TEST_F(TraceReportFixture, RecordingStopsTakingValuesAtTheCap)
{
    SetItems({kRpm, kSpeed});
    auto* r = Begun();
    for (int i = 0; i < CVDTReportInfo::kMaxSamples; ++i) {
        // ASSERT ends the test at the first refused value, so an early cap does not print a
        // failure for every later round.
        ASSERT_EQ(r->AddValue(i % 2 == 0 ? kRpm : kSpeed, Int(i)), 0);
    }
    EXPECT_EQ(r->AddValue(kRpm, Int(1)), -19);
    tagMonitorItemValue_t v;
    // Even rounds feed kRpm and odd ones kSpeed, so the last accepted value, kMaxSamples - 1,
    // belongs to kSpeed. This and the halves below hold only while the cap is even.
    ASSERT_EQ(r->GetItemLastValue(kSpeed, &v), 0);
    EXPECT_EQ(v.stValue.iValue, CVDTReportInfo::kMaxSamples - 1);
    // What was kept is written and read back whole.
    ASSERT_EQ(r->FinishAndSave(), 0);
    _taguuid_t unit, id;
    r->GetUnitUuid(&unit);
    r->GetReportUuid(&id);
    auto* x = NewTrace();
    ASSERT_EQ(x->OpenFromFile(unit, id), 0);
    tagMonitorValueSamples_t all;
    ASSERT_EQ(x->GetItemAllValue(kRpm, &all), 0);
    EXPECT_EQ(all.nCount, CVDTReportInfo::kMaxSamples / 2);
    FreeMonitorValueSamples(&all);
    x->Release();
    r->Release();
}

// A new title takes two ways: SetTitle rewrites the saved file at once, while the list only notes
// the title until ApplyTitles is called. The list must outlive the report, which is given a
// pointer to it.
TEST_F(TraceReportFixture, TitleOfAListedReportReachesFileAndList)
{
    SetItems({kRpm});
    CVDUnitReportMgrInfo list;
    auto* r = NewTrace(&list);
    ASSERT_EQ(r->CreateNew(m_trace), 0);
    ASSERT_EQ(r->BeginFill(0), 0);
    // While recording there is no file to rewrite.
    ASSERT_EQ(r->SetTitle(u"early"), 0);
    EXPECT_FALSE(std::filesystem::exists(TracePath(r)));
    ASSERT_EQ(r->FinishAndSave(), 0);
    // The id alone ties the record to the report, so the other fields can stay zero. The record
    // has to be in the list before ApplyTitles, since a title for an unknown id changes nothing.
    CVDUnitReportMgrInfo::tagReportRecord_t rec{};
    r->GetReportUuid(&rec.stReportUuid);
    list.AddRecord(rec);
    ASSERT_EQ(r->SetTitle(u"0123456789012345678901234567890123456789012345678901234567890123456789"), 0);
    EXPECT_EQ(list.ApplyTitles(), 1);
    _taguuid_t unit, id;
    r->GetUnitUuid(&unit);
    r->GetReportUuid(&id);
    auto* x = NewTrace();
    // Reading through a fresh report proves that the title came from the file and not from the
    // memory of r. It is cut to 63 units there.
    ASSERT_EQ(x->OpenFromFile(unit, id), 0);
    char16_t title[64];
    x->GetTitle(title);
    EXPECT_EQ(std::u16string(title).size(), 63u);
    x->Release();
    r->Release();
}
