// The account's warning units on the online side over a real vehicle core:
// the raw monitor items in their order, creating and reading units, the rule
// content in one level both ways, the id checks, and a closed manager.
#include <array>
#include <set>

#include "WarnTestKit.h"
#include "online/accounts/OLWarnRawMonitorItems.h"

using namespace WarnOL;
using namespace Obd2Core;

namespace {

using WarnUnitMgrTest = WarnMgrFixture;

// The 141 items are two runs of ids: 1024 to 1147 gives 124 and 4096 to 4112 gives 17.
TEST_F(WarnUnitMgrTest, RawMonitorItemsComeInTheListOrderAndEachIdOnce)
{
    int count = 0;
    ASSERT_EQ(m_units->GetRawMonitorItemCnt(&count), 0);
    EXPECT_EQ(count, 141);
    // The list order is not the id order: 1052 stands at position 1 and 1050 at position 2. The
    // samples include both ends, 0 and 140.
    const std::pair<int, int> known[] = {{0, 1051}, {1, 1052}, {2, 1050}, {4, 1135}, {39, 1074}, {139, 1118}, {140, 1119}};
    for (auto [pos, id] : known) {
        tagOLMonitorItem_t item{};
        ASSERT_EQ(m_units->GetRawMonitorItemByIdx(pos, &item), 0) << pos;
        EXPECT_EQ(item.itemId, id) << pos;
    }
    std::set<int> seen;
    for (int pos = 0; pos < 141; ++pos) {
        tagOLMonitorItem_t item{};
        ASSERT_EQ(m_units->GetRawMonitorItemByIdx(pos, &item), 0);
        // The set drops duplicates. Since 141 positions are read and 141 ids are expected,
        // equality below also proves that no id comes twice.
        seen.insert(item.itemId);
    }
    std::set<int> expected;
    for (int id = 1024; id <= 1147; ++id) expected.insert(id);
    for (int id = 4096; id <= 4112; ++id) expected.insert(id);
    EXPECT_EQ(seen, expected);

    // Nothing outside the table is read; the record stays as it was.
    for (int pos : {-1, 141, 1 << 30}) {
        tagOLMonitorItem_t item{};
        // 77 is no id of the table, so any write to the record would show.
        item.itemId = 77;
        EXPECT_EQ(m_units->GetRawMonitorItemByIdx(pos, &item), -4) << pos;
        EXPECT_EQ(item.itemId, 77);
    }
    EXPECT_EQ(m_units->GetRawMonitorItemByIdx(0, nullptr), -4);
    EXPECT_EQ(m_units->GetRawMonitorItemCnt(nullptr), -4);
}

TEST_F(WarnUnitMgrTest, ItemNamesAndValueTextsAreTheCoresConverted)
{
    tagOLMonitorItem_t item{};
    ASSERT_EQ(m_units->GetRawMonitorItemById(1052, &item), 0);
    tagMonitorItem_t core{};
    ASSERT_EQ(m_ctrl->GetMonitorItemById(1052, &core), 0);
    EXPECT_EQ(item.itemId, 1052);
    // The name is cut to 31 units, which with the ending zero makes 32.
    EXPECT_EQ(std::u16string(item.name), std::u16string(core.szTitle).substr(0, 31));

    tagOLMonitorValue_t v{};
    // The kind comes from the core's item, and both number fields hold 42, so the value is the
    // same whether the item is read as an integer or a double.
    v.kind = core.iKind;
    v.iValue = 42;
    v.dValue = 42.0;
    tagOLMonitorItemValue_t text{};
    ASSERT_EQ(m_units->MonitorValueToMonitorItemValue(1052, &v, &text), 0);
    // This asks for some text and leaves its wording open.
    EXPECT_NE(text.text[0], 0);
    EXPECT_EQ(m_units->MonitorValueToMonitorItemValue(1052, nullptr, &text), -4);
    EXPECT_EQ(m_units->MonitorValueToMonitorItemValue(1052, &v, nullptr), -4);
    tagOLMonitorValue_t lo{}, hi{};
    EXPECT_EQ(m_units->GetNumberMonitorItemMinMaxValue(1052, nullptr, &hi), -4);
    EXPECT_EQ(m_units->GetNumberMonitorItemMinMaxValue(1052, &lo, nullptr), -4);
}

TEST_F(WarnUnitMgrTest, EnumerationItemsFillOneRecordPerValueOfTheirRangeAndNoMore)
{
    // Items of the core's table with ranges 0-1, 0-3 and 0-5.
    for (auto [id, n] : {std::pair{1025, 2}, std::pair{1057, 4}, std::pair{1037, 6}}) {
        // One record more than the range needs: for 0-3, n is 4 and out[4] is the guard.
        std::vector<tagOLMonitorItemValue_t> out(static_cast<size_t>(n) + 1);
        std::memset(out.data(), 0, sizeof(tagOLMonitorItemValue_t) * out.size());
        // The mark goes in after the zeroing. Below, text[0] must still be the mark and text[1]
        // still 0, so neither a written nor a cleared record would pass.
        out[n].text[0] = u'#';
        ASSERT_EQ(m_units->GetMonitorItemsInEnum(id, out.data()), 0) << id;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(out[i].value.kind, MONITOR_VALUE_ENUM) << id << " " << i;
        }
        EXPECT_EQ(out[n].text[0], u'#') << id << ": nothing past the range";
        EXPECT_EQ(out[n].text[1], 0) << id;
    }
    EXPECT_EQ(m_units->GetMonitorItemsInEnum(1057, nullptr), -4);
}

