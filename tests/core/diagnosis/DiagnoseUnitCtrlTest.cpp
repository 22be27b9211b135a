// The diagnosis unit controller: the raw monitor item catalogue, the value
// texts of trace items, and the two unit kinds in "diag_units/".
#include <string>

#include "DiagnosisTestKit.h"
#include "core/dashboard/DataItemOps.h"
#include "core/diagnosis/CDiagnoseUnitCtrl.h"
#include "core/foundation/DataItemTable.h"

using namespace Obd2Core;
using namespace DiagTest;

namespace {

// Checks a diagnosis unit controller that the fixture initialises before a test body and shuts
// down after it. The catalogue tests ask for items by index and by id and compare ids, kinds,
// titles and ranges, while the text tests format one value record and compare the string. The unit
// tests create and add units, release their references and shut the controller down, then change
// the files on disk and initialise again to see which units come back. That order matters: the
// files are edited only while the controller is down.
class DiagUnitCtrl : public DiagFixture {
protected:
    void SetUp() override
    {
        // The base goes first because Init takes the fixture's m_tb. A failed ASSERT in SetUp
        // keeps the test body from running, but TearDown still runs.
        DiagFixture::SetUp();
        ASSERT_EQ(m_ctrl.Init(&m_tb), 0);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the controller is shut down before the base fixture takes its
        // own parts apart.
        m_ctrl.Uninit();
        DiagFixture::TearDown();
    }
    std::u16string Text(const tagMonitorItemValue_t& v) { return std::u16string(v.szText); }
    // Formats one value and also checks that the record is echoed in stValue, even for calls
    // expected to fail.
    std::u16string ValueText(int32_t item, const tagMonitorValue_t& value, int expectResult = 0)
    {
        tagMonitorItemValue_t out;
        // The fill makes an empty text meaningful: with zeros, a call that wrote nothing would
        // also read back as an empty string.
        std::memset(&out, 0xAB, sizeof(out));
        EXPECT_EQ(m_ctrl.GetTraceMonitorItemValueText(item, &value, &out), expectResult);
        // This compares the raw bytes of the whole record, so unused fields count too.
        EXPECT_EQ(std::memcmp(&out.stValue, &value, sizeof(value)), 0);
        return Text(out);
    }
    // The first trace item of real kind with the given decimals.
    static int RealItemWithDecimals(int decimals)
    {
        // 141 is the number of raw trace items the controller reports, so the search covers the
        // whole index range.
        for (int idx = 0; idx < 141; ++idx) {
            const int id = MonitorItemIdxToId(idx);
            if (GetItemValueKind(id) == MONITOR_VALUE_REAL && GetItemDecimals(id) == decimals) {
                return id;
            }
        }
        // No match gives -1; the caller asserts a positive id before using it.
        return -1;
    }
    static tagMonitorValue_t Value(int32_t kind)
    {
        tagMonitorValue_t v;
        // Zeroing first gives the fields that a test leaves unset a defined content for the byte
        // comparison in ValueText.
        std::memset(&v, 0, sizeof(v));
        v.iKind = kind;
        return v;
    }

    CDiagnoseUnitCtrl m_ctrl;
};

} // namespace

