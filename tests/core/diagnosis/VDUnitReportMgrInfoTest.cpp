// The report list of one unit on one vehicle and its file "mgr.db".
#include "DiagnosisTestKit.h"
#include "core/diagnosis/CVDURMIBDBaseInfo.h"
#include "core/diagnosis/CVDUnitReportMgrInfo.h"

using namespace Obd2Core;
using namespace DiagTest;

namespace {

using Record = CVDUnitReportMgrInfo::tagReportRecord_t;

// Only the first four bytes carry n, which is enough to keep the ids of different n apart.
_taguuid_t Uuid(uint8_t n)
{
    _taguuid_t u;
    std::memset(&u, 0, sizeof(u));
    std::memset(&u, n, 4);
    return u;
}

// The record is cleared first, so that padding and the space behind the title have fixed bytes.
// The round trip test compares whole records with memcmp and depends on it. The duration follows
// from n, 20 for record 2.
Record MakeRecord(uint8_t n, int32_t begin, uint32_t flags = 0, const char16_t* title = u"")
{
    Record r;
    std::memset(&r, 0, sizeof(r));
    r.stReportUuid = Uuid(n);
    r.uiFlags = flags;
    r.iBeginTime = begin;
    r.iDuration = 10 * n;
    SysWcsCpy(r.szTitle, 64, title);
    return r;
}

// The list's path lies in folders that the first write has to create.
class ReportList : public DiagFixture {
protected:
    std::string Path() const { return m_dir + "vehicle/diag/m_reports/unit/mgr.db"; }
    CVDUnitReportMgrInfo m_list;
};

} // namespace

TEST_F(ReportList, EmptyListFileIs24Bytes)
{
    ASSERT_EQ(WriteReportList(Path().c_str(), m_list), 0) << "missing folders are created";
    const std::vector<uint8_t> bytes = ReadBytes(Path());
    // Four words of head and two of base info: the base info starts at 16 and is 8 bytes long, a
    // record takes 156 bytes, and there are 0 records. 16 + 8 gives the 24 bytes.
    EXPECT_EQ(bytes, Words({1, 1, 16, 8, 156, 0}));
    EXPECT_TRUE(Exists(Path() + ".crc"));
    EXPECT_TRUE(Exists(Path() + ".sto"));
    CVDUnitReportMgrInfo back;
    EXPECT_EQ(ReadReportList(Path().c_str(), back), 0);
    EXPECT_EQ(back.GetCount(), 0);
}

TEST_F(ReportList, RecordsRoundTripInOrder)
{
    m_list.AddRecord(MakeRecord(1, 100, 1, u"first"));
    m_list.AddRecord(MakeRecord(2, 200, 3, u"second"));
    m_list.AddRecord(MakeRecord(3, 300));
    ASSERT_EQ(WriteReportList(Path().c_str(), m_list), 0);
    const std::vector<uint8_t> bytes = ReadBytes(Path());
    ASSERT_EQ(bytes.size(), 24u + 3 * 156);
    // The length in the head covers the record size, the count and the records, 8 + 468 = 476.
    // With the 16 bytes before it the file has 492.
    EXPECT_EQ(GetU32(bytes, 12), 8u + 3 * 156);
    CVDUnitReportMgrInfo back;
    ASSERT_EQ(ReadReportList(Path().c_str(), back), 0);
    ASSERT_EQ(back.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        Record a, b;
        m_list.GetRecord(i, &a);
        back.GetRecord(i, &b);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
    }
    tagDiagnoseReportInfo_t info;
    EXPECT_EQ(back.GetInfoByIdx(1, &info), 0);
    EXPECT_EQ(info.iBeginTime, 200);
    EXPECT_EQ(info.iDuration, 20);
    // iOK comes from bit 1 of the flags: record 2 with flags 3 gives 1, and record 1 with flags 1
    // gives 0.
    EXPECT_EQ(info.iOK, 1);
    EXPECT_EQ(std::u16string(info.szTitle), u"second");
    // The two lookups fail in different ways: an index out of range is -4, an unknown id -17.
    EXPECT_EQ(back.GetInfoByIdx(3, &info), -4);
    EXPECT_EQ(info.iBeginTime, 0) << "zeroed also on failure";
    EXPECT_EQ(back.GetInfoById(Uuid(1), &info), 0);
    EXPECT_EQ(info.iOK, 0);
    EXPECT_EQ(back.GetInfoById(Uuid(9), &info), -17);
    EXPECT_EQ(back.IsHasRecord(Uuid(3)), 1);
    EXPECT_EQ(back.IsHasRecord(Uuid(4)), 0);
    EXPECT_EQ(back.RemoveRecord(0), 0);
    EXPECT_EQ(back.RemoveRecord(5), -4);
    back.GetInfoByIdx(0, &info);
    EXPECT_EQ(info.iBeginTime, 200) << "later records move up";
}

