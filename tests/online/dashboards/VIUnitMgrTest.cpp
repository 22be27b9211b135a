// The unit half and the meter half of the meter-board unit manager on a real
// core: raw items, conversions, units, meters, the gate and the codes the core
// passes on.
#include "core/dashboard/DataItemOps.h"
#include "core/dashboard/IVIMeter.h"
#include <set>
#include "tests/online/dashboards/VIUnitTestKit.h"

using namespace VITest;

namespace {

// Drives the meter-board unit manager directly and compares its return codes and read-back values
// with fixed expectations. The fixture opens the manager offline on alice's core, and the tests
// reach units and meters through it, by id or by position. A unit has to be created before its
// meters, since a meter call names its unit; the helpers then re-read the lists to learn the new
// ids and the resulting order. Out parameters often start at -1 or a fill pattern, so that a value
// the call really wrote can be told from one it left alone.
class VIUnitMgrTest : public VIUnitTest {
protected:
    void SetUp() override
    {
        // The base setup comes first because it builds the core and the storage that OpenAlice
        // hands to the manager.
        VIUnitTest::SetUp();
        // Zero opens the manager offline; these tests need no cloud answer.
        OpenAlice(0);
    }
    // A new unit through the manager; its id (read at position 0).
    _taguuid_t NewUnit(const char16_t* title = u"board")
    {
        tagOLVIDashBoard_t board{320, 240};
        // EXPECT is used in the helpers that return a value, because gtest's ASSERT macros need a
        // function returning void. After a failure the helper carries on and may return a zeroed
        // id.
        EXPECT_EQ(m_mgr->CreateUnitWithDashBoard(&board, title, u"desc", 7), 0);
        tagOLVIUnitIdxInfo_t info{};
        // The manager puts a new unit at the front of the list, so position 0 is the unit just
        // made even when older ones exist.
        EXPECT_EQ(m_mgr->GetUnitIdxInfoAtIdx(0, &info), 0);
        return info.id;
    }
    // A meter of item at position; its id.
    _taguuid_t NewMeter(const _taguuid_t& unit, int position, uint32_t item = 1051)
    {
        tagOLVIMeterPosInfo_t pos{0.f, 0.5f, 0.f, 0.5f};
        // The fourth argument is the graphic type. Type 1 suits integer items but is refused for
        // enumerations, so this helper cannot create an enumeration meter.
        EXPECT_EQ(m_mgr->CreateMeterInUnit(&unit, position, 1, 1, &pos, item), 0);
        int count = 0;
        m_mgr->GetMeterCntInUnit(&unit, &count);
        // Repeats the manager's clamping to find where the meter landed, with count read after the
        // insertion. A negative position means 0; position 99 in a unit that now holds 5 meters
        // means index 4; position 2 of 3 stays 2.
        int at = position < 0 ? 0 : (position >= count ? count - 1 : position);
        tagOLVIMeterInfo_t info{};
        EXPECT_EQ(m_mgr->GetMeterInfoInUnitByUnitIdMeterIdx(&unit, at, &info), 0);
        return info.id;
    }
    // Item ids in list order, so a test can compare a whole arrangement in one check.
    std::vector<int> MeterItems(const _taguuid_t& unit)
    {
        std::vector<int> items;
        int count = 0;
        m_mgr->GetMeterCntInUnit(&unit, &count);
        for (int i = 0; i < count; ++i) {
            tagOLVIMeterInfo_t info{};
            EXPECT_EQ(m_mgr->GetMeterInfoInUnitByUnitIdMeterIdx(&unit, i, &info), 0);
            items.push_back(info.itemId);
        }
        return items;
    }
    // A snapshot of meter ids in list order. Ids stay with their meters when these move, so a test
    // can keep using the snapshot after positions have changed.
    std::vector<_taguuid_t> MeterIds(const _taguuid_t& unit)
    {
        std::vector<_taguuid_t> ids;
        int count = 0;
        m_mgr->GetMeterCntInUnit(&unit, &count);
        for (int i = 0; i < count; ++i) {
            tagOLVIMeterInfo_t info{};
            m_mgr->GetMeterInfoInUnitByUnitIdMeterIdx(&unit, i, &info);
            ids.push_back(info.id);
        }
        return ids;
    }
    // An enumerated item whose range spans span values, or 0.
    uint32_t EnumItemOfSpan(int span)
    {
        for (int i = 0; i < 141; ++i) {
            tagOLMonitorItem_t item{};
            m_mgr->GetRawMonitorItemByIdx(i, &item);
            // Kind 1 marks an enumeration; the range of another kind says nothing about a number
            // of named values.
            if (item.kind != 1) {
                continue;
            }
            tagOLMonitorValue_t lo{};
            tagOLMonitorValue_t hi{};
            m_mgr->GetNumberMonitorItemMinMaxValue(static_cast<uint32_t>(item.itemId), &lo, &hi);
            // Both limits are inclusive, hence the +1: a range of 0 to 3 spans 4 values. The lower
            // limit must be 0, and the first match in catalogue order wins.
            if (hi.iValue - lo.iValue + 1 == span && lo.iValue == 0) {
                return static_cast<uint32_t>(item.itemId);
            }
        }
        return 0;
    }
};

// Compares the raw bytes, so a value-initialised id can stand for "no parent".
bool Same(const _taguuid_t& a, const _taguuid_t& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

TEST_F(VIUnitMgrTest, RawItemsFollowTheFixedOrderAndAnIndexOutsideIsRefused)
{
    int count = 0;
    ASSERT_EQ(m_mgr->GetRawMonitorItemCnt(&count), 0);
    EXPECT_EQ(count, 141);
    // Pins the first index, one in the middle and the last of the 141, so a shifted or reordered
    // catalogue shows up.
    const struct {
        int index;
        int id;
    } kCases[] = {{0, 1051}, {48, 1074}, {140, 1119}};
    for (auto c : kCases) {
        tagOLMonitorItem_t item{};
        ASSERT_EQ(m_mgr->GetRawMonitorItemByIdx(c.index, &item), 0);
        EXPECT_EQ(item.itemId, c.id) << c.index;
    }
    // Every catalogue item once.
    std::set<int> seen;
    for (int i = 0; i < 141; ++i) {
        tagOLMonitorItem_t item{};
        ASSERT_EQ(m_mgr->GetRawMonitorItemByIdx(i, &item), 0);
        seen.insert(item.itemId);
    }
    // The set drops duplicates, so 141 entries after 141 reads prove that no id occurs twice.
    EXPECT_EQ(seen.size(), 141u);
    tagOLMonitorItem_t item{};
    // Valid indexes run from 0 to 140, so 141 is the first one past the end. A null out pointer
    // gets the same code, even with a valid index.
    EXPECT_EQ(m_mgr->GetRawMonitorItemByIdx(141, &item), -4);
    EXPECT_EQ(m_mgr->GetRawMonitorItemByIdx(-1, &item), -4);
    EXPECT_EQ(m_mgr->GetRawMonitorItemByIdx(0, nullptr), -4);
    tagOLMonitorItem_t byId{};
    ASSERT_EQ(m_mgr->GetRawMonitorItemById(1051, &byId), 0);
    EXPECT_EQ(std::u16string(byId.name), u"Engine speed");
}

TEST_F(VIUnitMgrTest, AnEnumerationFillsOneRecordPerValueOfItsRangeAndOtherItemsNone)
{
    // The catalogue's enumerations span 2, 4, 6 and 17 values.
    const struct {
        uint32_t item;
        int span;
    } kCases[] = {{1057, 4}, {1037, 6}, {1074, 17}, {1025, 2}};
    for (auto c : kCases) {
        // Checks that the catalogue has some enumeration of this span starting at 0; it need not
        // be the item named in the case.
        ASSERT_EQ(EnumItemOfSpan(c.span) != 0, true) << c.span;
        // Twenty records hold the widest enumeration, 17 values in records 0 to 16, and still
        // leave record 17 free as a guard.
        std::vector<tagOLMonitorItemValue_t> values(20);
        // The fill makes an untouched record recognisable: its first byte is still 0x5A after the
        // call.
        std::memset(values.data(), 0x5A, values.size() * sizeof(values[0]));
        ASSERT_EQ(m_mgr->GetMonitorItemsInEnum(c.item, values.data()), 0) << c.item;
        for (int i = 0; i < c.span; ++i) {
            EXPECT_EQ(values[static_cast<size_t>(i)].value.kind, 1) << c.item << " " << i;
            EXPECT_EQ(values[static_cast<size_t>(i)].value.iValue, i) << c.item << " " << i;
        }
        // The record after the last value is not written.
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(&values[static_cast<size_t>(c.span)])[0], 0x5A) << c.item;
    }
    // An integer item's range would size thousands of records: refused, nothing written.
    tagOLMonitorItemValue_t values[2];
    std::memset(values, 0x5A, sizeof(values));
    EXPECT_EQ(m_mgr->GetMonitorItemsInEnum(1051, values), -4);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(values)[0], 0x5A);
    EXPECT_EQ(m_mgr->GetMonitorItemsInEnum(1057, nullptr), -4);
}

