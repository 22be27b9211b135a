// Default base info and layout of new meters, graphic types and statistics an
// item allows, meter texts and the display form of values.
#include <cmath>

#include "DashboardTestKit.h"
#include "core/dashboard/DataItemOps.h"
#include "core/dashboard/VIMeterRules.h"

using namespace Obd2Core;
using namespace DashTest;

namespace {

// Checks the rules that turn an item id into a meter: its default scale, flags and place, the
// graphic types and statistics it allows, and the texts it shows. The first tests call the rules
// directly with stack records. The text tests also use the fixture's configuration, whose small
// language file supplies the expected names, and change one base info step by step, so their later
// expectations depend on the earlier edits.
_taguuid_t Uuid(uint32_t n)
{
    _taguuid_t u = {};
    u.Data1 = n;
    return u;
}

} // namespace

TEST(VIMeterRules, EngineSpeedDefaults)
{
    tagVIUnitMeterInfo_t info;
    InitMeterInfo(1051, Uuid(7), &info, 0.0f);
    EXPECT_EQ(info.itemId, 1051);
    EXPECT_EQ(info.uuid.Data1, 7u);
    EXPECT_EQ(info.version, 1);
    const tagVIMeterBaseInfo_t& b = info.baseInfo;
    EXPECT_EQ(b.minValue.iKind, 0);
    EXPECT_EQ(b.minValue.iValue, 0);
    EXPECT_EQ(b.maxValue.iValue, 10000);
    EXPECT_EQ(b.normalMaxValue.iValue, 4000);
    EXPECT_EQ(b.unitMultipeBit, 1000);
    // Three decimals fit the multiple of 1000, as no digit of the reading is lost: 12345 is shown
    // as 12.345.
    EXPECT_EQ(b.holdDecimalBitCnt, 3);
    EXPECT_EQ(b.dynaXAxisSecond, 10);
    EXPECT_EQ(b.dynaXAxisScaleCnt, 10);
    // Shown, current, minimum, maximum, average, title and unit on a circle.
    EXPECT_EQ(info.flags, 0x17Fu);
    EXPECT_FLOAT_EQ(info.pos.rightVertexRatio, 0.5f);
    EXPECT_FLOAT_EQ(info.pos.bottomVertexRatio, 0.5f);
}

TEST(VIMeterRules, EnumerationDefaults)
{
    ASSERT_EQ(GetItemValueKind(1037), 1);
    tagVIUnitMeterInfo_t info;
    InitMeterInfo(1037, Uuid(1), &info, 0.0f);
    EXPECT_EQ(info.baseInfo.minValue.iKind, 1);
    EXPECT_EQ(info.baseInfo.minValue.iValue, 0);
    EXPECT_EQ(info.baseInfo.maxValue.iValue, 5);
    // 0x523 splits into graphic type 5 and the bits 0x23, so minimum, maximum, average and unit
    // are off.
    EXPECT_EQ(info.flags, 0x523u); // shown, current value, title, text
    EXPECT_EQ(GetMeterSupportGraphicTypeCnt(1037), 1);
    EXPECT_EQ(GetMeterSupportGraphicTypeByIdx(1037, 0), 5);
}

TEST(VIMeterRules, RealItemsKeepTheirFractionsAndSpecialRows)
{
    // Even 1058-1072: 0 to 1.2 as reals when the item is real, truncated when
    // integer.
    tagVIMeterBaseInfo_t b;
    GetMeterDefaultBaseInfo(1058, &b);
    tagMeterDefaultRow_t row;
    GetItemMeterDefaults(1058, &row);
    EXPECT_DOUBLE_EQ(row.maxValue, 1.2);
    // The kind decides which member of the value is filled, so it has to be asked before reading
    // dValue or iValue. The row holds a double in both cases.
    if (GetItemValueKind(1058) == 3) {
        EXPECT_DOUBLE_EQ(b.maxValue.dValue, 1.2);
    } else {
        EXPECT_EQ(b.maxValue.iValue, 1);
    }
    GetItemMeterDefaults(1078, &row);
    EXPECT_EQ(row.dynaXAxisScaleCnt, 20);
    EXPECT_EQ(row.holdDecimalBitCnt, 5);
    // The row still holds the values of item 1078, so the zeros also prove that an item without
    // defaults overwrites it.
    for (int item : {3, 6, 9999}) {
        GetItemMeterDefaults(item, &row);
        EXPECT_EQ(row.scaleCnt, 0);
        EXPECT_EQ(row.unitMultipeBit, 0);
        EXPECT_EQ(row.dynaXAxisScaleCnt, 0);
    }
    // Every monitor item has a row with a non-zero multiple.
    for (int idx = 0; idx < 141; ++idx) {
        const int id = MonitorItemIdxToId(idx);
        GetItemMeterDefaults(id, &row);
        // Items 3 and 6 have a zero multiple above, so neither can be among these 141 ids.
        EXPECT_NE(row.unitMultipeBit, 0) << id;
        EXPECT_NE(row.dynaXAxisScaleCnt, 0) << id;
    }
}