// Both ends of the span belong to it, so 300..300 finds the record at 300. The index is that of
// the first record at or after the begin, even if that one lies behind the end: 210..250 counts 0
// but gives index 2. With no such record it is 0, so the index means something only together with
// the count.
TEST_F(ReportList, CountInTimeSpan)
{
    int first = 7;
    EXPECT_EQ(m_list.GetCountInTimeSpan(0, 10, &first), 0);
    EXPECT_EQ(first, 0);
    m_list.AddRecord(MakeRecord(1, 100));
    m_list.AddRecord(MakeRecord(2, 200));
    m_list.AddRecord(MakeRecord(3, 300));
    const struct {
        int begin, end, count, first;
    } cases[] = {
        {150, 250, 1, 1}, {50, 350, 3, 0}, {310, 400, 0, 0}, {210, 250, 0, 2}, {100, 300, 3, 0}, {300, 300, 1, 2},
    };
    for (const auto& c : cases) {
        // Reset to a value that no case expects, so that an index left unwritten is noticed.
        first = 7;
        EXPECT_EQ(m_list.GetCountInTimeSpan(c.begin, c.end, &first), c.count) << c.begin << ".." << c.end;
        EXPECT_EQ(first, c.first) << c.begin << ".." << c.end;
    }
}

// Bit 0 of the flags marks a report that waits for upload. Of the flags 3, 2 and 1 the first and
// third have it. SetUploaded clears this bit alone, 3 becoming 2, and returns 10 if it was already
// clear.
TEST_F(ReportList, UploadFlags)
{
    CDiagnoseReportInfoList infos;
    // An empty list gives -17, but a list whose reports are all uploaded gives 0 and no entries,
    // as checked at the end.
    EXPECT_EQ(m_list.GetUploadInfos(infos), -17);
    m_list.AddRecord(MakeRecord(1, 100, 3));
    m_list.AddRecord(MakeRecord(2, 200, 2));
    m_list.AddRecord(MakeRecord(3, 300, 1));
    EXPECT_EQ(m_list.GetUploadInfos(infos), 0);
    ASSERT_EQ(infos.GetCount(), 2);
    EXPECT_EQ(infos.GetItemPtrByIdx(0)->iBeginTime, 100);
    EXPECT_EQ(infos.GetItemPtrByIdx(1)->iBeginTime, 300);
    EXPECT_EQ(m_list.SetUploaded(Uuid(1)), 0);
    Record r;
    m_list.GetRecord(0, &r);
    EXPECT_EQ(r.uiFlags, 2u);
    EXPECT_EQ(m_list.SetUploaded(Uuid(1)), 10);
    EXPECT_EQ(m_list.SetUploaded(Uuid(9)), -17);
    m_list.SetUploaded(Uuid(3));
    CDiagnoseReportInfoList none;
    EXPECT_EQ(m_list.GetUploadInfos(none), 0);
    EXPECT_EQ(none.GetCount(), 0);
}

// Titles wait in the list until ApplyTitles, and a later one for the same id replaces the earlier.
// The result counts only records whose title really changed: of the three ids here one has an
// equal title and one is unknown, which leaves 1.
TEST_F(ReportList, PendingTitlesApplyOnce)
{
    m_list.AddRecord(MakeRecord(1, 100, 2, u"old"));
    m_list.AddRecord(MakeRecord(2, 200, 0, u"keep"));
    m_list.SetTitle(Uuid(1), u"first try");
    m_list.SetTitle(Uuid(1), u"second try");
    m_list.SetTitle(Uuid(2), u"keep");
    m_list.SetTitle(Uuid(9), u"nobody");
    EXPECT_EQ(m_list.ApplyTitles(), 1);
    Record r;
    m_list.GetRecord(0, &r);
    EXPECT_EQ(std::u16string(r.szTitle), u"second try");
    EXPECT_EQ(r.uiFlags, 3u) << "the renamed report waits for upload again";
    m_list.GetRecord(1, &r);
    EXPECT_EQ(r.uiFlags, 0u) << "an equal title changes nothing";
    // Applying also empties the waiting titles, so a second call finds nothing to do.
    EXPECT_EQ(m_list.ApplyTitles(), 0);
    std::u16string longTitle(100, u'x');
    m_list.SetTitle(Uuid(2), longTitle.c_str());
    EXPECT_EQ(m_list.ApplyTitles(), 1);
    m_list.GetRecord(1, &r);
    EXPECT_EQ(std::u16string(r.szTitle), std::u16string(63, u'x'));
}

