// The warning-unit controller: the monitor items a rule can test, their
// texts and ranges in the warning engine's own pairing of items 4096 and
// 4097, and the kind description used to load the store.
#include <gtest/gtest.h>

#include "WarningTestKit.h"
#include "core/dashboard/DataItemOps.h"
#include "core/foundation/DataItemTable.h"

using namespace Obd2Core;
using namespace WarnTest;

class WarningUnitCtrl : public WarnFixture {};

TEST_F(WarningUnitCtrl, OffersTheVehiclePidItemsAndTheDerivedItemsIn141Places)
{
    int n = 0;
    ASSERT_EQ(m_ctrl.GetMonitorItemCnt(&n), 0);
    EXPECT_EQ(n, 141);
    const struct {
        int idx;
        int id;
    } places[] = {{0, 1024}, {123, 1147}, {124, 4096}, {140, 4112}};
    for (const auto& p : places) {
        tagMonitorItem_t item;
        ASSERT_EQ(m_ctrl.GetMonitorItemByIdx(p.idx, &item), 0) << p.idx;
        EXPECT_EQ(item.iItemId, p.id) << p.idx;
    }
    for (int bad : {141, -1}) {
        tagMonitorItem_t item;
        std::memset(&item, 0x5A, sizeof(item));
        EXPECT_EQ(m_ctrl.GetMonitorItemByIdx(bad, &item), -4);
        EXPECT_EQ(item.iItemId, 0x5A5A5A5A) << "the record is not touched";
    }
}

TEST_F(WarningUnitCtrl, DescribesItemsWithTheWarningTitlesAndTheUnitNames)
{
    const struct {
        int id;
        int kind;
        const char* title;
        const char* unit;
    } items[] = {
        {1052, 0, "Vehicle speed", "km/h"},
        {4096, 0, "Idle without a break", "s"},
        {4109, 3, "Acceleration", "m/s2"},
        {4097, 0, "", "s"},  // no title in the language file
        {9999, -1, "", ""},  // not a data item
    };
    for (const auto& c : items) {
        tagMonitorItem_t item;
        ASSERT_EQ(m_ctrl.GetMonitorItemById(c.id, &item), 0);
        EXPECT_EQ(item.iItemId, c.id);
        EXPECT_EQ(item.iKind, c.kind) << c.id;
        EXPECT_EQ(Narrow(item.szTitle), c.title) << c.id;
        EXPECT_EQ(Narrow(item.szUnit), c.unit) << c.id;
    }
}

TEST_F(WarningUnitCtrl, Items4096And4097AreTheIdleAndTheDrivingTimeHere)
{
    // The rest of the core: 4096 is derived type 1 (driving, up to 21,600 s),
    // 4097 type 2 (idle, up to 7,200 s). The warning engine pairs them the
    // other way round.
    tagMonitorValue_t lo{}, hi{};
    ASSERT_EQ(m_ctrl.GetMonitorItemValueRange(4096, &lo, &hi), 0);
    EXPECT_EQ(hi.iValue, 7200);
    ASSERT_EQ(m_ctrl.GetMonitorItemValueRange(4097, &lo, &hi), 0);
    EXPECT_EQ(hi.iValue, 21600);
    tagMonitorValue_t common{};
    GetItemValueRange(4096, &lo, &common);
    EXPECT_EQ(common.iValue, 21600);
}

TEST_F(WarningUnitCtrl, EnumerationsAndValueTexts)
{
    // An item without enumeration values writes nothing.
    tagMonitorItemValue_t values[17];
    std::memset(values, 0x5A, sizeof(values));
    EXPECT_EQ(m_ctrl.GetMonitorItemsInEnum(1052, values), 0);
    EXPECT_EQ(values[0].stValue.iKind, 0x5A5A5A5A);
    int withEnum = -1;
    for (int idx = 0; idx < 141 && withEnum < 0; ++idx) {
        if (GetItemEnumCount(MonitorItemIdxToId(idx)) > 0) withEnum = MonitorItemIdxToId(idx);
    }
    ASSERT_GT(withEnum, 0);
    ASSERT_EQ(m_ctrl.GetMonitorItemsInEnum(withEnum, values), 0);
    EXPECT_EQ(values[0].stValue.iKind, MONITOR_VALUE_ENUM);

    tagMonitorValue_t v{};
    v.iValue = 88;
    tagMonitorItemValue_t text;
    ASSERT_EQ(m_ctrl.GetMonitorItemValueText(1052, &v, &text), 0);
    EXPECT_EQ(Narrow(text.szText), "88");
}

TEST_F(WarningUnitCtrl, TheStoreKeepsWarningUnitsUnderWarnUnits)
{
    CRules rules(2, 20);
    rules.Add(1, u"fast", WARN_NODE_ALL, {IntLeaf(1052, WARN_REL_GREATER, 60)});
    const _taguuid_t id = ListedUnit(rules.list);
    ASSERT_TRUE(std::filesystem::exists(m_dir + "warn_units/mgr.db"));
    // Only kind 1 has a class.
    EXPECT_EQ(CWarningUnitCtrlMyInfo::NewUnit(2, m_dir.c_str(), &m_cfg), nullptr);
    IUnitBase* other = nullptr;
    EXPECT_EQ(m_ctrl.CreateUnit(2, &other), -1);

    ASSERT_EQ(m_ctrl.Uninit(), 0);
    ASSERT_EQ(m_ctrl.Init(&m_tb), 0);
    IUnitBase* base = nullptr;
    ASSERT_EQ(m_ctrl.GetUnitByUuid(id, &base), 0);
    int kind = 0;
    base->GetKind(&kind);
    EXPECT_EQ(kind, 1);
    int count = 0;
    dynamic_cast<IWarningUnit*>(base)->GetActionCnt(&count);
    EXPECT_EQ(count, 1);
    base->Release();
}