TEST_F(DiagUnitCtrl, RawModeMonitorItems)
{
    int32_t count = 0;
    EXPECT_EQ(m_ctrl.GetRawModeMonitorItemCnt(&count), 0);
    EXPECT_EQ(count, 7);
    tagMonitorItem_t item;
    // Indexes 0 to 6 map to ids 1 to 7, so index 7 is the first one refused.
    ASSERT_EQ(m_ctrl.GetRawModeMonitorItemByIdx(0, &item), 0);
    EXPECT_EQ(item.iItemId, 1);
    EXPECT_EQ(item.iKind, MONITOR_VALUE_RAW);
    EXPECT_EQ(std::u16string(item.szTitle), u"Sensor values");
    ASSERT_EQ(m_ctrl.GetRawModeMonitorItemByIdx(6, &item), 0);
    EXPECT_EQ(item.iItemId, 7);
    EXPECT_EQ(std::u16string(item.szTitle), u"Vehicle information");
    EXPECT_EQ(m_ctrl.GetRawModeMonitorItemByIdx(7, &item), -4);
    // The cast gives 0xFFFFFFFF, the largest index, which must fail the same bound check as 7.
    EXPECT_EQ(m_ctrl.GetRawModeMonitorItemByIdx(static_cast<uint32_t>(-1), &item), -4);
    ASSERT_EQ(m_ctrl.GetRawModeMonitorItem(99, &item), 0) << "any id is described";
    EXPECT_EQ(item.iItemId, 99);
    EXPECT_EQ(item.szTitle[0], 0);

    m_ctrl.GetRawModeMonitorSubItemCnt(1, &count);
    EXPECT_EQ(count, 79);
    m_ctrl.GetRawModeMonitorSubItemCnt(2, &count);
    EXPECT_EQ(count, 0);
    // The 79 sub-items are two id runs: indexes 0 to 76 give 1024 to 1100, then 77 and 78 give
    // 4096 and 4097. An empty title is a valid result here; a null title marks the row that must
    // be refused.
    const struct {
        uint32_t index;
        int result;
        int32_t id;
        const char16_t* title;
    } subs[] = {
        {0, 0, 1024, u""}, {1, 0, 1025, u""}, {76, 0, 1100, u"PID 4E"}, {77, 0, 4096, u"Fuel used"},
        {78, 0, 4097, u""}, {79, -4, 0, nullptr},
    };
    for (const auto& c : subs) {
        // Cleared on each pass so that values left by the previous row cannot satisfy the checks.
        std::memset(&item, 0, sizeof(item));
        EXPECT_EQ(m_ctrl.GetRawModeMonitorSubItemByIdx(1, c.index, &item), c.result) << c.index;
        if (c.title != nullptr) {
            EXPECT_EQ(item.iItemId, c.id);
            EXPECT_EQ(item.iKind, MONITOR_VALUE_RAW);
            EXPECT_EQ(std::u16string(item.szTitle), c.title);
        }
    }
    // An item without sub-items answers -1, while an index past the end of item 1's list answers
    // -4.
    EXPECT_EQ(m_ctrl.GetRawModeMonitorSubItemByIdx(2, 0, &item), -1);
    // 1025 is a valid sub-item of item 1, so the refusal here comes from the parent id. Under item
    // 1 even the unlisted id 5555 is described.
    EXPECT_EQ(m_ctrl.GetRawModeMonitorSubItem(3, 1025, &item), -1);
    EXPECT_EQ(m_ctrl.GetRawModeMonitorSubItem(1, 5555, &item), 0);
    EXPECT_EQ(item.iItemId, 5555);
    // The sensor sub-items are mode-unit PID items: one id per PID.
    EXPECT_EQ(ItemToPid(1025), 0x01);
    // The PID is the distance from 1024: 1100 - 1024 = 76 = 0x4E, the number in the title "PID
    // 4E". 1024 itself has no PID and gives -1 rather than 0.
    EXPECT_EQ(ItemToPid(1100), 0x4E);
    EXPECT_EQ(ItemToPid(1024), -1);
}