TEST_F(VIUnitMgrTest, GraphicTypesAndConversionsFollowTheItemKind)
{
    uint32_t enumItem = EnumItemOfSpan(4);  // the secondary air status
    ASSERT_NE(enumItem, 0u);
    for (int type = 1; type <= 5; ++type) {
        int onInt = -1;
        int onEnum = -1;
        ASSERT_EQ(m_mgr->IsSupportGraphicType(1051, type, &onInt), 0);
        ASSERT_EQ(m_mgr->IsSupportGraphicType(enumItem, type, &onEnum), 0);
        EXPECT_EQ(onInt, 1) << type;
        // An enumeration takes graphic type 5 and none of types 1 to 4, while the integer item
        // takes all five.
        EXPECT_EQ(onEnum, type == 5 ? 1 : 0) << type;
    }
    tagOLMonitorValue_t v{};
    v.kind = 0;
    v.iValue = 3000;
    tagOLMonitorItemValue_t out{};
    ASSERT_EQ(m_mgr->MonitorValueToMonitorItemValue(1051, &v, &out), 0);
    EXPECT_EQ(out.value.iValue, 3000);
    EXPECT_NE(out.text[0], 0);
    EXPECT_EQ(m_mgr->MonitorValueToMonitorItemValue(1051, nullptr, &out), -4);
    tagOLVIMeterBaseInfo_t base{};
    // The meter's own multiplier and decimal count replace the default formatting. The check only
    // requires the text to differ from the unscaled one; it does not pin the exact wording.
    base.unitMultipeBit = 1000;
    base.holdDecimalBitCnt = 1;
    tagOLMonitorItemValue_t scaled{};
    ASSERT_EQ(m_mgr->MonitorValueToMonitorItemValueByMeterBaseInfo(1051, &base, &v, &scaled), 0);
    EXPECT_NE(std::u16string(scaled.text), std::u16string(out.text));
}

