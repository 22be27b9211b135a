// One evaluator over hand-made live values: the leaf relations by value kind,
// the node relations, items without a value, and the derived items that need
// a GPS fix.
#include <gtest/gtest.h>

#include <memory>

#include "WarningTestKit.h"
#include "core/samples/CPSAssistToolAccSpeed.h"
#include "core/samples/CPSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolAccSpeed.h"
#include "core/samples/CVSAssistToolContinueDriveTime.h"
#include "core/samples/CVSAssistToolContinueIdleTime.h"
#include "core/samples/CVSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolDriveTime.h"
#include "core/samples/CVSAssistToolFuel.h"
#include "core/samples/CVSAssistToolHeartCarTime.h"
#include "core/samples/CVSAssistToolIdleTime.h"
#include "core/dashboard/DataItemOps.h"
#include "core/diagnosis/CVehicleWarningUnit.h"
#include "core/foundation/CommonTools.h"
#include "core/link/IPSChunnel.h"

using namespace Obd2Core;
using namespace WarnTest;

namespace {

// A position source whose record the test sets directly. It supports fix kind 2 and the types 1 to
// 7, in step with the fixture's record, where 0xFE has the bits 1 to 7 set.
class CPointPS : public IPSChunnel {
public:
    int GetData(tagPSSample_t* out) override
    {
        *out = rec;
        return 0;
    }
    int IsSupportKind(int32_t kind, int32_t* out) override
    {
        *out = kind == 2 ? 1 : 0;
        return 0;
    }
    int IsSupport(int32_t type, int32_t* out) override
    {
        *out = type >= 1 && type <= 7 ? 1 : 0;
        return 0;
    }
    tagPSSample_t rec{};
};

// Holds one hand-made turn that tests change before each evaluation: speed 100 km/h marked as
// polled, and a position record with a GPS fix. No controller list and no manager are involved;
// the evaluator is called directly.
class WarningEvaluation : public WarnFixture {
protected:
    void SetUp() override
    {
        WarnFixture::SetUp();
        std::memset(&m_turn, 0, sizeof(m_turn));
        m_turn.vs.stValues.ucPid0D = 100;
        // A value counts only if its PID was requested, so the 100 above would be ignored without
        // this bit.
        SetPidSupportBit(m_turn.requested, 0x0D);
        m_ps.rec.ucSupport[0] = 0xFE;
        m_ps.rec.iFixKind = 2;
        m_turn.ps = &m_ps;
        m_turn.hasPS = 1;
        m_turn.gps = 1;
        // The turn carries a copy of the record besides the pointer to its source, so the copy is
        // taken after the fields above are set.
        m_turn.psRec = m_ps.rec;
    }
    // 1 when the single rule of root relation and leaves fires.
    int Fires(int relation, const std::vector<tagWarningCondLeaf_t>& leaves)
    {
        CRules rules;
        rules.Add(1, u"r", relation, leaves);
        IWarningUnit* unit = NewUnit();
        EXPECT_EQ(unit->SetActions(&rules.list), 0);
        // A new unit and evaluator per call, so no repeat span or earlier value carries over from
        // one check to the next. The test gives up its own reference before evaluating, which the
        // evaluator has to survive.
        CVehicleWarningUnit eval(unit, m_tools);
        unit->Release();
        int32_t kind = 0;
        char16_t text[kWarningTextUnits] = {};
        return eval.Evaluate(m_turn, &kind, text);
    }
    void SetPoint(int32_t x, int32_t y)
    {
        // Source and copy are changed together; setting just one would let the evaluator see two
        // different positions.
        m_ps.rec.ptPos = {x, y};
        m_turn.psRec = m_ps.rec;
    }

    CPSAssistToolDriveDistance m_psDistance;
    CPSAssistToolAccSpeed m_psAcc;
    CVSAssistToolFuel m_fuel{nullptr};
    CVSAssistToolContinueDriveTime m_continueDrive;
    CVSAssistToolContinueIdleTime m_continueIdle;
    CVSAssistToolAccSpeed m_acc;
    CVSAssistToolHeartCarTime m_warmUp;
    CVSAssistToolDriveTime m_driveTime;
    CVSAssistToolIdleTime m_idleTime;
    CVSAssistToolDriveDistance m_distance;
    // Holds the addresses of the members above in the order of the Tools fields, so the tools have
    // to outlive any evaluator built with it. The evaluators here are locals of a test or of Fires
    // and end before the fixture does.
    CVehicleWarningUnit::Tools m_tools{&m_psDistance, &m_psAcc,  &m_fuel,      &m_continueDrive, &m_continueIdle,
                                       &m_acc,        &m_warmUp, &m_driveTime, &m_idleTime,      &m_distance};
    CPointPS m_ps;
    CVehicleWarningUnit::Turn m_turn;
};

} // namespace