TEST_F(DiagUnitCtrl, RawTraceMonitorItems)
{
    int32_t count = 0;
    m_ctrl.GetRawTraceMonitorItemCnt(&count);
    EXPECT_EQ(count, 141);
    tagMonitorItem_t item;
    // The 141 indexes cover two id runs: 0 to 123 give 1024 to 1147 (124 items), and 124 to 140
    // give 4096 to 4112 (17 items).
    const struct {
        uint32_t index;
        int result;
        int32_t id;
    } cases[] = {{0, 0, 1024}, {123, 0, 1147}, {124, 0, 4096}, {140, 0, 4112}, {141, -4, 0}};
    for (const auto& c : cases) {
        std::memset(&item, 0, sizeof(item));
        EXPECT_EQ(m_ctrl.GetRawTraceMonitorItemByIdx(c.index, &item), c.result) << c.index;
        if (c.result == 0) {
            EXPECT_EQ(item.iItemId, c.id);
            EXPECT_EQ(item.iKind, GetItemValueKind(c.id));
        }
    }
    ASSERT_EQ(m_ctrl.GetRawTraceMonitorItem(1051, &item), 0);
    EXPECT_EQ(std::u16string(item.szTitle), u"Engine speed");
    EXPECT_EQ(std::u16string(item.szUnit), u"rpm");
    ASSERT_EQ(m_ctrl.GetRawTraceMonitorItem(4112, &item), 0);
    EXPECT_EQ(std::u16string(item.szTitle), u"Last derived");
    // Lookup by id returns 0 even for an unknown id, so a caller has to look at iKind, which is
    // then -1, to tell.
    ASSERT_EQ(m_ctrl.GetRawTraceMonitorItem(77777, &item), 0);
    EXPECT_EQ(item.iKind, -1);
    EXPECT_EQ(item.szTitle[0], 0);
    EXPECT_EQ(item.szUnit[0], 0);

    // 9 is a marker kind: if it is still there after a call, the record was not written.
    tagMonitorValue_t min = Value(9), max = Value(9);
    EXPECT_EQ(m_ctrl.GetTraceMonitorItemValueRange(256, &min, &max), 0);
    EXPECT_EQ(min.iValue, -180);
    EXPECT_EQ(max.iValue, 180);
    min = Value(9);
    EXPECT_EQ(m_ctrl.GetTraceMonitorItemValueRange(77777, &min, &max), 0);
    EXPECT_EQ(min.iKind, 9) << "an unknown id leaves the records as they were";
}

TEST_F(DiagUnitCtrl, EnumerationValuesFitTheRange)
{
    tagMonitorValue_t min = Value(0), max = Value(0);
    m_ctrl.GetTraceMonitorItemValueRange(1, &min, &max);
    // GetTraceMonitorItemsInEnum takes no buffer size, so the caller must size the array from the
    // range: the values 1 and 2 need 2 - 1 + 1 = 2 slots. The ASSERT stops the test before a wrong
    // size could lead to writes past the end.
    std::vector<tagMonitorItemValue_t> out(static_cast<size_t>(max.iValue - min.iValue + 1));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(m_ctrl.GetTraceMonitorItemsInEnum(1, out.data()), 0);
    EXPECT_EQ(out[0].stValue.iKind, MONITOR_VALUE_ENUM);
    EXPECT_EQ(out[0].stValue.iValue, 1);
    EXPECT_EQ(Text(out[0]), u"no fix");
    EXPECT_EQ(out[1].stValue.iValue, 2);
    EXPECT_EQ(Text(out[1]), u"fix");

    tagMonitorItemValue_t untouched;
    std::memset(&untouched, 0x5A, sizeof(untouched));
    // The call still returns 0 for an item without enumeration, so the result code does not tell
    // whether anything was written. The byte fill 0x5A reads as 0x5A5A in a 16-bit character.
    EXPECT_EQ(m_ctrl.GetTraceMonitorItemsInEnum(1051, &untouched), 0);
    EXPECT_EQ(untouched.szText[0], 0x5A5A) << "nothing written for an item without enumeration";
}