TEST_F(VIUnitMgrTest, ANewUnitIsListedFirstAsAnOwnUnitWithItsTitleCutTo31)
{
    _taguuid_t first = NewUnit(u"first");
    // Forty characters, nine more than a title keeps. The stored title ends after the third full
    // run of ten digits and one further "0".
    const char16_t* forty = u"0123456789012345678901234567890123456789";
    tagOLVIDashBoard_t board{800, 480};
    // A null description is accepted and reads back as an empty string, unlike a null board, which
    // is refused with -4.
    ASSERT_EQ(m_mgr->CreateUnitWithDashBoard(&board, forty, nullptr, 3), 0);
    int count = 0;
    ASSERT_EQ(m_mgr->GetUnitCnt(&count), 0);
    EXPECT_EQ(count, 2);
    tagOLVIUnitIdxInfo_t info{};
    ASSERT_EQ(m_mgr->GetUnitIdxInfoAtIdx(0, &info), 0);
    EXPECT_EQ(std::u16string(info.title), std::u16string(forty, 31));
    // Attribute 1 is an own unit that is not shared; sharing it turns the value into 2.
    EXPECT_EQ(info.attr, 1);
    EXPECT_TRUE(Same(info.parentId, _taguuid_t{}));
    EXPECT_EQ(info.vehicleType, 3u);
    EXPECT_EQ(info.desc[0], 0);
    // The older unit has moved from position 0 to 1, which is why callers should hold on to ids
    // and not to positions.
    tagOLVIUnitIdxInfo_t second{};
    ASSERT_EQ(m_mgr->GetUnitIdxInfoAtIdx(1, &second), 0);
    EXPECT_TRUE(Same(second.id, first));
    tagOLVIDashBoard_t got{};
    ASSERT_EQ(m_mgr->GetUnitDashBoardAtIdx(0, &got), 0);
    EXPECT_EQ(got.dialWidth, 800);
    EXPECT_EQ(got.dialHeight, 480);
    // Setting the board the unit already has answers 9, not 0: nothing changed. ShareUnit gives
    // the same code when the state is already the wanted one.
    EXPECT_EQ(m_mgr->SetUnitDashBoard(&info.id, &board), 9);
    EXPECT_EQ(m_mgr->GetUnitIdxInfoAtIdx(2, &info), -4);
    EXPECT_EQ(m_mgr->CreateUnitWithDashBoard(nullptr, u"x", u"y", 0), -4);
}

