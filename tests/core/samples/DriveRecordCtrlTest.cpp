// The drive-record controller: its 141 monitor items, titles, units, ranges and
// enumeration texts, and its answers before Init and for ids outside its set.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/samples/ApplyItem.h"
#include "core/samples/CDriveRecordCtrl.h"
#include "core/samples/DriveRecordItems.h"
#include "core/samples/VSItem.h"
#include "core/samples/TextConfigFixture.h"

using namespace Obd2Core;
using itemtest::TextConfig;

namespace {

// Presets id, kind and unit to values the tests never expect as answers, so a field the controller
// left alone can be told from one it wrote or cleared. The title starts out empty.
tagMonitorItem_t Filled()
{
    tagMonitorItem_t item;
    std::memset(&item, 0, sizeof(item));
    item.iItemId = -77;
    item.iKind = -77;
    item.szUnit[0] = u'?';
    return item;
}

} // namespace

// The id ranges are 1 to 6, 256 to 258, 1024 to 1147 and 4096 to 4112, and the rows probe their
// edges. In the first, second and fourth the type is a fixed offset from the id, for example 4112
// - 4095 = 17. The third has no such offset, since several ids can share one type and differ by
// sub: 1024 to 1036 are type 0x01.
TEST(DriveRecordItems, ClassesAndSources)
{
    struct Case {
        int id;
        int family; // 1 PS, 2 ES, 3 VS, 4 Apply, 0 none
        int type;
        int sub;
    } cases[] = {
        {0, 0, 0, 0},       {1, 1, 1, 0},       {6, 1, 6, 0},       {7, 0, 0, 0},
        {255, 0, 0, 0},     {256, 2, 1, 0},     {258, 2, 3, 0},     {259, 0, 0, 0},
        {1023, 0, 0, 0},    {1024, 3, 0x01, 0}, {1036, 3, 0x01, 12}, {1037, 3, 0x03, 0},
        {1039, 3, 0x04, 0}, {1048, 3, 0x09, 1}, {1051, 3, 0x0C, 0}, {1052, 3, 0x0D, 0},
        {1058, 3, 0x14, 0}, {1059, 3, 0x14, 1}, {1074, 3, 0x1C, 0}, {1075, 3, 0x1E, 0},
        {1076, 3, 0x1F, 0}, {1077, 3, 0x21, 0}, {1080, 3, 0x24, 0}, {1096, 3, 0x2C, 0},
        {1104, 3, 0x34, 0}, {1119, 3, 0x3B, 1}, {1120, 3, 0x3C, 0}, {1124, 3, 0x41, 0},
        {1134, 3, 0x41, 10}, {1135, 3, 0x42, 0}, {1147, 3, 0x4E, 0}, {1148, 0, 0, 0},
        {4095, 0, 0, 0},    {4096, 4, 1, 0},    {4097, 4, 2, 0},    {4112, 4, 17, 0},
        {4113, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(DriveRecordIsPSItem(c.id), c.family == 1 ? 1 : 0);
        EXPECT_EQ(DriveRecordIsESItem(c.id), c.family == 2 ? 1 : 0);
        EXPECT_EQ(DriveRecordIsVSItem(c.id), c.family == 3 ? 1 : 0);
        EXPECT_EQ(DriveRecordIsApplyItem(c.id), c.family == 4 ? 1 : 0);
        // The four lookups share these two variables. Exactly one may succeed, so the type and sub
        // checked afterwards come from that one, and for an id of no family the -9 must survive
        // all four calls.
        int type = -9, sub = -9;
        int found = 0;
        found += DriveRecordGetPSItemSource(c.id, &type, &sub) == 0;
        found += DriveRecordGetESItemSource(c.id, &type, &sub) == 0;
        found += DriveRecordGetVSItemSource(c.id, &type, &sub) == 0;
        found += DriveRecordGetApplyItemSource(c.id, &type, &sub) == 0;
        EXPECT_EQ(found, c.family != 0 ? 1 : 0);
        if (c.family != 0) {
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(sub, c.sub);
        } else {
            EXPECT_EQ(type, -9);
        }
    }
    EXPECT_EQ(DriveRecordGetVSItemSource(1024, nullptr, nullptr), -4);
}

// Indexes run through 124 ids from 1024 and then 17 ids from 4096, 141 in all. An index outside
// that range gives 0, which is an id of no family.
TEST(DriveRecordItems, MonitorIndexes)
{
    EXPECT_EQ(DriveRecordMonitorIdxToId(0), 1024);
    EXPECT_EQ(DriveRecordMonitorIdxToId(123), 1147);
    EXPECT_EQ(DriveRecordMonitorIdxToId(124), 4096);
    EXPECT_EQ(DriveRecordMonitorIdxToId(140), 4112);
    EXPECT_EQ(DriveRecordMonitorIdxToId(141), 0);
    EXPECT_EQ(DriveRecordMonitorIdxToId(-1), 0);
}

// The count is fixed and is answered without Init. The other calls need a configuration and return
// -1, leaving the item, the text count and the text pointer as the caller set them.
TEST(DriveRecordCtrl, EveryOperationAnswersMinusOneBeforeInit)
{
    CDriveRecordCtrl ctrl;
    int count = 0;
    EXPECT_EQ(ctrl.GetMonitorItemCnt(&count), 0);
    EXPECT_EQ(count, 141);

    tagMonitorItem_t item = Filled();
    EXPECT_EQ(ctrl.GetMonitorItemById(1024, &item), -1);
    EXPECT_EQ(ctrl.GetMonitorItemByIdx(0, &item), -1);
    EXPECT_EQ(item.iItemId, -77);
    tagMonitorValue_t min{}, max{};
    EXPECT_EQ(ctrl.GetMonitorItemValueRange(1039, &min, &max), -1);
    int n = -5;
    tagMonitorItemValue_t* texts = nullptr;
    EXPECT_EQ(ctrl.GetMonitorItemEnumTexts(1037, &n, &texts), -1);
    EXPECT_EQ(texts, nullptr);
    EXPECT_EQ(n, -5);

    // After Uninit the same.
    TextConfig cfg;
    ASSERT_EQ(cfg.InitResult(), 0);
    EXPECT_EQ(ctrl.Init(cfg.ToolBox()), 0);
    EXPECT_EQ(ctrl.GetMonitorItemById(1024, &item), 0);
    // Uninit withdraws the configuration again, so the lookup that worked one line earlier must
    // now fail.
    EXPECT_EQ(ctrl.Uninit(), 0);
    EXPECT_EQ(ctrl.GetMonitorItemById(1024, &item), -1);

    // A tool box without a configuration is not usable either.
    CToolBox empty;
    // The result of Init is not checked here; the lookup after it shows that the controller stays
    // unusable.
    ctrl.Init(&empty);
    EXPECT_EQ(ctrl.GetMonitorItemById(1024, &item), -1);
}

TEST(DriveRecordCtrl, NullOutputsAreRefused)
{
    TextConfig cfg;
    CDriveRecordCtrl ctrl;
    // Init comes first because an uninitialised controller answers -1 even for good arguments,
    // which would blur the -4 expected here.
    ctrl.Init(cfg.ToolBox());
    tagMonitorValue_t v{};
    int n = 0;
    tagMonitorItemValue_t* texts = nullptr;
    EXPECT_EQ(ctrl.GetMonitorItemCnt(nullptr), -4);
    EXPECT_EQ(ctrl.GetMonitorItemById(1024, nullptr), -4);
    EXPECT_EQ(ctrl.GetMonitorItemValueRange(1024, &v, nullptr), -4);
    // Either output being null is enough for a refusal, so the two are tried one at a time.
    EXPECT_EQ(ctrl.GetMonitorItemEnumTexts(1024, nullptr, &texts), -4);
    EXPECT_EQ(ctrl.GetMonitorItemEnumTexts(1024, &n, nullptr), -4);
}

TEST(DriveRecordCtrl, AllMonitorItems)
{
    TextConfig cfg;
    ASSERT_EQ(cfg.InitResult(), 0);
    CDriveRecordCtrl ctrl;
    ASSERT_EQ(ctrl.Init(cfg.ToolBox()), 0);
    for (int index = 0; index < 141; ++index) {
        SCOPED_TRACE(index);
        tagMonitorItem_t item = Filled();
        ASSERT_EQ(ctrl.GetMonitorItemByIdx(index, &item), 0);
        // Mirrors the index mapping independently of the controller: index 123 is 1147, index 124
        // is 4096 and index 130 is 4102.
        const int id = index < 124 ? 1024 + index : 4096 + index - 124;
        EXPECT_EQ(item.iItemId, id);
        int type = 0, sub = 0;
        if (id < 4096) {
            ASSERT_EQ(DriveRecordGetVSItemSource(id, &type, &sub), 0);
            EXPECT_EQ(item.iKind, VSItemGetValueKind(type, sub));
            // Every unit that has a name in the string file shows it.
            EXPECT_EQ(item.szUnit[0] != 0, VSItemGetUnitType(type, sub) != 0);
        } else {
            // These types count from 1, so id 4096 is asked for as type 1 and has sub 0.
            EXPECT_EQ(item.iKind, ApplyItemGetValueKind(id - 4095, 0));
            EXPECT_NE(item.szUnit[0], 0);
        }
    }
}

TEST(DriveRecordCtrl, ItemEdgeAnswers)
{
    TextConfig cfg;
    ASSERT_EQ(cfg.InitResult(), 0);
    CDriveRecordCtrl ctrl;
    // Init goes through the protocol interface while the lookups use the class itself, so both
    // views must reach the same state.
    ICtrlProtocol* protocol = &ctrl;
    ASSERT_EQ(protocol->Init(cfg.ToolBox()), 0);

    tagMonitorItem_t item = Filled();
    ASSERT_EQ(ctrl.GetMonitorItemByIdx(0, &item), 0);
    EXPECT_EQ(item.iItemId, 1024);
    EXPECT_EQ(item.iKind, MONITOR_VALUE_INT);
    EXPECT_EQ(std::u16string(item.szUnit), u"count");
    EXPECT_EQ(std::u16string(item.szTitle), u"Stored codes");

    item = Filled();
    ASSERT_EQ(ctrl.GetMonitorItemByIdx(124, &item), 0);
    EXPECT_EQ(item.iItemId, 4096);
    EXPECT_EQ(std::u16string(item.szUnit), u"s");
    EXPECT_EQ(std::u16string(item.szTitle), u"Drive time");

    item = Filled();
    EXPECT_EQ(ctrl.GetMonitorItemByIdx(141, &item), -1);
    EXPECT_EQ(ctrl.GetMonitorItemByIdx(-1, &item), -1);

    // Item 7 (the speed) is outside the set: -1, but its title is written and
    // id, kind and unit stay as they were.
    item = Filled();
    EXPECT_EQ(ctrl.GetMonitorItemById(7, &item), -1);
    EXPECT_EQ(std::u16string(item.szTitle), u"Speed");
    EXPECT_EQ(item.iItemId, -77);
    EXPECT_EQ(item.iKind, -77);
    EXPECT_EQ(item.szUnit[0], u'?');

    item = Filled();
    // Ids below 1024 have no monitor index but can still be looked up by id.
    ASSERT_EQ(ctrl.GetMonitorItemById(3, &item), 0);
    EXPECT_EQ(item.iKind, MONITOR_VALUE_POINT);
    EXPECT_EQ(std::u16string(item.szUnit), u"deg");
    EXPECT_EQ(std::u16string(item.szTitle), u"Position");

    item = Filled();
    // A title that the string file lacks does not fail the call: kind and unit are filled and the
    // title is just empty.
    ASSERT_EQ(ctrl.GetMonitorItemById(257, &item), 0);
    EXPECT_EQ(item.iKind, MONITOR_VALUE_INT);
    EXPECT_EQ(std::u16string(item.szUnit), u"deg");
    EXPECT_EQ(item.szTitle[0], 0); // no title in the string file

    // A long title is cut to the 64-unit field.
    item = Filled();
    ASSERT_EQ(ctrl.GetMonitorItemById(1025, &item), 0);
    // 63 characters remain because the last of the 64 units holds the terminator.
    EXPECT_EQ(std::u16string(item.szTitle).size(), 63u);
    EXPECT_EQ(item.szTitle[63], 0);
}

// The kind in each value tells which member to read: dValue for a real, iValue for an integer. Ids
// 7 and 1148, each one past the end of a family, have no range and answer -1.
TEST(DriveRecordCtrl, ValueRanges)
{
    TextConfig cfg;
    CDriveRecordCtrl ctrl;
    ctrl.Init(cfg.ToolBox());
    tagMonitorValue_t min{}, max{};
    ASSERT_EQ(ctrl.GetMonitorItemValueRange(1039, &min, &max), 0); // PID 4
    EXPECT_EQ(min.iKind, MONITOR_VALUE_REAL);
    EXPECT_DOUBLE_EQ(max.dValue, 100.0);
    ASSERT_EQ(ctrl.GetMonitorItemValueRange(3, &min, &max), 0);
    EXPECT_EQ(max.iKind, MONITOR_VALUE_POINT);
    ASSERT_EQ(ctrl.GetMonitorItemValueRange(258, &min, &max), 0);
    EXPECT_EQ(max.iValue, 360);
    ASSERT_EQ(ctrl.GetMonitorItemValueRange(4112, &min, &max), 0);
    EXPECT_EQ(max.iValue, 2000000);
    EXPECT_EQ(ctrl.GetMonitorItemValueRange(7, &min, &max), -1);
    EXPECT_EQ(ctrl.GetMonitorItemValueRange(1148, &min, &max), -1);
}

// Each successful call hands out a new array that the caller must free with delete[] before
// reusing the pointer for the next item.
TEST(DriveRecordCtrl, EnumerationTexts)
{
    TextConfig cfg;
    CDriveRecordCtrl ctrl;
    ctrl.Init(cfg.ToolBox());

    int count = -1;
    tagMonitorItemValue_t* texts = nullptr;
    ASSERT_EQ(ctrl.GetMonitorItemEnumTexts(1037, &count, &texts), 0); // PID 3 sub 0
    ASSERT_EQ(count, 6);
    ASSERT_NE(texts, nullptr);
    const char16_t* expected[] = {u"FS0", u"FS1", u"FS2", u"FS3", u"FS4", u"FS5"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(texts[i].stValue.iKind, MONITOR_VALUE_ENUM);
        // For this item the values start at 0 and match the array position, which does not hold
        // for every item.
        EXPECT_EQ(texts[i].stValue.iValue, i);
        EXPECT_EQ(std::u16string(texts[i].szText), expected[i]);
    }
    delete[] texts;

    ASSERT_EQ(ctrl.GetMonitorItemEnumTexts(1025, &count, &texts), 0); // PID 1 sub 1
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::u16string(texts[0].szText), u"Lamp off");
    EXPECT_EQ(std::u16string(texts[1].szText), u"Lamp on");
    delete[] texts;

    ASSERT_EQ(ctrl.GetMonitorItemEnumTexts(1, &count, &texts), 0); // fix kind
    ASSERT_EQ(count, 2);
    // Here the values start at 1, so position 0 holds value 1. Callers have to match on stValue
    // and not on the array index.
    EXPECT_EQ(texts[0].stValue.iValue, 1);
    EXPECT_EQ(texts[1].stValue.iValue, 2);
    EXPECT_EQ(std::u16string(texts[0].szText), u"Network");
    EXPECT_EQ(std::u16string(texts[1].szText), u"GPS");
    delete[] texts;

    // A numeric item has no texts but still gets an array.
    texts = nullptr;
    ASSERT_EQ(ctrl.GetMonitorItemEnumTexts(1051, &count, &texts), 0); // PID 12
    EXPECT_EQ(count, 0);
    EXPECT_NE(texts, nullptr);
    delete[] texts;

    // Cleared again because a refused id must not touch the pointer.
    texts = nullptr;
    EXPECT_EQ(ctrl.GetMonitorItemEnumTexts(7, &count, &texts), -1);
    EXPECT_EQ(texts, nullptr);
}