TEST_F(DiagUnitCtrl, ValueTexts)
{
    tagMonitorValue_t v = Value(MONITOR_VALUE_INT);
    v.iValue = 42;
    EXPECT_EQ(ValueText(1051, v), u"42");

    v = Value(MONITOR_VALUE_POINT);
    // Coordinates are integers scaled by 100000: 11639000 becomes 116.39000, with five decimals
    // kept.
    v.ptValue = {11639000, 3990000};
    EXPECT_EQ(ValueText(3, v), u"116.39000, 39.90000");

    // The item id decides the number of decimals of a real value, so the test looks up one item
    // with two and one with one.
    const int two = RealItemWithDecimals(2);
    const int one = RealItemWithDecimals(1);
    ASSERT_GT(two, 0);
    ASSERT_GT(one, 0);
    v = Value(MONITOR_VALUE_REAL);
    v.dValue = -3.25;
    EXPECT_EQ(ValueText(two, v), u"-3.25");
    v.dValue = 12.05;
    EXPECT_EQ(ValueText(two, v), u"12.05");
    // Rounding to one decimal carries into the integer part: 7.96 becomes 8.0, where cutting off
    // would give 7.9.
    v.dValue = 7.96;
    EXPECT_EQ(ValueText(one, v), u"8.0");  // rounded, as a report line rounds

    _tagSysDateTime_t dt;
    std::memset(&dt, 0, sizeof(dt));
    dt.year = 2015;
    dt.month = 3;
    dt.day = 7;
    dt.hour = 9;
    dt.minute = 5;
    v = Value(MONITOR_VALUE_TIME);
    v.iValue = SysDateTimeToTime(&dt);
    // Month, day, hour and minute are padded to two places with a space, not a zero, and the text
    // has no seconds.
    EXPECT_EQ(ValueText(4100, v), u"2015- 3- 7  9: 5");

    v = Value(MONITOR_VALUE_ENUM);
    v.iValue = 1;
    EXPECT_EQ(ValueText(1025, v), u"MIL on");
    // The same value 1 has no text under item 1040: the call returns -1 but still writes an empty
    // string and echoes the value.
    EXPECT_EQ(ValueText(1040, v, -1), u"");
    v.iValue = 2;
    EXPECT_EQ(ValueText(1, v), u"fix");

    // The kind in the value record chooses the format, not the item id: item 1 gave "fix" above
    // with an enum value and gives nothing with a raw one.
    v = Value(MONITOR_VALUE_RAW);
    EXPECT_EQ(ValueText(1, v), u"") << "a kind without a text gives an empty text";
}

TEST_F(DiagUnitCtrl, KeepsBothKindsAndSkipsOthers)
{
    IUnitBase* none = nullptr;
    // Only kinds 1 (mode) and 2 (trace) can be created. Kind 3 is refused here and again by the
    // static factory, which returns null.
    EXPECT_EQ(m_ctrl.CreateUnit(3, &none), -1);
    EXPECT_EQ(CDiagnoseUnitCtrlMyInfo::NewUnit(3, m_kindFolder.c_str(), &m_cfg), nullptr);

    IUnitBase* mode = nullptr;
    IUnitBase* trace = nullptr;
    IUnitBase* other = nullptr;
    ASSERT_EQ(m_ctrl.CreateUnit(1, &mode), 0);
    ASSERT_EQ(m_ctrl.CreateUnit(2, &trace), 0);
    ASSERT_EQ(m_ctrl.CreateUnit(1, &other), 0);
    ASSERT_EQ(m_ctrl.AddUnit(0, mode), 0);
    ASSERT_EQ(m_ctrl.AddUnit(1, trace), 0);
    ASSERT_EQ(m_ctrl.AddUnit(2, other), 0);
    // The items are added after AddUnit, and the reload further down expects them back, so edits
    // to a unit already in the list must reach its file.
    dynamic_cast<IDiagnoseModeUnit*>(mode)->AddItem(4);
    dynamic_cast<IDiagnoseTraceUnit*>(trace)->AddItem(1052);
    _taguuid_t ids[3];
    mode->GetUuid(&ids[0]);
    trace->GetUuid(&ids[1]);
    other->GetUuid(&ids[2]);
    // A unit file lies in a folder named by the local uuid inside the kind folder. The path is
    // built now because the local uuid is read through the unit pointer, which is released next.
    const std::string otherPath =
        m_kindFolder + UuidText(*dynamic_cast<IUnitProtocol*>(other)->GetLocalUuid()) + "/" + UuidText(ids[2]) + ".db";
    mode->Release();
    trace->Release();
    other->Release();
    m_ctrl.Uninit();
    EXPECT_TRUE(Exists(m_kindFolder + "mgr.db"));

    // The third unit's file now claims an unknown kind.
    std::vector<uint8_t> bytes = ReadBytes(otherPath);
    // The kind is the 32-bit word at bytes 8 to 11, so the file must be longer than 12 bytes
    // before it is overwritten.
    ASSERT_GT(bytes.size(), 12u);
    SysBufWriteU32(0, 3, &bytes[8]);
    WriteBytes(otherPath, bytes);
    // The commit makes the edited bytes the accepted content, so what the controller meets is an
    // unknown kind and not a damaged file, as in the next test, which leaves this call out.
    ASSERT_EQ(SysSafeFileCommit(otherPath.c_str()), 1);

    ASSERT_EQ(m_ctrl.Init(&m_tb), 0);
    int count = 0;
    m_ctrl.GetUnitCount(&count);
    // The count still includes the third unit: it stays in the list although no object can be made
    // for it.
    EXPECT_EQ(count, 3);
    IUnitBase* got = nullptr;
    ASSERT_EQ(m_ctrl.GetUnitByUuid(ids[0], &got), 0);
    int32_t value = 0;
    auto* gotMode = dynamic_cast<IDiagnoseModeUnit*>(got);
    ASSERT_NE(gotMode, nullptr);
    gotMode->GetItemByIdx(0, &value);
    EXPECT_EQ(value, 4);
    // GetUnitByUuid hands out a reference that the caller must release, here before the pointer is
    // used for the next unit.
    got->Release();
    ASSERT_EQ(m_ctrl.GetUnitByUuid(ids[1], &got), 0);
    auto* gotTrace = dynamic_cast<IDiagnoseTraceUnit*>(got);
    ASSERT_NE(gotTrace, nullptr);
    gotTrace->GetItemByIdx(0, &value);
    EXPECT_EQ(value, 1052);
    got->Release();
    EXPECT_EQ(m_ctrl.GetUnitByUuid(ids[2], &got), -17) << "a unit of another kind has no object";
}