TEST_F(VIUnitMgrTest, RemovingOrLookingUpAnIdTheAccountDoesNotListAnswersMinus17AndChangesNothing)
{
    NewUnit();
    _taguuid_t absent;
    // A repeated byte gives an id that is not zero and that the account does not list.
    std::memset(&absent, 0x42, sizeof(absent));
    EXPECT_EQ(m_mgr->RemoveUnit(&absent), -17);
    EXPECT_EQ(m_mgr->RemoveUnit(nullptr), -4);
    int count = 0;
    m_mgr->GetUnitCnt(&count);
    // Neither failed removal may touch the one unit that exists.
    EXPECT_EQ(count, 1);
    tagOLVIUnitIdxInfo_t info{};
    EXPECT_EQ(m_mgr->GetUnitIdxInfo(&absent, &info), -17);
    EXPECT_EQ(m_mgr->SetUnitTitle(&absent, u"x"), -17);
    int meters = 0;
    EXPECT_EQ(m_mgr->GetMeterCntInUnit(&absent, &meters), -17);
    ASSERT_EQ(m_mgr->GetUnitIdxInfoAtIdx(0, &info), 0);
    EXPECT_EQ(m_mgr->RemoveUnit(&info.id), 0);
    m_mgr->GetUnitCnt(&count);
    EXPECT_EQ(count, 0);
}

TEST_F(VIUnitMgrTest, ShareTogglesAnOwnUnitAndTheSamplePictureIsCopiedUnderANewName)
{
    _taguuid_t unit = NewUnit();
    EXPECT_EQ(m_mgr->ShareUnit(&unit, 1), 0);
    tagOLVIUnitIdxInfo_t info{};
    m_mgr->GetUnitIdxInfo(&unit, &info);
    EXPECT_EQ(info.attr, 2);
    // Sharing again what is already shared answers 9; the next call withdraws the share and
    // answers 0.
    EXPECT_EQ(m_mgr->ShareUnit(&unit, 1), 9);
    EXPECT_EQ(m_mgr->ShareUnit(&unit, 0), 0);
    std::string png = m_root + "in/sample.png";
    WriteBytes(png, "PNG");
    ASSERT_EQ(m_mgr->SetUnitSamplePic(&unit, png.c_str()), 0);
    m_mgr->GetUnitIdxInfo(&unit, &info);
    std::string stored = info.samplePicPath;
    // The unit keeps a path to its own copy, so the stored path must differ from the source while
    // the content stays the same.
    EXPECT_NE(stored, png);
    EXPECT_EQ(ReadBytes(stored), "PNG");
    // The file's name is 32 upper-case hex digits, without an extension.
    std::string name = std::filesystem::path(stored).filename().string();
    EXPECT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF"), std::string::npos) << name;
    EXPECT_EQ(m_mgr->SetUnitSamplePic(&unit, nullptr), -4);
}