TEST_F(WarningEvaluation, NumberRelationsCompareInTheValuesOwnKind)
{
    // The speed reads 100 km/h (integer item).
    const struct {
        int relation;
        int32_t value;
        int fires;
    } ints[] = {
        {WARN_REL_GREATER, 100, 0}, {WARN_REL_GREATER, 99, 1},      {WARN_REL_LESS, 100, 0},
        {WARN_REL_LESS, 101, 1},    {WARN_REL_GREATER_EQUAL, 100, 1}, {WARN_REL_LESS_EQUAL, 99, 0},
        {WARN_REL_EQUAL, 100, 1},   {WARN_REL_EQUAL, -100, 0},      {WARN_REL_IN_RECT, 0, 0},
        {6, 100, 0},
    };
    // The table tries the limits around 100, so strict and inclusive relations can be told apart:
    // "greater" is false at 100 and true at 99, while "greater or equal" is true at 100. A
    // rectangle relation and an unknown one, 6, are false on a number.
    for (const auto& c : ints) {
        EXPECT_EQ(Fires(WARN_NODE_ALL, {IntLeaf(1052, c.relation, c.value)}), c.fires)
            << c.relation << " " << c.value;
    }
    // A real item: compared as a double, never as the leaf's integer.
    int realItem = -1;
    // Looks for the first item of the real kind instead of naming one. The speed's PID is left out
    // because it is already set to 100.
    for (int id = kVSItemFirst; id <= kVSItemLast && realItem < 0; ++id) {
        int pid = 0, sub = 0;
        ItemToVSType(id, &pid, &sub);
        if (GetItemValueKind(id) == MONITOR_VALUE_REAL && pid != 0x0D) realItem = id;
    }
    ASSERT_GT(realItem, 0);
    int pid = 0, sub = 0;
    ItemToVSType(realItem, &pid, &sub);
    // The item's PID is marked as polled; otherwise the leaves below would be false for want of a
    // value and the comparison would not be tested.
    SetPidSupportBit(m_turn.requested, pid);
    tagMonitorValue_t v{};
    GetItemValue(realItem, &m_turn.vs, &v);
    ASSERT_EQ(v.iKind, MONITOR_VALUE_REAL);
    EXPECT_EQ(Fires(WARN_NODE_ALL, {RealLeaf(realItem, WARN_REL_GREATER, v.dValue)}), 0);
    // A limit half a unit lower separates the kinds: as whole numbers the value and the limit
    // could fall together, as doubles the value is greater. Equality is exact, because both sides
    // come from the same calculation.
    EXPECT_EQ(Fires(WARN_NODE_ALL, {RealLeaf(realItem, WARN_REL_GREATER, v.dValue - 0.5)}), 1);
    EXPECT_EQ(Fires(WARN_NODE_ALL, {RealLeaf(realItem, WARN_REL_EQUAL, v.dValue)}), 1);
    EXPECT_EQ(Fires(WARN_NODE_ALL, {RealLeaf(realItem, WARN_REL_IN_CIRCLE, v.dValue)}), 0);
}

TEST_F(WarningEvaluation, PointRelationsTestRectanglesAndTruncatedDistances)
{
    SetPoint(0, 0);
    // A centre 1,000-odd metres east on the equator: the distance truncates
    // to whole metres before the comparison.
    const int32_t cx = 900;
    // Positions are whole numbers of 1/100,000 degree, so 900 stands for 0.009 degree.
    const double d = CalcGeoDistance(0.0, 0.0, cx / 100000.0, 0.0);
    const int32_t metres = static_cast<int32_t>(d);
    // The checks below need a fraction. The radius equal to the truncated distance is smaller than
    // the true distance, so "in circle" can be true only if the distance is cut to whole metres
    // first. One metre less puts the point outside, so the edge itself belongs to the circle.
    ASSERT_GT(d, metres) << "a fractional distance";
    EXPECT_EQ(Fires(WARN_NODE_ALL, {CircleLeaf(3, WARN_REL_IN_CIRCLE, cx, 0, metres)}), 1);
    EXPECT_EQ(Fires(WARN_NODE_ALL, {CircleLeaf(3, WARN_REL_OUT_CIRCLE, cx, 0, metres)}), 0);
    EXPECT_EQ(Fires(WARN_NODE_ALL, {CircleLeaf(3, WARN_REL_IN_CIRCLE, cx, 0, metres - 1)}), 0);
    EXPECT_EQ(Fires(WARN_NODE_ALL, {CircleLeaf(3, WARN_REL_OUT_CIRCLE, cx, 0, metres - 1)}), 1);
    // Rectangles: left, top, right, bottom; the edges belong to it.
    EXPECT_EQ(Fires(WARN_NODE_ALL, {RectLeaf(3, WARN_REL_IN_RECT, 0, 10, 10, 0)}), 1);
    EXPECT_EQ(Fires(WARN_NODE_ALL, {RectLeaf(3, WARN_REL_OUT_RECT, 0, 10, 10, 0)}), 0);
    // The point (0, 0) lies between bottom -10 and top 10, so only the left edge at 1 keeps it
    // out; in the rectangle before it was the corner itself.
    EXPECT_EQ(Fires(WARN_NODE_ALL, {RectLeaf(3, WARN_REL_IN_RECT, 1, 10, 10, -10)}), 0);
    EXPECT_EQ(Fires(WARN_NODE_ALL, {RectLeaf(3, WARN_REL_OUT_RECT, 1, 10, 10, -10)}), 1);
    // Number relations on a point are false.
    EXPECT_EQ(Fires(WARN_NODE_ALL, {IntLeaf(3, WARN_REL_GREATER_EQUAL, -1)}), 0);
}

