// The trace watcher's condition trees: node and leaf rules over a
// monitored-value list set by the test.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DiagnosisTestKit.h"
#include "core/diagnosis/CVDTUnitWatcher.h"
#include "core/foundation/CommonTools.h"

using namespace Obd2Core;

namespace {

using Unit = CVDTUnitWatcher::tagMonitorUnit_t;

// Kind 0 makes iValue the value that counts. With valid set to 0 the entry is in the list but must
// not satisfy a condition, whatever number it holds.
Unit IntValue(int id, int32_t v, int valid = 1)
{
    Unit u{};
    u.iItemId = id;
    u.iValid = valid;
    u.stValue.iKind = 0;
    u.stValue.iValue = v;
    return u;
}

// Kind 3 selects dValue, so the leaf compared with it must carry its limit in dValue too.
Unit RealValue(int id, double v)
{
    Unit u{};
    u.iItemId = id;
    u.iValid = 1;
    u.stValue.iKind = 3;
    u.stValue.dValue = v;
    return u;
}

// Kind 4 selects ptValue. In the circle test its numbers are degrees times 100000, with the
// longitude in x.
Unit PointValue(int id, int32_t x, int32_t y)
{
    Unit u{};
    u.iItemId = id;
    u.iValid = 1;
    u.stValue.iKind = 4;
    u.stValue.ptValue = {x, y};
    return u;
}

tagDiagnoseTraceLeafCond_t IntLeaf(int id, int rel, int32_t v)
{
    tagDiagnoseTraceLeafCond_t l = DiagTest::Leaf(id, rel);
    l.iValue = v;
    return l;
}

tagDiagnoseTraceLeafCond_t RealLeaf(int id, int rel, double v)
{
    tagDiagnoseTraceLeafCond_t l = DiagTest::Leaf(id, rel);
    l.dValue = v;
    return l;
}

// The four numbers depend on the relation. For 17 and 18 they are left, top, right and bottom,
// with top above bottom as latitudes grow northwards. For 19 and 20 they are the centre's x and y
// and the radius in metres, and the fourth is not needed.
tagDiagnoseTraceLeafCond_t AreaLeaf(int id, int rel, int32_t a, int32_t b, int32_t c, int32_t d = 0)
{
    tagDiagnoseTraceLeafCond_t l = DiagTest::Leaf(id, rel);
    l.aiArea[0] = a;
    l.aiArea[1] = b;
    l.aiArea[2] = c;
    l.aiArea[3] = d;
    return l;
}

// The watcher gets three null pointers, so these tests may only use what works without them: rules
// over the list set by hand, and the idle calls.
class TraceTreeTest : public ::testing::Test {
protected:
    CVDTUnitWatcher m_watcher{nullptr, nullptr, nullptr};
};

} // namespace

TEST_F(TraceTreeTest, LeafRulesByRelationAndKind)
{
    // Item 1052 is present but invalid, and 9999 is missing altogether; a leaf on either must
    // fail.
    m_watcher.SetMonitoredValues({IntValue(1051, 800), RealValue(1055, 2.5), PointValue(3, 100, 200),
                                  IntValue(1052, 50, 0)});
    struct Case {
        tagDiagnoseTraceLeafCond_t leaf;
        int holds;
    };
    // The limits sit on or next to the value, to tell strict relations from inclusive ones: 800
    // against 799 holds for relation 1, but against 800 it does not, while relation 3 holds at
    // 800. A relation that does not suit the value's kind gives 0, also for the "outside"
    // relations, so a leaf and its opposite can both fail.
    const Case cases[] = {
        {IntLeaf(1051, 1, 799), 1},     {IntLeaf(1051, 1, 800), 0},     {IntLeaf(1051, 2, 801), 1},
        {IntLeaf(1051, 3, 800), 1},     {IntLeaf(1051, 4, 799), 0},     {IntLeaf(1051, 5, 800), 1},
        {RealLeaf(1055, 1, 2.49), 1},   {RealLeaf(1055, 5, 2.5), 1},    {RealLeaf(1055, 4, 2.4999), 0},
        {IntLeaf(1051, 6, 0), 0},       // unknown relation
        {IntLeaf(1051, 17, 0), 0},      // area relations on a number
        {AreaLeaf(1051, 19, 0, 0, 1000000), 0},
        {IntLeaf(3, 1, -1), 0},         // comparisons on a point
        {IntLeaf(3, 5, 100), 0},
        {AreaLeaf(3, 17, 100, 200, 300, 0), 1},   // on the left and top edges
        {AreaLeaf(3, 18, 100, 200, 300, 0), 0},
        {AreaLeaf(3, 17, 101, 300, 300, 0), 0},
        {AreaLeaf(3, 18, 101, 300, 300, 0), 1},
        {IntLeaf(1052, 3, 0), 0},       // invalid entry
        {IntLeaf(9999, 3, 0), 0},       // item not in the list
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        EXPECT_EQ(m_watcher.TestLeaf(cases[i].leaf), cases[i].holds) << i;
    }
}