// A warning-unit controller whose item 9000 is an enumeration over 0 to 3 and
// whose enumeration writes the core's full room of 17 values.
class CEnum03Ctrl : public CWarningUnitCtrl {
public:
    int GetMonitorItemValueRange(int id, tagMonitorValue_t* min, tagMonitorValue_t* max) override
    {
        // Any other id goes to the real controller, so just item 9000 behaves specially.
        if (id != 9000) return CWarningUnitCtrl::GetMonitorItemValueRange(id, min, max);
        std::memset(min, 0, sizeof(*min));
        std::memset(max, 0, sizeof(*max));
        min->iKind = max->iKind = MONITOR_VALUE_ENUM;
        // min->iValue stays 0 from the memset, so the range is 0 to 3, both ends included, which
        // is four values.
        max->iValue = 3;
        return 0;
    }
    int GetMonitorItemsInEnum(int id, tagMonitorItemValue_t* values) override
    {
        if (id != 9000) return CWarningUnitCtrl::GetMonitorItemsInEnum(id, values);
        // Writes 17 records whatever the range says, so the caller must bring room for 17 and take
        // from them the number it wants.
        for (int i = 0; i < 17; ++i) {
            std::memset(&values[i], 0, sizeof(values[i]));
            // Text and value both follow the index: 0 is 'A', 3 is 'D', and the first record past
            // the range would be 'E' with value 4. A copy that ran too far is therefore visible.
            values[i].szText[0] = static_cast<char16_t>(u'A' + i);
            values[i].stValue.iKind = MONITOR_VALUE_ENUM;
            values[i].stValue.iValue = i;
        }
        return 0;
    }
};