TEST_F(WarningEvaluation, NodesCombineLeavesAndChildren)
{
    // At 100 km/h the first leaf is true and the second false, so the results below depend on the
    // node relation alone.
    const tagWarningCondLeaf_t yes = IntLeaf(1052, WARN_REL_GREATER, 50);
    const tagWarningCondLeaf_t no = IntLeaf(1052, WARN_REL_LESS, 50);
    EXPECT_EQ(Fires(WARN_NODE_ALL, {}), 1) << "all of nothing";
    EXPECT_EQ(Fires(WARN_NODE_ANY, {}), 0) << "any of nothing";
    EXPECT_EQ(Fires(WARN_NODE_ALL, {yes, no}), 0);
    EXPECT_EQ(Fires(WARN_NODE_ANY, {no, yes}), 1);
    EXPECT_EQ(Fires(7, {no}), 1) << "another relation decides nothing";

    CRules rules;
    // The root's leaf is false and so is the first child, which needs both of its leaves; the
    // second child is true and carries the "any" root. An evaluator that stopped at the leaves or
    // at the first child would give 0.
    tagWarningAction_t& a = rules.Add(1, u"nested", WARN_NODE_ANY, {no}, 2);
    SetNode(&a.stCond.pChildren[0], WARN_NODE_ALL, {yes, no});
    SetNode(&a.stCond.pChildren[1], WARN_NODE_ALL, {yes, yes});
    IWarningUnit* unit = NewUnit();
    unit->SetActions(&rules.list);
    CVehicleWarningUnit eval(unit, m_tools);
    unit->Release();
    int32_t kind = 0;
    char16_t text[kWarningTextUnits] = {};
    EXPECT_EQ(eval.Evaluate(m_turn, &kind, text), 1);
    // The tree has five leaves, all on item 1052, yet the item's value is kept once.
    EXPECT_EQ(eval.GetValueCount(), 1) << "one entry per distinct item";
}

TEST_F(WarningEvaluation, ItemsWithoutACurrentValueMakeTheirLeavesFalse)
{
    const tagWarningCondLeaf_t always = IntLeaf(1052, WARN_REL_GREATER_EQUAL, 0);
    // The speed of 100 is still in the values; what goes away is the mark that it was polled, and
    // that alone makes the leaf false although 100 >= 0.
    std::memset(m_turn.requested, 0, sizeof(m_turn.requested));
    EXPECT_EQ(Fires(WARN_NODE_ALL, {always}), 0) << "speed not polled";
    EXPECT_EQ(Fires(WARN_NODE_ANY, {always, IntLeaf(2, WARN_REL_GREATER_EQUAL, 0)}), 1)
        << "another leaf under 'any'";
    EXPECT_EQ(Fires(WARN_NODE_ALL, {IntLeaf(9999, WARN_REL_GREATER_EQUAL, 0)}), 0) << "no such item";
    EXPECT_EQ(Fires(WARN_NODE_ALL, {IntLeaf(4110, WARN_REL_GREATER_EQUAL, 0)}), 0) << "distance needs the speed";
    // Position items and distances from positions need a GPS fix.
    SetPidSupportBit(m_turn.requested, 0x0D);
    // With the speed polled again and a GPS fix the leaf is true, so the fix is the one thing
    // missing when it turns false below.
    EXPECT_EQ(Fires(WARN_NODE_ALL, {IntLeaf(4112, WARN_REL_GREATER_EQUAL, 0)}), 1);
    m_turn.gps = 0;
    EXPECT_EQ(Fires(WARN_NODE_ALL, {IntLeaf(4112, WARN_REL_GREATER_EQUAL, 0)}), 0);
    // The limit of -1000 lies far below any reading to be expected, so a false result means that
    // there is no value, not that the comparison failed.
    EXPECT_EQ(Fires(WARN_NODE_ALL, {RealLeaf(4111, WARN_REL_GREATER_EQUAL, -1000.0)}), 0);
    m_turn.hasPS = 0;
    EXPECT_EQ(Fires(WARN_NODE_ALL, {IntLeaf(2, WARN_REL_GREATER_EQUAL, 0)}), 0) << "no position record";
}