TEST_F(DiagUnitCtrl, DamagedUnitFileWithoutBackupIsNotLoaded)
{
    IUnitBase* mode = nullptr;
    ASSERT_EQ(m_ctrl.CreateUnit(1, &mode), 0);
    ASSERT_EQ(m_ctrl.AddUnit(0, mode), 0);
    _taguuid_t uuid;
    mode->GetUuid(&uuid);
    // The local uuid is copied by value because it is still needed after the unit has been
    // released.
    const _taguuid_t local = *dynamic_cast<IUnitProtocol*>(mode)->GetLocalUuid();
    const std::string path = m_kindFolder + UuidText(local) + "/" + UuidText(uuid) + ".db";
    mode->Release();
    m_ctrl.Uninit();

    std::vector<uint8_t> bytes = ReadBytes(path);
    bytes.pop_back(); // the checksum covers the size
    WriteBytes(path, bytes);
    // The .sto file beside the unit file is its backup. It has to go too, or the intact content
    // would still be available.
    std::filesystem::remove(path + ".sto");
    // Kind 0 stands for a file that could not be read; it is neither of the two valid kinds.
    EXPECT_EQ(CDiagnoseUnitCtrlMyInfo::GetUnitKindFromFile(m_kindFolder.c_str(), local, uuid), 0);
    // One unreadable unit does not make Init fail; it shows only when that unit is asked for.
    ASSERT_EQ(m_ctrl.Init(&m_tb), 0);
    IUnitBase* got = nullptr;
    EXPECT_EQ(m_ctrl.GetUnitByUuid(uuid, &got), -17);
}

TEST_F(DiagUnitCtrl, CatalogueNeedsNoInit)
{
    // A second controller that is never initialised. Item ids still come out, while titles stay
    // empty and the unit list answers -1.
    CDiagnoseUnitCtrl fresh;
    tagMonitorItem_t item;
    EXPECT_EQ(fresh.GetRawModeMonitorItemByIdx(0, &item), 0);
    EXPECT_EQ(item.iItemId, 1);
    EXPECT_EQ(item.szTitle[0], 0) << "no texts before Init";
    EXPECT_EQ(fresh.GetRawTraceMonitorItemByIdx(124, &item), 0);
    EXPECT_EQ(item.iItemId, 4096);
    int count = 0;
    EXPECT_EQ(fresh.GetUnitCount(&count), -1);
}