// A core control that hands out only that controller.
class CEnumCore : public ICtrl {
public:
    // Each getter but the one for warning units answers -1 and leaves its out pointer alone.
    // Opening the warning manager must therefore need no other controller.
    int GetVISkinCtrl(IVISkinCtrl**) override { return -1; }
    int GetVIUnitCtrl(IVIUnitCtrl**) override { return -1; }
    int GetDiagnoseUnitCtrl(IDiagnoseUnitCtrl**) override { return -1; }
    int GetWarningUnitCtrl(IWarningUnitCtrl** out) override
    {
        *out = &ctrl;
        // The caller gets a pointer to a member and owns nothing, so this core has to outlive
        // whatever was opened on it.
        return 0;
    }
    int GetVehicleCtrl(IVehicleCtrl**) override { return -1; }
    int GetDriveRecordCtrl(IDriveRecordCtrl**) override { return -1; }
    int GetFuelCtrl(IFuelCtrl**) override { return -1; }
    int SetKeepDays(int) override { return -1; }
    int GetKeepDays(int*) override { return -1; }
    int GetMaxKeepDays(int*) override { return -1; }
    int ResetKeepDays(int*) override { return -1; }
    int ForceSaveStaticInfo() override { return -1; }
    int Pause() override { return -1; }
    int Resume() override { return -1; }
    int ForceSaveToFileSys() override { return -1; }
    int DeviceCmdATX28(IOBD2DataChunnel*) override { return -1; }
    int DeviceGetATX03Info(IOBD2DataChunnel*, char*) override { return -1; }
    int DeviceUpdateSoftware(IOBD2DataChunnel*, IObd2DevicesoftWareUpdateListener*, const char*) override { return -1; }
    int DeviceSetATX08(IOBD2DataChunnel*, int) override { return -1; }
    int Init(CToolBox*) override { return -1; }
    int Uninit() override { return -1; }
    // Lives inside the core object, which is why no release is needed.
    CEnum03Ctrl ctrl;
};

TEST(WarnUnitEnumeration, ARangeOfZeroToThreeFillsFourRecordsEvenWhenTheCoreWritesMore)
{
    // Declared before mgr and so destroyed after it; the manager holds a pointer to this core.
    CEnumCore core;
    COLMgrWarn mgr;
    mgr.SetCoreCtrl(&core);
    ASSERT_EQ(mgr.Open(0, nullptr), 0);
    // Four records for the range and a zeroed fifth as the guard.
    std::vector<tagOLMonitorItemValue_t> out(5);
    std::memset(out.data(), 0, sizeof(tagOLMonitorItemValue_t) * out.size());
    ASSERT_EQ(mgr.Units()->GetMonitorItemsInEnum(9000, out.data()), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out[i].text[0], static_cast<char16_t>(u'A' + i)) << i;
        EXPECT_EQ(out[i].value.iValue, i) << i;
    }
    EXPECT_EQ(out[4].text[0], 0) << "four records, not the core's seventeen";
    EXPECT_EQ(out[4].value.iValue, 0);
    mgr.Close();
}