// Relation 19 means within the radius and 20 outside it. The distance loses its fraction before it
// is compared, so a point 1000.x m away is still inside a circle of 1000 m, and only a radius of
// 999 puts it outside.
TEST_F(TraceTreeTest, CircleDistanceIsTruncatedToWholeMetres)
{
    // A point about 1,000.x m north of the centre.
    const int32_t cx = 11600000, cy = 3990000;
    int32_t dy = 0;
    double d = 0;
    // One step of dy is 0.00001 degree of latitude, about 1.1 m, so some 900 steps make 1000 m. A
    // step is slightly wider than the 1 m window and could jump over it, which is why the ASSERT
    // after the loop checks that one was found.
    for (dy = 890; dy < 920; ++dy) {
        d = CalcGeoDistance(cx / 100000.0, (cy + dy) / 100000.0, cx / 100000.0, cy / 100000.0);
        if (d >= 1000.0 && d < 1001.0) break;
    }
    ASSERT_TRUE(d >= 1000.0 && d < 1001.0);
    m_watcher.SetMonitoredValues({PointValue(3, cx, cy + dy)});
    EXPECT_EQ(m_watcher.TestLeaf(AreaLeaf(3, 19, cx, cy, 1000)), 1);
    EXPECT_EQ(m_watcher.TestLeaf(AreaLeaf(3, 20, cx, cy, 1000)), 0);
    EXPECT_EQ(m_watcher.TestLeaf(AreaLeaf(3, 19, cx, cy, 999)), 0);
    EXPECT_EQ(m_watcher.TestLeaf(AreaLeaf(3, 20, cx, cy, 999)), 1);
}

TEST_F(TraceTreeTest, NodeRules)
{
    m_watcher.SetMonitoredValues({IntValue(1051, 800)});
    // Against the value 800, relation 5 (equal) makes t hold and f fail.
    const auto t = IntLeaf(1051, 5, 800);
    const auto f = IntLeaf(1051, 5, 1);
    struct Case {
        const char* what;
        int relation;
        std::vector<tagDiagnoseTraceLeafCond_t> leaves;
        int childRelation;   // 0: no child; one empty child of this relation
        int holds;
    };
    // Relation 1 needs every leaf and child to hold, so an empty node holds; relation 2 needs one
    // of them, so an empty node fails. An empty child therefore stands for a plain true or false,
    // depending on its own relation. A relation that is neither holds even after false leaves.
    const Case cases[] = {
        {"all without leaves and children", 1, {}, 0, 1},
        {"any without leaves and children", 2, {}, 0, 0},
        {"any of two false leaves", 2, {f, f}, 0, 0},
        {"any with one true leaf", 2, {f, t}, 0, 1},
        {"all with one false leaf", 1, {t, f}, 0, 0},
        {"all of true leaves", 1, {t, t}, 0, 1},
        {"other relation after false leaves", 7, {f, f}, 0, 1},
        {"any with an empty all-child", 2, {f}, 1, 1},
        {"all with an empty any-child", 1, {t}, 2, 0},
    };
    for (const Case& c : cases) {
        tagDiagnoseTraceCond_t root = DiagTest::Root(c.relation);
        DiagTest::SetLeaves(root, c.leaves);
        if (c.childRelation != 0) DiagTest::SetChildren(root, 1, c.childRelation);
        EXPECT_EQ(m_watcher.WalkNode(root, 0), c.holds) << c.what;
        // The leaves and children hang on the root built in this round, so each tree is destroyed
        // before the next case.
        DestroyDiagnoseTraceCond(&root);
    }
}

TEST_F(TraceTreeTest, IdleWatcherAsksForNothing)
{
    _tagVSDAContentRequest_t a, b;
    // The filler is not zero, so the kinds read as 0 below only if GetRequests writes them itself.
    std::memset(&a, 0x55, sizeof(a));
    std::memset(&b, 0x55, sizeof(b));
    m_watcher.GetRequests(&a, &b);
    EXPECT_EQ(a.nKind, 0);
    EXPECT_EQ(b.nKind, 0);
    EXPECT_EQ(m_watcher.Step(), 0);
    EXPECT_EQ(m_watcher.Start(), 0);   // no unit
    // A non-null pointer that is never followed. End has to overwrite it with null, even though no
    // report was made.
    CVehicleDiagnoseTraceReport* r = reinterpret_cast<CVehicleDiagnoseTraceReport*>(1);
    EXPECT_EQ(m_watcher.End(&r), 0);
    EXPECT_EQ(r, nullptr);
}