TEST_F(VIUnitMgrTest, MetersInsertFirstForANegativePositionAndAppendPastTheEnd)
{
    _taguuid_t unit = NewUnit();
    NewMeter(unit, 0, 1051);
    NewMeter(unit, 1, 1052);
    NewMeter(unit, 2, 1050);
    // The first three calls give 1051, 1052, 1050. Position -1 then puts 1053 in front, and 99,
    // past the end, appends 1135.
    NewMeter(unit, -1, 1053);
    NewMeter(unit, 99, 1135);
    EXPECT_EQ(MeterItems(unit), (std::vector<int>{1053, 1051, 1052, 1050, 1135}));
    tagOLVIMeterInfo_t info{};
    ASSERT_EQ(m_mgr->GetMeterInfoInUnitByUnitIdMeterIdx(&unit, 0, &info), 0);
    EXPECT_EQ(info.version, 1u);
    int shown = -1;
    // Five meters occupy indexes 0 to 4, so 5 is refused with -4, whereas a meter id the unit does
    // not hold gets -17.
    EXPECT_EQ(m_mgr->IsMeterShowedInUnitByUnitIdxMeterIdx(0, 5, &shown), -4);
    _taguuid_t absent;
    std::memset(&absent, 0x33, sizeof(absent));
    EXPECT_EQ(m_mgr->IsMeterShowedInUnit(&unit, &absent, &shown), -17);
    EXPECT_EQ(m_mgr->IsMeterShowedInUnitByUnitIdxMeterId(0, &info.id, &shown), 0);
    EXPECT_EQ(shown, 1);
}

TEST_F(VIUnitMgrTest, AnEnumerationMeterRefusesACircleAndIsNeverInserted)
{
    _taguuid_t unit = NewUnit();
    uint32_t enumItem = EnumItemOfSpan(4);  // the secondary air status
    ASSERT_NE(enumItem, 0u);
    tagOLVIMeterPosInfo_t pos{0.f, 1.f, 0.f, 1.f};
    // Type 1 does not suit an enumeration, so creation fails with -1. The count that follows shows
    // that no half-made meter stays in the unit.
    EXPECT_EQ(m_mgr->CreateMeterInUnit(&unit, 0, 1, 1, &pos, enumItem), -1);
    int count = -1;
    m_mgr->GetMeterCntInUnit(&unit, &count);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(m_mgr->CreateMeterInUnit(&unit, 0, 1, 5, &pos, enumItem), 0);
    _taguuid_t meter = MeterIds(unit)[0];
    int n = 0;
    ASSERT_EQ(m_mgr->GetMeterSupportGraphicTypeCntInUnit(&unit, &meter, &n), 0);
    EXPECT_EQ(n, 1);
    int type = 0;
    ASSERT_EQ(m_mgr->GetMeterSupportGraphicTypeByIdxInUnit(&unit, &meter, 0, &type), 0);
    EXPECT_EQ(type, 5);
    EXPECT_EQ(m_mgr->GetMeterSupportGraphicTypeByIdxInUnit(&unit, &meter, 1, &type), -4);
    // The refused index still writes its out parameter: type held 5 from the call before and now
    // reads 1. A caller must therefore go by the return code, not by an unchanged value.
    EXPECT_EQ(type, 1);
    // An integer item takes all five, in order.
    _taguuid_t speed = NewMeter(unit, 99, 1051);
    ASSERT_EQ(m_mgr->GetMeterSupportGraphicTypeCntInUnit(&unit, &speed, &n), 0);
    EXPECT_EQ(n, 5);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(m_mgr->GetMeterSupportGraphicTypeByIdxInUnit(&unit, &speed, i, &type), 0);
        // Index i gives type i + 1, so the list runs from 1 to 5.
        EXPECT_EQ(type, i + 1);
    }
    int supported = -1;
    ASSERT_EQ(m_mgr->IsMeterSupportGraphicTypeInUnit(&unit, &meter, 3, &supported), 0);
    EXPECT_EQ(supported, 0);
    ASSERT_EQ(m_mgr->IsMeterSupportGraphicTypeInUnit(&unit, &speed, 3, &supported), 0);
    EXPECT_EQ(supported, 1);
    // The setter applies the same rule as creation, so an existing enumeration meter cannot be
    // switched to a type it does not support.
    EXPECT_EQ(m_mgr->SetMeterGraphicTypeInUnit(&unit, &meter, 2), -1);
    // Statistic values 2, 4 and 16 read as not shown for an enumeration, whatever is set.
    EXPECT_EQ(m_mgr->SetMeterStatValue2ShowedInUnit(&unit, &meter, 1), 0);
    EXPECT_EQ(m_mgr->SetMeterStatValue16ShowedInUnit(&unit, &meter, 1), 0);
    int s1 = -1, s2 = -1, s4 = -1, s16 = -1;
    ASSERT_EQ(m_mgr->IsMeterStatValueShowedInUnit(&unit, &meter, &s1, &s2, &s4, &s16), 0);
    EXPECT_EQ(s2, 0);
    EXPECT_EQ(s4, 0);
    EXPECT_EQ(s16, 0);
    // One null out pointer is enough for the whole call to be refused.
    EXPECT_EQ(m_mgr->IsMeterStatValueShowedInUnit(&unit, &meter, &s1, &s2, &s4, nullptr), -4);
}