TEST_F(WarnUnitMgrTest, AUnitWithoutTitleOrDescriptionKeepsTheCoresTextsTakesTheTypeAndComesFirst)
{
    IUnitBase* plain = nullptr;
    // This unit exists to learn the core's default texts. It is released without being listed, so
    // the count below is 2, not 3.
    ASSERT_EQ(m_ctrl->CreateUnit(1, &plain), 0);
    char16_t defTitle[64] = {}, defDesc[512] = {};
    plain->GetTitle(defTitle);
    plain->GetDesc(defDesc);
    plain->Release();

    const _taguuid_t first = Create(u"First");
    // The board keeps its default times of 5 and 60, which are the values expected when the
    // content is read back.
    CBoard b;
    b.Add(2, u"Slow down", 1, {{1052, WARN_REL_GREATER, 120}});
    ASSERT_EQ(m_units->CreateUnitWithDashBoard(&b.board, nullptr, nullptr, 4711), 0);
    int count = 0;
    ASSERT_EQ(m_units->GetUnitCnt(&count), 0);
    EXPECT_EQ(count, 2);
    tagOLWarnUnitIdxInfo_t info{};
    ASSERT_EQ(m_units->GetUnitIdxInfoAtIdx(0, &info), 0);
    EXPECT_FALSE(Same(info.uuid, first)) << "the new unit is at position 0";
    // The title is compared with the first 31 units of the core's default, the description with
    // the whole text.
    EXPECT_EQ(std::u16string(info.title), std::u16string(defTitle).substr(0, 31));
    EXPECT_EQ(std::u16string(info.desc), std::u16string(defDesc));
    EXPECT_EQ(info.vehicleType, 4711u);
    EXPECT_EQ(info.attr, 1) << "own unit";
    // A unit made here comes from no other unit, so its parent id is all zero.
    EXPECT_TRUE(Same(info.parentUuid, _taguuid_t{}));
    tagOLWarnUnitIdxInfo_t byId{};
    ASSERT_EQ(m_units->GetUnitIdxInfo(&info.uuid, &byId), 0);
    // Both records start zeroed, so the whole-record comparison also covers bytes that the getters
    // do not write.
    EXPECT_EQ(std::memcmp(&info, &byId, sizeof(info)), 0);

    CReadBoard read;
    ASSERT_EQ(m_units->GetUnitDashBoardAtIdx(0, &read.board), 0);
    ASSERT_EQ(read.board.actionCount, 1);
    EXPECT_EQ(read.board.checkSecond, 5);
    EXPECT_EQ(read.board.warnSecondSpan, 60);
    EXPECT_EQ(read.board.actions[0].tixingKind, 2);
    EXPECT_EQ(std::u16string(read.board.actions[0].tixingContent), u"Slow down");
    ASSERT_EQ(read.board.actions[0].cond.leafCount, 1);
    EXPECT_EQ(read.board.actions[0].cond.leafConds[0].unitId, 1052u);
    EXPECT_EQ(read.board.actions[0].cond.leafConds[0].satisfyValue.nValue, 120);

    // Without a rule content the call is refused before anything is listed, even though title and
    // description are given.
    EXPECT_EQ(m_units->CreateUnitWithDashBoard(nullptr, u"x", u"y", 1), -4);
    ASSERT_EQ(m_units->GetUnitCnt(&count), 0);
    EXPECT_EQ(count, 2);
}

TEST_F(WarnUnitMgrTest, LongTitlesAndRemindersAreCutWhereTheRecordsEnd)
{
    // Forty units are longer than the title record: 31 come back and the other 9 are dropped.
    const std::u16string title40(40, u'T');
    const _taguuid_t id = Create(title40.c_str());
    tagOLWarnUnitIdxInfo_t info{};
    ASSERT_EQ(m_units->GetUnitIdxInfo(&id, &info), 0);
    EXPECT_EQ(std::u16string(info.title), std::u16string(31, u'T'));

    std::u16string text100;
    // The letters repeat every 26 units, so a text cut at a wrong place or shifted differs from
    // the expected one. The last unit kept, at index 62, is 'k' (62 % 26 = 10).
    for (int i = 0; i < 100; ++i) text100 += static_cast<char16_t>(u'a' + i % 26);
    CBoard b;
    b.Add(1, text100, 1, {{1052, WARN_REL_GREATER, 1}});
    ASSERT_EQ(m_units->SetUnitDashBoard(&id, &b.board), 0);
    CReadBoard read;
    ASSERT_EQ(m_units->GetUnitDashBoard(&id, &read.board), 0);
    ASSERT_EQ(read.board.actionCount, 1);
    // CBoard passes on all 100 units and the interface record has room for 512, yet 63 come back:
    // the shorter limit lies on the way through the core.
    EXPECT_EQ(std::u16string(read.board.actions[0].tixingContent), text100.substr(0, 63));
    // The rest of the record must be zero, not just the unit after the text.
    for (int i = 63; i < 512; ++i) ASSERT_EQ(read.board.actions[0].tixingContent[i], 0) << i;
}