TEST(VIMeterRules, LayoutByAspect)
{
    struct Case {
        float aspect, right, bottom;
    } cases[] = {{0.0f, 0.5f, 0.5f}, {2.0f, 0.25f, 0.5f}, {0.5f, 0.5f, 0.25f}, {1.0f, 0.5f, 0.5f}, {NAN, 0.5f, 0.5f}};
    // The meter stays square. With the aspect read as width over height, 2.0 gives a quarter of
    // the width, which is as long as half of the height; 0.5 mirrors this. An aspect of 0 or NAN
    // falls back to one half each way.
    for (const Case& c : cases) {
        tagVIUnitMeterInfo_t info;
        InitMeterInfo(1052, Uuid(1), &info, c.aspect);
        EXPECT_FLOAT_EQ(info.pos.leftVertexRatio, 0.0f);
        EXPECT_FLOAT_EQ(info.pos.topVertexRatio, 0.0f);
        EXPECT_FLOAT_EQ(info.pos.rightVertexRatio, c.right) << c.aspect;
        EXPECT_FLOAT_EQ(info.pos.bottomVertexRatio, c.bottom) << c.aspect;
    }
    // An unknown item: no graphic type, but unit and statistics like a number.
    tagVIUnitMeterInfo_t info;
    InitMeterInfo(9999, Uuid(1), &info, 0.0f);
    EXPECT_EQ(info.flags & 0xFF00u, 0u);
    EXPECT_EQ(info.flags, 0x7Fu);
}

TEST(VIMeterRules, StatisticAndGraphicSupport)
{
    struct Case {
        int item, stat, expect;
    } cases[] = {{4102, 1, 1}, {4102, 8, 0}, {1100, 16, 0}, {1100, 2, 1}, {1051, 32, 0}, {3, 2, 0},
                 {6, 4, 0},    {1077, 16, 0}, {1101, 16, 0}, {1051, 16, 1}, {1051, 8, 1}};
    // A statistic is passed as a single bit, not as an index. Support differs by item and bit:
    // 1100 refuses 16 but allows 2, and 32 is refused even for 1051, which allows 8 and 16.
    for (const Case& c : cases) {
        EXPECT_EQ(IsItemSupportStatValue(c.item, c.stat), c.expect) << c.item << " " << c.stat;
    }
    EXPECT_EQ(GetMeterSupportGraphicTypeCnt(1051), 5);
    for (int i = 0; i < 5; ++i) {
        // The index counts from 0 while the types count from 1.
        EXPECT_EQ(GetMeterSupportGraphicTypeByIdx(1051, i), i + 1);
    }
    EXPECT_EQ(IsItemSupportGraphicType(1051, 3), 1);
    EXPECT_EQ(IsItemSupportGraphicType(1037, 3), 0);
    EXPECT_EQ(IsItemSupportGraphicType(1037, 5), 1);
}

class VIMeterTexts : public DashFixture {};