TEST_F(VIUnitMgrTest, ExchangeMoveAndRemoveAnswerTheContainerCodes)
{
    _taguuid_t unit = NewUnit();
    for (uint32_t item : {1051u, 1052u, 1050u, 1053u}) {
        NewMeter(unit, 99, item);
    }
    // Taken before any move: ids[0] to ids[3] stay bound to items 1051, 1052, 1050 and 1053 for
    // the rest of the test.
    std::vector<_taguuid_t> ids = MeterIds(unit);
    ASSERT_EQ(ids.size(), 4u);
    // Exchanging a meter with itself, or moving it to the position it already has, answers 10
    // instead of 0.
    EXPECT_EQ(m_mgr->ExchangeMeterInUnit(&unit, &ids[0], &ids[0]), 10);
    _taguuid_t absent;
    std::memset(&absent, 0x77, sizeof(absent));
    // An unknown meter gives -4 here, not the -17 that the lookups answer.
    EXPECT_EQ(m_mgr->ExchangeMeterInUnit(&unit, &ids[0], &absent), -4);
    EXPECT_EQ(m_mgr->ReplaceMeterInUnit(&unit, &ids[0], 4), -4);
    EXPECT_EQ(m_mgr->ReplaceMeterInUnit(&unit, &ids[0], 0), 10);
    // Moving takes the meter out and puts it in at the target: 1051 goes from index 0 to 3, and
    // the three others shift down by one.
    ASSERT_EQ(m_mgr->ReplaceMeterInUnit(&unit, &ids[0], 3), 0);
    EXPECT_EQ(MeterItems(unit), (std::vector<int>{1052, 1050, 1053, 1051}));
    // Exchanging swaps two places and leaves the rest: 1052 at index 0 and 1053 at index 2 change
    // over, while 1050 and 1051 stay.
    ASSERT_EQ(m_mgr->ExchangeMeterInUnit(&unit, &ids[1], &ids[3]), 0);
    EXPECT_EQ(MeterItems(unit), (std::vector<int>{1053, 1050, 1052, 1051}));
    // Removing a meter the unit does not hold still answers 0, so only the unchanged count shows
    // that nothing was removed.
    EXPECT_EQ(m_mgr->RemoveMeterInUnit(&unit, &absent), 0);
    EXPECT_EQ(MeterItems(unit).size(), 4u);
    EXPECT_EQ(m_mgr->RemoveMeterInUnit(&unit, &ids[2]), 0);
    EXPECT_EQ(MeterItems(unit), (std::vector<int>{1053, 1052, 1051}));
}