// Without the string file the configuration reports -1, yet its tool box still lets the controller
// answer. Ids, enumeration counts and values do not depend on the file; only titles, units and
// texts come back empty.
TEST(DriveRecordCtrl, MissingStringFileLeavesTextsEmpty)
{
    TextConfig cfg(nullptr);
    EXPECT_EQ(cfg.InitResult(), -1);
    CDriveRecordCtrl ctrl;
    ctrl.Init(cfg.ToolBox());
    tagMonitorItem_t item = Filled();
    ASSERT_EQ(ctrl.GetMonitorItemById(1051, &item), 0);
    EXPECT_EQ(item.iItemId, 1051);
    EXPECT_EQ(item.szTitle[0], 0);
    EXPECT_EQ(item.szUnit[0], 0);
    int count = 0;
    tagMonitorItemValue_t* texts = nullptr;
    ASSERT_EQ(ctrl.GetMonitorItemEnumTexts(1037, &count, &texts), 0);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(texts[5].stValue.iValue, 5);
    EXPECT_EQ(texts[5].szText[0], 0);
    delete[] texts;
}

// No Init precedes these calls, so each must return 0 on a bare controller, Uninit included. Pause
// is called through both interfaces, since the class answers for each of them.
TEST(DriveRecordCtrl, LifeCycleOperationsDoNothing)
{
    CDriveRecordCtrl ctrl;
    ICtrlProtocol* protocol = &ctrl;
    IDriveRecordCtrl* iface = &ctrl;
    EXPECT_EQ(protocol->ForceSaveStaticInfo(), 0);
    EXPECT_EQ(protocol->Pause(), 0);
    EXPECT_EQ(protocol->Resume(), 0);
    EXPECT_EQ(protocol->ForceSaveToFileSys(), 0);
    EXPECT_EQ(iface->Pause(), 0);
    EXPECT_EQ(protocol->Uninit(), 0);
}