TEST_F(VIMeterTexts, TitleDescAndUnit)
{
    CConfigCtrl* cfg = &m_core->m_cfg;
    tagVIMeterBaseInfo_t b;
    GetMeterDefaultBaseInfo(1051, &b);
    char16_t title[64], desc[512], unit[16];
    GetMeterTitleText(cfg, 1051, b.title, title);
    GetMeterDescText(cfg, 1051, &b, desc);
    EXPECT_EQ(U16(title), u"Engine speed");
    EXPECT_EQ(U16(desc), u"Engine speed");
    GetMeterUnitText(cfg, 1051, &b, unit);
    // The name comes from the language file's RPM entry, and the default multiple of 1000 is
    // appended to it.
    EXPECT_EQ(U16(unit), u"rpm(*1000)");
    // A unit of the meter's own replaces the whole text, so the multiple is no longer appended.
    SysWcsCpy(b.unit, 16, u"km");
    GetMeterUnitText(cfg, 1051, &b, unit);
    EXPECT_EQ(U16(unit), u"km");
    // A long own title is cut to 63 characters.
    std::u16string longTitle(100, u'x');
    GetMeterTitleText(cfg, 1051, longTitle.c_str(), title);
    EXPECT_EQ(U16(title).size(), 63u);
    // Name plus multiple is cut to 15 characters.
    b.unit[0] = 0;
    b.unitMultipeBit = 123456789;
    GetMeterUnitText(cfg, 1051, &b, unit);
    EXPECT_EQ(U16(unit), u"rpm(*123456789)");
    b.unitMultipeBit = 1234567890;
    GetMeterUnitText(cfg, 1051, &b, unit);
    EXPECT_EQ(U16(unit).size(), 15u);
}

TEST_F(VIMeterTexts, ValueFormatting)
{
    CConfigCtrl* cfg = &m_core->m_cfg;
    tagVIMeterBaseInfo_t b;
    GetMeterDefaultBaseInfo(1051, &b);
    tagMonitorValue_t v = {};
    v.iKind = 0;
    v.iValue = 12345;
    tagMonitorItemValue_t out;
    struct Case {
        int multiple, decimals;
        const char16_t* text;
    } cases[] = {{1000, 3, u"12.345"}, {1000, 0, u"12"}, {1, 0, u"12345"}, {0, 0, u"12345"}, {0, 2, u"12345.00"},
                 {-1, 0, u"-12345"}};
    // A multiple of 0 divides by 1, so 12345 stays 12345. Without decimals the fraction is
    // dropped, as 12345 over 1000 gives 12.
    for (const Case& c : cases) {
        b.unitMultipeBit = c.multiple;
        b.holdDecimalBitCnt = c.decimals;
        MeterValueToItemValue(cfg, 1051, &b, &v, &out);
        EXPECT_EQ(U16(out.szText), c.text) << c.multiple << " " << c.decimals;
        // Only the text is scaled; the value in the record stays as it was passed in.
        EXPECT_EQ(out.stValue.iValue, 12345);
    }
    // Reals divide by the multiple; 0 counts as 1 here as well.
    v.iKind = 3;
    v.dValue = 7.25;
    b.unitMultipeBit = 0;
    b.holdDecimalBitCnt = 1;
    MeterValueToItemValue(cfg, 1051, &b, &v, &out);
    // 7.25 is exact in binary and lies midway between 7.2 and 7.3; the expected text is the even
    // neighbour.
    EXPECT_EQ(U16(out.szText), u"7.2");
    // The smallest int over -1 does not trap.
    v.iKind = 0;
    v.iValue = INT32_MIN;
    b.unitMultipeBit = -1;
    b.holdDecimalBitCnt = 0;
    MeterValueToItemValue(cfg, 1051, &b, &v, &out);
    // The result is one more than the largest 32-bit int, so the division cannot be done in that
    // type.
    EXPECT_EQ(U16(out.szText), u"2147483648");
    // Time: 0 gives all fields zero.
    v.iKind = 2;
    v.iValue = 0;
    MeterValueToItemValue(cfg, 1051, &b, &v, &out);
    EXPECT_EQ(U16(out.szText), u"00-00-00 00:00:00");
    // Enumeration: the item's value text.
    v.iKind = 1;
    v.iValue = 1;
    // Item 1 takes the place of 1051 here because its values are an enumeration with texts.
    MeterValueToItemValue(cfg, 1, &b, &v, &out);
    EXPECT_EQ(out.stValue.iKind, 1);
    // Another kind: only the value.
    v.iKind = 4;
    MeterValueToItemValue(cfg, 1051, &b, &v, &out);
    EXPECT_EQ(out.szText[0], 0);
    EXPECT_EQ(out.stValue.iKind, 4);
}
