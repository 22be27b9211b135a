// Mode reports: building, the report file, the buffer form, reading refused
// files and buffers, titles and the parent-id queries.
#include "ModeReportTestKit.h"

#include "core/diagnosis/CVDUnitReportMgrInfo.h"

using namespace Obd2Core;
using namespace ReportTest;

namespace {

// FullReport takes a report through the whole call order (CreateNew, BeginFill, AddItem, SetTitle,
// FinishAndSave) and returns it finished; the caller has to Release it. The tests lean on its
// exact contents: seven items in a fixed order and a title of 10 units, from which byte offsets
// are worked out further down.
class ModeReportTest : public ReportFixture {
protected:
    // A finished report with one item of each kind.
    CVehicleDiagnoseModeReport* FullReport(CVDUnitReportMgrInfo* list = nullptr)
    {
        CVehicleDiagnoseModeReport* r = NewReport(list);
        EXPECT_EQ(r->CreateNew(m_unit), 0);
        EXPECT_EQ(r->BeginFill(), 0);
        tagVDMSensorRecord_t ff;
        std::memset(&ff, 0, sizeof(ff));
        CVDMReportInfoItemSensor::SetSubItemBit(ff.ucBitmap, 4);
        auto* frame = new CVDMReportInfoItemFF(&m_cfg);
        frame->SetRecord(ff);
        tagReportLegacyTest_t legacy = {0x11, 0x02, {}, 5, 9, 1};
        auto* spec = new CVDMReportInfoItemSpecMonitor(&m_cfg);
        // The legacy record goes in the third argument with null for the CAN array; CanItem in the
        // kit fills the other pair.
        spec->SetResults(1, 1, &legacy, nullptr);
        // The list order sets the item ids: 1 system status, 2 freeze frame, 3 stored codes, 4 O2
        // tests, 5 monitor tests, 6 pending codes, 7 the VIN item. Tests ask for ids 2 and 3 by
        // number, and an added item also changes the counts of 7 and 6 they expect.
        for (CVDMReportInfoItem* item :
             std::vector<CVDMReportInfoItem*>{SysStatusItem(&m_cfg), frame, CodesItem(&m_cfg, {0x0301, 0xC100}),
                                              O2Item(&m_cfg, 0.5f, 0.9f), spec, CodesItem(&m_cfg, {}, true),
                                              VIItem(&m_cfg, 3)}) {
            // One advance per item puts seven steps of 1000 between BeginFill and FinishAndSave,
            // which the round trip test sees as a difference of 7 between the two times.
            SysTestClockAdvance(1000);
            EXPECT_EQ(r->AddItem(item), 0);
        }
        r->SetTitle(u"Full check");
        EXPECT_EQ(r->FinishAndSave(), 0);
        return r;
    }
};

TEST_F(ModeReportTest, OneItemOfEachKindRoundTrips)
{
    CVehicleDiagnoseModeReport* r = FullReport();
    const std::string path = ReportPath(r);
    ASSERT_TRUE(Exists(path)) << path;
    EXPECT_TRUE(Exists(path + ".crc"));
    const std::vector<uint8_t> packed = Packed(r);
    int begin = 0, end = 0;
    r->GetBeginTime(&begin);
    r->GetEndTime(&end);
    EXPECT_EQ(end - begin, 7);

    _taguuid_t unit, id;
    r->GetUnitUuid(&unit);
    r->GetReportUuid(&id);
    CVehicleDiagnoseModeReport* fromFile = NewReport();
    ASSERT_EQ(fromFile->OpenFromFile(unit, id), 0);
    // Packing the reopened report and comparing bytes covers all that is stored, without a check
    // per field.
    EXPECT_EQ(Packed(fromFile), packed);
    EXPECT_EQ(fromFile->OpenFromFile(unit, id), -1);   // once only
    CVehicleDiagnoseModeReport* fromBuffer = NewReport();
    ASSERT_EQ(fromBuffer->OpenFromBuffer(packed.data(), static_cast<int>(packed.size())), 0);
    EXPECT_EQ(Packed(fromBuffer), packed);
    EXPECT_EQ(IsModeReportData(packed.data(), static_cast<int>(packed.size())), 1);
    // The file form is the buffer form on this little-endian host.
    EXPECT_EQ(DiagTest::ReadBytes(path), packed);

    // The built report and the one read from disk answer the same queries, so reading must restore
    // the same ids. Parent id 0 stands for the report itself, and its children are the top-level
    // items.
    for (IVehicleDiagnoseModeReport* x : {static_cast<IVehicleDiagnoseModeReport*>(r),
                                          static_cast<IVehicleDiagnoseModeReport*>(fromFile)}) {
        int count = 0;
        ASSERT_EQ(x->GetItemCntByParentItemId(0, &count), 0);
        EXPECT_EQ(count, 7);
        tagDiagnoseModeItemValue_t v;
        for (int i = 0; i < 7; ++i) {
            ASSERT_EQ(x->GetItemValueByParentItemId(0, i, &v), 0);
            EXPECT_EQ(v.iItemId, i + 1);
        }
        // Indexes run from 0 to 6, so 7 is the first one out of range.
        EXPECT_EQ(x->GetItemValueByParentItemId(0, 7, &v), -4);
        ASSERT_EQ(x->GetItemValueByParentItemId(0, 0, &v), 0);
        EXPECT_EQ(Text(v.szTitle), u"System status");
        // The preset -1 would show in the check if IsOK left its output unwritten.
        int ok = -1;
        x->IsOK(&ok);
        EXPECT_EQ(ok, 0);   // stored trouble codes
        ASSERT_EQ(x->GetItemCntByParentItemId(3, &count), 0);
        EXPECT_EQ(count, 2);
        char16_t title[64];
        x->GetTitle(title);
        EXPECT_EQ(Text(title), u"Full check");
    }
    fromFile->Release();
    fromBuffer->Release();
    r->Release();
}

TEST_F(ModeReportTest, PackOneByteShort)
{
    CVehicleDiagnoseModeReport* r = FullReport();
    const int need = r->CalcPackSize();
    std::vector<uint8_t> buf(static_cast<size_t>(need), 0xEE);
    // The size goes in as the capacity and comes back as the need. The short call rewrites it, so
    // the second call can pass the same variable unchanged.
    int size = need - 1;
    EXPECT_EQ(r->Pack(buf.data(), &size), -19);
    EXPECT_EQ(size, need);
    EXPECT_EQ(buf[0], 0xEE);
    EXPECT_EQ(r->Pack(buf.data(), &size), 0);
    // Offset 16 holds the last 32-bit word of the 20-byte header.
    EXPECT_EQ(SysBufReadU32(&buf[16], 0), 1u);
    r->Release();
}

// Walks one report through its states: before CreateNew, created, filling and finished. A call
// made in the wrong state returns -1 but leaves the report usable, since the same object is then
// filled and saved.
TEST_F(ModeReportTest, EmptyReportAndTitles)
{
    CVehicleDiagnoseModeReport* r = NewReport();
    int kind = 0;
    EXPECT_EQ(r->GetKind(&kind), 0);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(r->CalcPackSize(), 0);
    int count = 0;
    EXPECT_EQ(r->GetItemCntByParentItemId(0, &count), -1);
    EXPECT_EQ(r->BeginFill(), -1);
    ASSERT_EQ(r->CreateNew(m_unit), 0);
    EXPECT_EQ(r->CreateNew(m_unit), -1);
    EXPECT_EQ(r->AddItem(CodesItem(&m_cfg, {})), -1);   // not begun
    EXPECT_EQ(r->FinishAndSave(), -1);
    ASSERT_EQ(r->BeginFill(), 0);
    std::u16string long63(63, u'x');
    // 65 units go in and 63 are kept, which with the terminating zero fills a 64-unit buffer.
    r->SetTitle((long63 + u"yz").c_str());
    ASSERT_EQ(r->FinishAndSave(), 0);
    EXPECT_EQ(r->AddItem(CodesItem(&m_cfg, {})), -1);   // finished
    // Header, fixed base-info fields and two bytes per title unit: 20 + 74 + 126 = 220. With no
    // items there are no index entries to add.
    EXPECT_EQ(r->CalcPackSize(), 20 + 74 + 2 * 63);
    int ok = 0;
    r->IsOK(&ok);
    EXPECT_EQ(ok, 1);

    _taguuid_t unit, id, unitOfUnit;
    r->GetUnitUuid(&unit);
    r->GetReportUuid(&id);
    m_unit->GetUuid(&unitOfUnit);
    EXPECT_EQ(std::memcmp(&unit, &unitOfUnit, sizeof(unit)), 0);
    // A second report of the same unit must get an id of its own, because the file is named after
    // it and both would otherwise share one path.
    CVehicleDiagnoseModeReport* other = NewReport();
    other->CreateNew(m_unit);
    _taguuid_t otherId;
    other->GetReportUuid(&otherId);
    EXPECT_NE(std::memcmp(&id, &otherId, sizeof(id)), 0);
    other->Release();

    CVehicleDiagnoseModeReport* back = NewReport();
    ASSERT_EQ(back->OpenFromFile(unit, id), 0);
    char16_t title[64];
    back->GetTitle(title);
    EXPECT_EQ(Text(title), long63);
    ASSERT_EQ(back->GetItemCntByParentItemId(0, &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(back->GetItemCntByParentItemId(3, &count), -1);
    // An opened report (no list) changes its title in memory only.
    const std::vector<uint8_t> before = DiagTest::ReadBytes(ReportPath(back));
    // The return value is 0 whether or not the file is rewritten, so only comparing the file's
    // bytes tells the two cases apart.
    EXPECT_EQ(back->SetTitle(u"Renamed"), 0);
    back->GetTitle(title);
    EXPECT_EQ(Text(title), u"Renamed");
    EXPECT_EQ(DiagTest::ReadBytes(ReportPath(back)), before);
    back->Release();
    r->Release();
}

TEST_F(ModeReportTest, TitleOfACheckedReportRewritesItsFileAndList)
{
    // The list is declared before the report and the report is released first, so the pointer
    // given to the constructor stays valid for the report's whole life.
    CVDUnitReportMgrInfo list;
    CVehicleDiagnoseModeReport* r = FullReport(&list);
    CVDUnitReportMgrInfo::tagReportRecord_t rec;
    std::memset(&rec, 0, sizeof(rec));
    r->GetReportUuid(&rec.stReportUuid);
    // The record carries nothing but the report's uuid, which is the link by which the new title
    // finds it.
    list.AddRecord(rec);
    EXPECT_EQ(r->SetTitle(u"Morning check"), 0);
    EXPECT_EQ(list.ApplyTitles(), 1);
    tagDiagnoseReportInfo_t info;
    list.GetInfoByIdx(0, &info);
    EXPECT_EQ(Text(info.szTitle), u"Morning check");
    _taguuid_t unit, id;
    r->GetUnitUuid(&unit);
    r->GetReportUuid(&id);
    CVehicleDiagnoseModeReport* back = NewReport();
    ASSERT_EQ(back->OpenFromFile(unit, id), 0);
    char16_t title[64];
    back->GetTitle(title);
    EXPECT_EQ(Text(title), u"Morning check");
    EXPECT_EQ(r->SetTitle(u"Morning check"), 0);
    EXPECT_EQ(list.ApplyTitles(), 0);   // an equal title changes nothing
    back->Release();
    r->Release();
}

TEST_F(ModeReportTest, RefusedFilesAndBuffers)
{
    CVehicleDiagnoseModeReport* r = FullReport();
    std::vector<uint8_t> packed = Packed(r);
    _taguuid_t unit, id;
    r->GetUnitUuid(&unit);
    r->GetReportUuid(&id);
    const std::string path = ReportPath(r);
    r->Release();

    // Each buffer gets a fresh report because a report opens only once. A refused open must also
    // leave nothing half read behind, which shows as a pack size of 0.
    auto open = [&](const std::vector<uint8_t>& bytes) {
        CVehicleDiagnoseModeReport* x = NewReport();
        int result = x->OpenFromBuffer(bytes.data(), static_cast<int>(bytes.size()));
        if (result != 0) {
            EXPECT_EQ(x->CalcPackSize(), 0);
        }
        x->Release();
        return result;
    };
    // Version 2 is refused, from a buffer and from a file.
    std::vector<uint8_t> v2 = packed;
    SysBufWriteU32(0, 2, &v2[0]);
    EXPECT_EQ(open(v2), -20);
    DiagTest::WriteBytes(path, v2);
    // The changed file is committed before it is opened. The expected -20 is the answer to the
    // version, as distinct from the -1 given when there is no file or checksum.
    SysSafeFileCommit(path.c_str());
    CVehicleDiagnoseModeReport* x = NewReport();
    EXPECT_EQ(x->OpenFromFile(unit, id), -20);
    _taguuid_t missing;
    SysUuidGenerate(&missing);
    EXPECT_EQ(x->OpenFromFile(unit, missing), -1);   // no file, no checksum
    x->Release();

    // Every cut of the buffer is refused.
    for (size_t cut = 0; cut < packed.size(); ++cut) {
        std::vector<uint8_t> part(packed.begin(), packed.begin() + static_cast<long>(cut));
        ASSERT_EQ(open(part), -1) << cut;
    }
    // Hostile counts and offsets.
    const uint32_t base = 20;
    // Each case damages one field of an otherwise good buffer. Values such as 0xFFFFFFF0 are
    // chosen near the top of the range because a 32-bit sum with them wraps: adding 0x20 gives
    // 0x10, which would slip past a plain end-of-buffer comparison.
    struct Case {
        uint32_t at;
        uint32_t value;
    } cases[] = {
        {12, 0xFFFFFFF0u},               // base-info size
        {8, 0xFFFFFFF0u},                // base-info offset
        {base + 60, 0xFFFF},             // title length (u16)
        {base + 62 + 20, 0x7FFFFFFFu},   // item count ("Full check" is 10 units)
        {base + 62 + 20 + 4, 0xFFFFFFF0u}, // index offset
        {base + 62 + 20 + 8, 4},         // index entry size below 16
        {base + 94 + 8, 0xFFFFFFF0u},    // first item's size
        {base + 94 + 12, 0xFFFFFFF0u},   // first item's offset
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = packed;
        // The title length is 16 bits wide; a 32-bit write here would also overwrite the first
        // title unit behind it.
        if (c.at == base + 60) {
            SysBufWriteU16(0, static_cast<uint16_t>(c.value), &bad[c.at]);
        } else {
            SysBufWriteU32(0, c.value, &bad[c.at]);
        }
        EXPECT_EQ(open(bad), -1) << c.at;
    }
    // A sensor record cut short inside its index entry is refused too.
    std::vector<uint8_t> shortItem = packed;
    SysBufWriteU32(0, 100, &shortItem[base + 94 + 8]);
    EXPECT_EQ(open(shortItem), -1);
}

TEST_F(ModeReportTest, UnknownKindIsSkippedAndLongTitleCut)
{
    CVehicleDiagnoseModeReport* r = FullReport();
    std::vector<uint8_t> packed = Packed(r);
    r->Release();
    // The index starts at 74 + 2n = 94: the second entry (freeze frame) becomes kind 9.
    std::vector<uint8_t> odd = packed;
    // Header 20, index start 94, one entry of 16 and the kind at 4 within the entry: byte 134.
    SysBufWriteU32(0, 9, &odd[20 + 94 + 16 + 4]);
    CVehicleDiagnoseModeReport* x = NewReport();
    ASSERT_EQ(x->OpenFromBuffer(odd.data(), static_cast<int>(odd.size())), 0);
    int count = 0;
    x->GetItemCntByParentItemId(0, &count);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(x->GetItemCntByParentItemId(2, &count), -1);
    x->Release();

    // A stored title of 70 units reads as its first 63.
    CVDMReportInfo info;
    for (int i = 0; i < 63; ++i) info.m_szTitle[i] = u'a';
    std::vector<uint8_t> small(static_cast<size_t>(info.GetSize(1)));
    info.Write(small.data(), 1);
    // Keeps the header and the 62 bytes before the title. The rest is appended by hand, since the
    // 64-unit title member cannot hold 70 units.
    std::vector<uint8_t> longer(small.begin(), small.begin() + 20 + 62);
    for (int i = 0; i < 70; ++i) {
        // Units 0 to 62 are 'b' and the last seven are 'c', so a cut at the wrong place shows in
        // the text. The low byte comes first.
        longer.push_back(static_cast<uint8_t>('b' + (i >= 63)));
        longer.push_back(0);
    }
    // The fields behind the title are the item count, the index offset counted from the start of
    // the base info (74 + 140 = 214), and the index entry size.
    const uint32_t tail[] = {0, 74 + 140, 16};
    for (uint32_t w : tail) {
        longer.resize(longer.size() + 4);
        SysBufWriteU32(0, w, &longer[longer.size() - 4]);
    }
    SysBufWriteU16(0, 70, &longer[20 + 60]);
    // The buffer is now 234 bytes long, so the base-info size becomes 214, the same as the index
    // offset: the empty index sits exactly at the end.
    SysBufWriteU32(0, static_cast<uint32_t>(longer.size() - 20), &longer[12]);
    x = NewReport();
    ASSERT_EQ(x->OpenFromBuffer(longer.data(), static_cast<int>(longer.size())), 0);
    char16_t title[64];
    x->GetTitle(title);
    EXPECT_EQ(Text(title), std::u16string(63, u'b'));
    x->Release();
}

} // namespace