TEST_F(VIUnitMgrTest, SettersTellTheCoreAndGettersReadBackInEveryVariant)
{
    _taguuid_t unit = NewUnit();
    _taguuid_t meter = NewMeter(unit, 0, 1051);
    // Differs from the position NewMeter sets, so a getter that returned the old values would
    // fail.
    tagOLVIMeterPosInfo_t pos{0.25f, 0.75f, 0.1f, 0.9f};
    ASSERT_EQ(m_mgr->SetMeterPosInfoInUnit(&unit, &meter, &pos), 0);
    ASSERT_EQ(m_mgr->SetMeterTitleShowedInUnit(&unit, &meter, 0), 0);
    ASSERT_EQ(m_mgr->SetMeterUnitShowedInUnit(&unit, &meter, 0), 0);
    ASSERT_EQ(m_mgr->SetMeterShowedInUnit(&unit, &meter, 0), 0);
    ASSERT_EQ(m_mgr->SetMeterGraphicTypeInUnit(&unit, &meter, 3), 0);
    // One slot for each way of naming the meter: unit index or unit id, combined with meter index
    // or meter id.
    tagOLVIMeterPosInfo_t got[4]{};
    // Despite its name the array holds three flags: title shown, unit shown and meter shown.
    // Starting at -1 proves that the getters wrote the zeros.
    int title[4] = {-1, -1, -1, -1};
    int type[4] = {};
    ASSERT_EQ(m_mgr->GetMeterPosInfoInUnitByUnitIdxMeterIdx(0, 0, &got[0]), 0);
    ASSERT_EQ(m_mgr->GetMeterPosInfoInUnitByUnitIdxMeterId(0, &meter, &got[1]), 0);
    ASSERT_EQ(m_mgr->GetMeterPosInfoInUnitByUnitIdMeterIdx(&unit, 0, &got[2]), 0);
    ASSERT_EQ(m_mgr->GetMeterPosInfoInUnit(&unit, &meter, &got[3]), 0);
    ASSERT_EQ(m_mgr->IsMeterTitleShowedInUnitByUnitIdxMeterIdx(0, 0, &title[0]), 0);
    ASSERT_EQ(m_mgr->IsMeterUnitShowedInUnit(&unit, &meter, &title[1]), 0);
    ASSERT_EQ(m_mgr->IsMeterShowedInUnitByUnitIdMeterIdx(&unit, 0, &title[2]), 0);
    ASSERT_EQ(m_mgr->GetMeterGraphicTypeInUnitByUnitIdxMeterId(0, &meter, &type[0]), 0);
    for (auto& p : got) {
        // A byte comparison, so the floats must come back exactly as set, without rounding.
        EXPECT_EQ(std::memcmp(&p, &pos, sizeof(pos)), 0);
    }
    EXPECT_EQ(title[0], 0);
    EXPECT_EQ(title[1], 0);
    EXPECT_EQ(title[2], 0);
    EXPECT_EQ(type[0], 3);

    tagOLVIMeterInfo_t info{};
    ASSERT_EQ(m_mgr->GetMeterInfoInUnit(&unit, &meter, &info), 0);
    // Starting from the stored record keeps the other settings, because the setter takes the whole
    // base info and not single fields.
    tagOLVIMeterBaseInfo_t base = info.baseInfo;
    const char16_t* forty = u"ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ";
    // Copies 31 characters, the most that fit in the 32-element title with its terminator.
    std::memcpy(base.title, forty, 31 * sizeof(char16_t));
    base.title[31] = 0;
    base.scaleCnt = 12;
    ASSERT_EQ(m_mgr->SetMeterBaseInfoInUnit(&unit, &meter, &base), 0);
    char16_t shown[32];
    ASSERT_EQ(m_mgr->GetMeterShowTitleInUnit(&unit, &meter, shown), 0);
    EXPECT_EQ(std::u16string(shown), std::u16string(forty, 31));
    ASSERT_EQ(m_mgr->GetMeterInfoInUnitByUnitIdxMeterIdx(0, 0, &info), 0);
    EXPECT_EQ(info.baseInfo.scaleCnt, 12);
    // Every meter change raises the unit's version.
    tagOLVIUnitIdxInfo_t unitInfo{};
    ASSERT_EQ(m_mgr->GetUnitIdxInfo(&unit, &unitInfo), 0);
    EXPECT_GT(unitInfo.version, 1u);

    // A meter with no title of its own shows the item's name.
    _taguuid_t plain = NewMeter(unit, 1, 1052);
    tagOLVIMeterInfo_t plainInfo{};
    m_mgr->GetMeterInfoInUnit(&unit, &plain, &plainInfo);
    plainInfo.baseInfo.title[0] = 0;
    ASSERT_EQ(m_mgr->SetMeterBaseInfoInUnit(&unit, &plain, &plainInfo.baseInfo), 0);
    ASSERT_EQ(m_mgr->GetMeterShowTitleInUnitByUnitIdxMeterId(0, &plain, shown), 0);
    EXPECT_EQ(std::u16string(shown), u"Vehicle speed");
    char16_t unitText[16];
    ASSERT_EQ(m_mgr->GetMeterShowUnitInUnitByUnitIdMeterIdx(&unit, 1, unitText), 0);
    // rfind with position 0 tests for a prefix: the text must start with "km/h", and whatever
    // follows is left open.
    EXPECT_EQ(std::u16string(unitText).rfind(u"km/h", 0), 0u);

    tagOLMonitorValue_t v{};
    v.iValue = 42;
    tagOLMonitorItemValue_t text{};
    // Unit index 0 and meter index 1 name the untitled speed meter created above.
    ASSERT_EQ(m_mgr->MeterMonitorValueToMonitorItemValueByUnitIdxMeterIdx(0, 1, &v, &text), 0);
    EXPECT_EQ(text.value.iValue, 42);
}