// Reading replaces the list only after the whole file has been accepted. Each refused read must
// leave the records that were there before.
TEST_F(ReportList, RefusedFilesLeaveTheListAsItWas)
{
    m_list.AddRecord(MakeRecord(5, 500));
    ASSERT_EQ(WriteReportList(Path().c_str(), m_list), 0);
    const std::vector<uint8_t> good = ReadBytes(Path());

    // Each case patches the written file and commits it, so that only the
    // content is judged.
    const struct {
        // The places are those of the 24 leading bytes: version at 0, base info length at 12,
        // record size at 16 and count at 20. The file holds one record, so a count of 2, or a
        // length of 8 + 312 = 320 against 164 bytes present, reaches past its end.
        const char* what;
        size_t at;
        uint32_t value;
        int result;
    } cases[] = {
        {"version 2", 0, 2, -20},
        {"count beyond the bytes", 20, 2, -1},
        {"huge count", 20, 0xFFFFFFFFu, -1},
        {"records smaller than 156", 16, 100, -1},
        {"zero record size", 16, 0, -1},
        {"base info beyond the file", 12, 8 + 2 * 156, -1},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = good;
        PutU32(bytes, c.at, c.value);
        WriteBytes(Path(), bytes);
        ASSERT_EQ(SysSafeFileCommit(Path().c_str()), 1);
        CVDUnitReportMgrInfo list;
        // This record, with begin time 1, differs from the one in the file, so a list changed by
        // the refused read would show.
        list.AddRecord(MakeRecord(1, 1));
        EXPECT_EQ(ReadReportList(Path().c_str(), list), c.result) << c.what;
        ASSERT_EQ(list.GetCount(), 1) << c.what;
        Record r;
        list.GetRecord(0, &r);
        EXPECT_EQ(r.iBeginTime, 1) << c.what;
    }

    // A wider stored record is stepped over; 156 bytes of each are taken.
    std::vector<uint8_t> wide = Words({1, 1, 16, 8 + 2 * 200, 200, 2});
    for (uint8_t n : {7, 8}) {
        const Record r = MakeRecord(n, 70 * n);
        // The 44 bytes behind each record are filler. Stepping by 156 instead of the stored 200
        // would start the second record inside it and miss the begin time 70 * 8 = 560.
        std::vector<uint8_t> slot(200, 0xEE);
        std::memcpy(slot.data(), &r, sizeof(r));
        wide.insert(wide.end(), slot.begin(), slot.end());
    }
    WriteBytes(Path(), wide);
    ASSERT_EQ(SysSafeFileCommit(Path().c_str()), 1);
    CVDUnitReportMgrInfo list;
    ASSERT_EQ(ReadReportList(Path().c_str(), list), 0);
    ASSERT_EQ(list.GetCount(), 2);
    Record r;
    list.GetRecord(1, &r);
    EXPECT_EQ(r.iBeginTime, 560);

    EXPECT_EQ(ReadReportList((m_dir + "none/mgr.db").c_str(), list), -9) << "missing, not damaged";
    std::vector<uint8_t> damaged = good;
    damaged.pop_back(); // the checksum covers the size
    WriteBytes(Path(), damaged);
    // The second copy has to go as well, or the damaged file could be restored from it and the
    // read would succeed.
    std::filesystem::remove(Path() + ".sto");
    EXPECT_EQ(ReadReportList(Path().c_str(), list), -1) << "damaged beyond repair";
    EXPECT_EQ(list.GetCount(), 2);
}

// Reading is all or nothing: even a cut that still holds one or two whole records must fail and
// leave the list empty. Each part is a vector of exactly len bytes, so that a memory checker can
// notice a read past its end.
TEST_F(ReportList, BaseInfoReaderBoundsEveryPrefix)
{
    for (int i = 0; i < 3; ++i) {
        m_list.AddRecord(MakeRecord(static_cast<uint8_t>(i + 1), i));
    }
    std::vector<uint8_t> buf(static_cast<size_t>(VDUnitReportMgrTool::GetSize(m_list)));
    ASSERT_EQ(VDUnitReportMgrTool::Write("", buf.data(), m_list), 0);
    for (size_t len = 1; len < buf.size(); ++len) {
        std::vector<uint8_t> part(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(len));
        CVDUnitReportMgrInfo list;
        EXPECT_NE(VDUnitReportMgrTool::Read("", part.data(), static_cast<int>(len), list), 0) << len;
        EXPECT_EQ(list.GetCount(), 0);
    }
}