TEST_F(WarnUnitMgrTest, NestedCoreConditionsReadBackAndAreWrittenBackWithTheirTopLeavesOnly)
{
    // Create gives the unit one plain rule, which SetActions below replaces directly in the core,
    // since the interface's rule content has no place for child conditions.
    const _taguuid_t id = Create();
    // A core rule whose top condition has two leaves and one child condition.
    tagWarningCondLeaf_t leaves[2];
    // The zeroing matters for the byte comparison at the end: padding and unset fields must have
    // known contents too.
    std::memset(leaves, 0, sizeof(leaves));
    leaves[0].iItemId = 1052;
    leaves[0].iRelation = WARN_REL_GREATER;
    leaves[0].iValue = 90;
    leaves[0].uiAttr = 1;
    leaves[1].iItemId = 4109;
    leaves[1].iRelation = WARN_REL_LESS;
    // One leaf carries an integer and this one a double, so both forms of the value make the round
    // trip.
    leaves[1].dValue = -2.5;
    tagWarningCondLeaf_t childLeaf;
    std::memset(&childLeaf, 0, sizeof(childLeaf));
    childLeaf.iItemId = 1051;
    childLeaf.iRelation = WARN_REL_GREATER;
    childLeaf.iValue = 3000;
    // The child holds the one leaf on item 1051. The interface knows a single level, so this leaf
    // must not turn up among the two top ones.
    tagWarningCond_t child{};
    child.iRelation = WARN_NODE_ALL;
    child.iLeafCount = 1;
    child.pLeaves = &childLeaf;
    tagWarningAction_t rule;
    InitWarningAction(&rule);
    rule.iRemindKind = 7;
    SysWcsCpy(rule.szText, kWarningTextUnits, u"Nested");
    rule.stCond.iRelation = WARN_NODE_ANY;
    rule.stCond.iLeafCount = 2;
    rule.stCond.pLeaves = leaves;
    rule.stCond.iChildCount = 1;
    rule.stCond.pChildren = &child;
    tagWarningCondList_t list{};
    list.checkSecond = 3;
    list.warnSecondSpan = 30;
    list.iCount = 1;
    list.pActions = &rule;
    IUnitBase* base = nullptr;
    ASSERT_EQ(m_ctrl->GetUnitByUuid(id, &base), 0);
    // The core hands out the unit as its base type, while the rules are reached through
    // IWarningUnit. Both pointers mean the same object, held by the single reference released at
    // the end.
    auto* unit = dynamic_cast<IWarningUnit*>(base);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->SetActions(&list), 0);

    CReadBoard read;
    ASSERT_EQ(m_units->GetUnitDashBoard(&id, &read.board), 0);
    ASSERT_EQ(read.board.actionCount, 1);
    const tagOLWarnAction_t& a = read.board.actions[0];
    EXPECT_EQ(a.tixingKind, 7);
    EXPECT_EQ(a.cond.rel, WARN_NODE_ANY);
    ASSERT_EQ(a.cond.leafCount, 2) << "the child's leaf is not carried";
    EXPECT_EQ(a.cond.leafConds[0].unitId, 1052u);
    EXPECT_EQ(a.cond.leafConds[0].rel, WARN_REL_GREATER);
    EXPECT_EQ(a.cond.leafConds[0].satisfyValue.nValue, 90);
    EXPECT_EQ(a.cond.leafConds[0].attr, 1u);
    EXPECT_EQ(a.cond.leafConds[1].unitId, 4109u);
    EXPECT_EQ(a.cond.leafConds[1].satisfyValue.dValue, -2.5);

    // The content goes back exactly as read. Because reading already dropped the child, a plain
    // read and write flattens the core's rule for good.
    ASSERT_EQ(m_units->SetUnitDashBoard(&id, &read.board), 0);
    tagWarningCondList_t stored{};
    ASSERT_EQ(unit->GetActions(&stored), 0);
    ASSERT_EQ(stored.iCount, 1);
    EXPECT_EQ(stored.pActions[0].stCond.iChildCount, 0);
    EXPECT_EQ(stored.pActions[0].stCond.iLeafCount, 2);
    // Item, relation, value and attribute must all survive both conversions, and so must the bytes
    // around them.
    EXPECT_EQ(std::memcmp(stored.pActions[0].stCond.pLeaves, leaves, sizeof(leaves)), 0) << "leaves byte for byte";
    EXPECT_EQ(stored.checkSecond, 3);
    // GetActions filled stored with memory of its own, which is freed here. It must not be used
    // for the stack-built list above.
    DestroyWarningCondList(&stored);
    base->Release();
}