TEST_F(VIUnitMgrTest, StatisticSupportAsksTheCoreOnlyForTwoFourAndSixteen)
{
    _taguuid_t unit = NewUnit();
    _taguuid_t meter1077 = NewMeter(unit, 0, 1077);
    _taguuid_t meter1051 = NewMeter(unit, 1, 1051);
    const struct {
        const _taguuid_t* meter;
        int kind;
        int supported;
    } kCases[] = {
        {&meter1077, 16, 0}, {&meter1077, 2, 1}, {&meter1077, 1, 1}, {&meter1077, 8, 1}, {&meter1077, 3, 1},
        {&meter1051, 16, 1}, {&meter1051, 4, 1},
    };
    for (auto c : kCases) {
        int on = -1;
        ASSERT_EQ(m_mgr->IsMeterSupportStatValueInUnit(&unit, c.meter, c.kind, &on), 0);
        EXPECT_EQ(on, c.supported) << c.kind;
    }
    int on = -1;
    // Meter index 0 is the 1077 meter, so the variant by index must give the same refusal as the
    // one by id.
    ASSERT_EQ(m_mgr->IsMeterSupportStatValueInUnitByUnitIdxMeterIdx(0, 0, 16, &on), 0);
    EXPECT_EQ(on, 0);
}

TEST_F(VIUnitMgrTest, AClosedManagerAnswersMinusOneAndTouchesNoCore)
{
    // Opening, closing and running the manager happen on the logic thread throughout this kit, so
    // the test does the same.
    m_logic.Run([&] { m_mgr->Close(); });
    int count = 0;
    EXPECT_EQ(m_mgr->GetUnitCnt(&count), -1);
    EXPECT_EQ(m_mgr->GetRawMonitorItemCnt(&count), -1);
    tagOLMonitorItem_t item{};
    EXPECT_EQ(m_mgr->GetRawMonitorItemByIdx(0, &item), -1);
    // The closed state is reported ahead of the arguments: even the null sink gets -1 here.
    EXPECT_EQ(m_mgr->BeginSearchUnits(1, 5, nullptr), -1);
    EXPECT_EQ(m_mgr->EndDownloadUnit(), -1);
    // Closing twice is allowed and answers 0.
    EXPECT_EQ(m_mgr->Close(), 0);
    // The manager can be opened again without setting its core and storage anew; opening it while
    // it is already open answers -1.
    m_logic.Run([&] { EXPECT_EQ(m_mgr->Open(0, nullptr), 0); });
    m_logic.Run([&] { EXPECT_EQ(m_mgr->Open(0, nullptr), -1); });
}

}  // namespace