TEST_F(WarnUnitMgrTest, SettersSharingAndTheirNothingChangedAnswers)
{
    const _taguuid_t id = Create(u"Old");
    EXPECT_EQ(m_units->ShareUnit(&id, 1), 0);
    // A repeated share is told apart from a failure: 9 means that nothing changed.
    EXPECT_EQ(m_units->ShareUnit(&id, 1), 9) << "already shared";
    tagOLWarnUnitIdxInfo_t info{};
    ASSERT_EQ(m_units->GetUnitIdxInfo(&id, &info), 0);
    // Sharing turned the attribute from 1, an own unit, into 2.
    EXPECT_EQ(info.attr, 2);
    EXPECT_EQ(m_units->SetUnitTitle(&id, u"New"), 0);
    EXPECT_EQ(m_units->SetUnitDesc(&id, u"About"), 0);
    EXPECT_EQ(m_units->SetUnitVehicleType(&id, 12), 0);
    ASSERT_EQ(m_units->GetUnitIdxInfo(&id, &info), 0);
    EXPECT_EQ(std::u16string(info.title), u"New");
    EXPECT_EQ(std::u16string(info.desc), u"About");
    EXPECT_EQ(info.vehicleType, 12u);

    const _taguuid_t unknown{0x1234, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
    CBoard b;
    // Each call has valid arguments except for an id that is not listed, so the failed lookup
    // alone explains the -17.
    const int lookups[] = {
        m_units->ShareUnit(&unknown, 1),
        m_units->SetUnitTitle(&unknown, u"x"),
        m_units->SetUnitDesc(&unknown, u"x"),
        m_units->SetUnitVehicleType(&unknown, 1),
        m_units->SetUnitDashBoard(&unknown, &b.board),
        m_units->GetUnitIdxInfo(&unknown, &info),
    };
    for (int r : lookups) EXPECT_EQ(r, -17);
    // Each call has one null argument and otherwise a listed id or valid data, so -4 can come from
    // the null alone.
    const int nulls[] = {
        m_units->ShareUnit(nullptr, 1),
        m_units->SetUnitTitle(nullptr, u"x"),
        m_units->SetUnitDesc(nullptr, u"x"),
        m_units->SetUnitVehicleType(nullptr, 1),
        m_units->SetUnitDashBoard(nullptr, &b.board),
        m_units->SetUnitDashBoard(&id, nullptr),
        m_units->GetUnitIdxInfo(nullptr, &info),
        m_units->GetUnitIdxInfo(&id, nullptr),
        m_units->GetUnitDashBoard(&id, nullptr),
        m_units->GetUnitDashBoardAtIdx(0, nullptr),
        m_units->GetUnitIdxInfoAtIdx(0, nullptr),
        m_units->GetUnitCnt(nullptr),
        m_units->RemoveUnit(nullptr),
        m_units->UserUnit(nullptr),
    };
    for (int r : nulls) EXPECT_EQ(r, -4);
    tagOLWarnUnitIdxInfo_t out{};
    // One unit is listed, so position 1 is the first one past the end.
    EXPECT_EQ(m_units->GetUnitIdxInfoAtIdx(1, &out), -4) << "the core's answer for a bad position";
}

TEST_F(WarnUnitMgrTest, RulesWhoseCountsDisagreeWithTheirArraysAreRefusedAndNothingIsWritten)
{
    const _taguuid_t id = Create();
    // Read before the refused calls, to compare the stored rule with afterwards.
    CReadBoard before;
    ASSERT_EQ(m_units->GetUnitDashBoard(&id, &before.board), 0);
    tagOLWarnDashBoard_t bad{};
    bad.actionCount = 3;  // no array
    EXPECT_EQ(m_units->SetUnitDashBoard(&id, &bad), -4);
    bad.actionCount = -1;
    EXPECT_EQ(m_units->SetUnitDashBoard(&id, &bad), -4);
    tagOLWarnAction_t action{};
    // The outer count and array now agree, and the mistake sits one level down: two leaves
    // announced, null behind the pointer. The check must therefore look into each rule's
    // condition.
    action.cond.leafCount = 2;  // no leaves
    bad.actionCount = 1;
    bad.actions = &action;
    EXPECT_EQ(m_units->SetUnitDashBoard(&id, &bad), -4);
    int count = 0;
    // The same bad content is refused on creation too, and the count stays at the one unit made
    // above.
    EXPECT_EQ(m_units->CreateUnitWithDashBoard(&bad, u"x", nullptr, 0), -4);
    ASSERT_EQ(m_units->GetUnitCnt(&count), 0);
    EXPECT_EQ(count, 1) << "a refused rule content lists nothing";
    CReadBoard after;
    ASSERT_EQ(m_units->GetUnitDashBoard(&id, &after.board), 0);
    ASSERT_EQ(after.board.actionCount, before.board.actionCount);
    // Both sides should still show the limit of 100 that Create wrote.
    EXPECT_EQ(after.board.actions[0].cond.leafConds[0].satisfyValue.nValue,
              before.board.actions[0].cond.leafConds[0].satisfyValue.nValue);
}

TEST_F(WarnUnitMgrTest, RemovingAnUnlistedIdAnswersMinus17AndAListedOneLeavesEveryVehicleList)
{
    const _taguuid_t keep = Create(u"Keep");
    // Made last, so it is first in the account's list, yet it goes to position 1 of the vehicle's
    // list: the two lists have their own order.
    const _taguuid_t gone = Create(u"Gone");
    ASSERT_EQ(m_lists->InsertUnitToVehicle(&m_vid, &keep, 0), 0);
    ASSERT_EQ(m_lists->InsertUnitToVehicle(&m_vid, &gone, 1), 0);

    const _taguuid_t unknown{0xBEEF, 1, 2, {9, 9, 9, 9, 9, 9, 9, 9}};
    // An unknown id must not disturb the others, so both units are still counted.
    EXPECT_EQ(m_units->RemoveUnit(&unknown), -17);
    int count = 0;
    ASSERT_EQ(m_units->GetUnitCnt(&count), 0);
    EXPECT_EQ(count, 2);

    // One call takes the unit out of the account and out of the vehicle's list. The list calls
    // below then find just the unit that stayed.
    EXPECT_EQ(m_units->RemoveUnit(&gone), 0);
    ASSERT_EQ(m_units->GetUnitCnt(&count), 0);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(m_lists->GetUnitCntInVehicle(&m_vid, &count), 0);
    EXPECT_EQ(count, 1);
    // Starts at -1, so the 0 expected below must have been written by the call.
    int has = -1;
    ASSERT_EQ(m_lists->HasUnitInVehicle(&m_vid, &gone, &has), 0);
    EXPECT_EQ(has, 0);
    EXPECT_EQ(m_units->RemoveUnit(&gone), -17) << "gone twice";
}

TEST_F(WarnUnitMgrTest, AClosedManagerAnswersMinus1EverywhereAndTheRootFollowsItsFlags)
{
    // The unit is made while the manager is open. Its id is then a listed one, and the -1 answers
    // below cannot come from a failed lookup.
    const _taguuid_t id = Create();
    EXPECT_EQ(m_mgr->Open(0, nullptr), -1) << "already open";
    EXPECT_EQ(m_mgr->SetOnline(nullptr), 0);
    // Going online twice and opening twice are both refused with -1, without changing the state.
    EXPECT_EQ(m_mgr->SetOnline(nullptr), -1) << "already online";
    ASSERT_EQ(m_mgr->Close(), 0);
    EXPECT_EQ(m_mgr->Close(), -1);
    EXPECT_EQ(m_mgr->SetOnline(nullptr), -1);
    // Run answers 0 even on a closed manager, unlike Close and SetOnline.
    EXPECT_EQ(m_mgr->Run(), 0);

    // The sub-manager object outlives Close, so its pointer may still be called and has to answer
    // for itself.
    COLMgrWarnUnit* u = m_units;
    int n = 0;
    tagOLMonitorItem_t item{};
    tagOLMonitorValue_t v{}, w{};
    tagOLMonitorItemValue_t iv{};
    tagOLWarnUnitIdxInfo_t info{};
    tagOLWarnDashBoard_t board{};
    CBoard b;
    // The two Begin calls get a null sink and still must answer -1: being closed is reported ahead
    // of a bad argument.
    const int answers[] = {
        u->GetRawMonitorItemCnt(&n),
        u->GetRawMonitorItemByIdx(0, &item),
        u->GetRawMonitorItemById(1052, &item),
        u->GetNumberMonitorItemMinMaxValue(1052, &v, &w),
        u->GetMonitorItemsInEnum(1052, &iv),
        u->MonitorValueToMonitorItemValue(1052, &v, &iv),
        u->GetUnitCnt(&n),
        u->GetUnitIdxInfoAtIdx(0, &info),
        u->GetUnitIdxInfo(&id, &info),
        u->GetUnitDashBoardAtIdx(0, &board),
        u->GetUnitDashBoard(&id, &board),
        u->CreateUnitWithDashBoard(&b.board, nullptr, nullptr, 0),
        u->UserUnit(&id),
        u->RemoveUnit(&id),
        u->ShareUnit(&id, 1),
        u->SetUnitTitle(&id, u"x"),
        u->SetUnitDesc(&id, u"x"),
        u->SetUnitVehicleType(&id, 1),
        u->SetUnitDashBoard(&id, &b.board),
        u->BeginDownloadUnit(&id, nullptr),
        u->EndDownloadUnit(),
        u->BeginSearchUnits(1, 10, nullptr),
        u->NextSearchUnits(),
        u->EndSearchUnits(),
        u->GetSearchUnitsCnt(&n),
        u->GetSearchUnitIdxInfoAtIdx(0, &info),
        u->GetSearchUnitsLastTime(&n),
        u->GetSearchUnitsLastSortKind(&n),
    };
    // The slot in the message is the zero-based place in the list above, so slot 12 is UserUnit.
    for (size_t i = 0; i < std::size(answers); ++i) EXPECT_EQ(answers[i], -1) << "slot " << i;

    // Reopened, the same core's units are there again.
    ASSERT_EQ(m_mgr->Open(1, nullptr), 0);
    // SetCoreCtrl is not called again. The core given in SetUp is still known after Close, and the
    // old m_units pointer serves the reopened manager.
    ASSERT_EQ(m_units->GetUnitCnt(&n), 0);
    EXPECT_EQ(n, 1);
}

// Open and Close of the root answer 0 even without a core, so a 0 from Open does not mean that
// units can be used. The sub-managers show it by answering -1.
TEST(WarnMgrNoCore, WithoutAnOpenAccountCoreEverySubManagerStaysClosed)
{
    COLMgrWarn mgr;  // no controller, no core
    EXPECT_EQ(mgr.Open(1, nullptr), 0);
    int n = 0;
    EXPECT_EQ(mgr.Units()->GetUnitCnt(&n), -1);
    _taguuid_t v{};
    // The arguments are valid pointers, so the -1 comes from the closed state and not from a null
    // check.
    EXPECT_EQ(mgr.VehicleUnits()->GetUnitCntInVehicle(&v, &n), -1);
    EXPECT_EQ(mgr.Close(), 0);
}

}  // namespace
