// The account's diagnosis units through the online unit manager over the
// core's diagnosis-unit controller.
#include <algorithm>
#include <vector>

#include "DiagOnlineTestKit.h"

using namespace DiagOnline;

namespace {

// Exercises the diagnosis-unit manager in m_units by creating, listing, changing and removing
// units, checking exact return codes as well as the data read back. MakeMode turns nested vectors
// into the pointer-based board that the create and set calls take, and UnitAt turns a list
// position into the id that the id-based calls need. Units are created first, found at position 0
// and then addressed by id. Boards read back are released with OLDiagFreeDashBoard once their last
// field has been compared.
class DiagUnits : public DiagOnlineFixture {
protected:
    // A mode dash board: items with their sub-items.
    struct tagModeBoard_t {
        // The vectors hold the storage that board points into, so they must outlive its use and
        // must not be resized after MakeMode.
        std::vector<int32_t> items;
        std::vector<std::vector<int32_t>> subs;
        std::vector<int32_t> counts;
        std::vector<int32_t*> subPtrs;
        tagOLDiagDashBoard_t board{};
    };
    // Expects items and subs to be equally long, because count comes from items while the two
    // derived arrays get one entry per sub-list. Items {1, 3, 7} with subs {{1025, 1036}, {}, {}}
    // give count 3, counts {2, 0, 0} and one real pointer followed by two nulls.
    static void MakeMode(tagModeBoard_t& m, int cond, int param)
    {
        m.counts.clear();
        m.subPtrs.clear();
        for (auto& s : m.subs) {
            m.counts.push_back(static_cast<int32_t>(s.size()));
            // data() of an empty vector need not be null, so an item without sub-items gets an
            // explicit null.
            m.subPtrs.push_back(s.empty() ? nullptr : s.data());
        }
        m.board = {};
        m.board.kind = 1;
        m.board.mode.startCond = cond;
        m.board.mode.startParam = param;
        m.board.mode.count = static_cast<int32_t>(m.items.size());
        // These addresses are taken only after the loop, since push_back may move the arrays while
        // they grow.
        m.board.mode.itemIds = m.items.data();
        m.board.mode.subItemCounts = m.counts.data();
        m.board.mode.subItems = m.subPtrs.data();
    }
    _taguuid_t UnitAt(int index)
    {
        tagOLDiagUnitIdxInfo_t info{};
        // EXPECT is used because ASSERT needs a function returning void; a failed lookup is
        // recorded and the test goes on with whatever id info holds.
        EXPECT_EQ(m_units->GetUnitIdxInfoAtIdx(index, &info), 0);
        return info.uuid;
    }
};

TEST_F(DiagUnits, DisplayOrdersOfSubItemsAndTraceItems)
{
    struct Row {
        bool trace;
        int index;
        int32_t id;
    } rows[] = {{false, 0, 1024}, {false, 6, 1088}, {false, 78, 1098}, {true, 0, 1051},
                {true, 4, 1135},  {true, 82, 1119}, {true, 140, 1118}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.index);
        tagOLMonitorItem_t item{};
        const int ret = r.trace ? m_units->GetRawTraceMonitorItemByIdx(r.index, &item)
                                : m_units->GetRawModeMonitorSubItemByIdx(1, r.index, &item);
        ASSERT_EQ(ret, 0);
        EXPECT_EQ(item.itemId, r.id);
    }
    // Outside the tables, and sub-items of an item that has none.
    tagOLMonitorItem_t item{};
    // Item 1 has 79 sub-items, so 78 is the last valid position and 79 the first refused; 141
    // plays the same part for the trace items.
    EXPECT_EQ(m_units->GetRawModeMonitorSubItemByIdx(1, 79, &item), -4);
    EXPECT_EQ(m_units->GetRawModeMonitorSubItemByIdx(1, -1, &item), -4);
    EXPECT_EQ(m_units->GetRawTraceMonitorItemByIdx(141, &item), -4);
    // Position 0 is not out of range as such: an item without sub-items answers -1, not the -4 of
    // a bad position.
    EXPECT_EQ(m_units->GetRawModeMonitorSubItemByIdx(3, 0, &item), -1);
    // Every trace item id appears once in the order.
    std::vector<int32_t> seen;
    for (int i = 0; i < COLMgrDiagUnit::kTraceItemCount; ++i) seen.push_back(COLMgrDiagUnit::TraceItemAt(i));
    // Sorting brings equal ids side by side, so adjacent_find reaching the end proves there are no
    // duplicates.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    int32_t n = 0;
    ASSERT_EQ(m_units->GetRawTraceMonitorItemCnt(&n), 0);
    EXPECT_EQ(n, 141);
    ASSERT_EQ(m_units->GetRawModeMonitorSubItemCnt(1, &n), 0);
    EXPECT_EQ(n, 79);
}

TEST_F(DiagUnits, ModeUnitReadsBackAsCreatedAtTheFront)
{
    // An existing unit is needed to show where the new one goes: the count becomes 2 and the new
    // unit must be at position 0.
    AddUnit(Obd2Core::Manual, {3});
    tagModeBoard_t m;
    m.items = {1, 3, 7};
    m.subs = {{1025, 1036}, {}, {}};
    MakeMode(m, 3, 60000);
    ASSERT_EQ(m_units->CreateUnitWithDashBoard(&m.board, u"An engine check whose title is far longer than 31",
                                               nullptr, 77), 0);
    int32_t count = 0;
    ASSERT_EQ(m_units->GetUnitCnt(&count), 0);
    ASSERT_EQ(count, 2);
    tagOLDiagUnitIdxInfo_t info{};
    ASSERT_EQ(m_units->GetUnitIdxInfoAtIdx(0, &info), 0);
    // The title is cut to its first 31 characters, which here end with the space after "is"; the
    // null description passed above reads back as empty.
    EXPECT_EQ(std::u16string(info.title), u"An engine check whose title is ");
    EXPECT_EQ(std::u16string(info.desc), u"");
    EXPECT_EQ(info.vehicleType, 77);
    EXPECT_EQ(info.attr, 1);

    tagOLDiagDashBoard_t back{};
    ASSERT_EQ(m_units->GetUnitDashBoard(&info.uuid, &back), 0);
    EXPECT_EQ(back.kind, 1);
    EXPECT_EQ(back.mode.startCond, 3);
    EXPECT_EQ(back.mode.startParam, 60000);
    ASSERT_EQ(back.mode.count, 3);
    EXPECT_EQ(std::vector<int32_t>(back.mode.itemIds, back.mode.itemIds + 3), m.items);
    ASSERT_EQ(back.mode.subItemCounts[0], 2);
    EXPECT_EQ(back.mode.subItems[0][0], 1025);
    EXPECT_EQ(back.mode.subItems[0][1], 1036);
    EXPECT_EQ(back.mode.subItemCounts[1], 0);
    // Has to follow the last read through back, whose arrays are released here.
    OLDiagFreeDashBoard(&back);
    int32_t kind = 0;
    ASSERT_EQ(m_units->GetUnitDiagKindAtIdx(0, &kind), 0);
    EXPECT_EQ(kind, 1);

    // A trace board on a mode unit.
    tagOLDiagDashBoard_t trace{};
    trace.kind = 2;
    EXPECT_EQ(m_units->SetUnitDashBoard(&info.uuid, &trace), -4);
    // A mode board whose sub-item array is missing: refused, not reported stored.
    m.subPtrs[0] = nullptr;
    // m.board sees the change without another MakeMode because its subItems points at m.subPtrs;
    // the count for that item is still 2, which contradicts the null pointer.
    EXPECT_EQ(m_units->SetUnitDashBoard(&info.uuid, &m.board), -4);
}

TEST_F(DiagUnits, TraceUnitLeavesAreSetOnlyWhereAllowed)
{
    tagOLDiagTraceLeafCond_t leaves[2] = {};
    leaves[0].itemId = 1051;
    leaves[0].rel = 1;
    leaves[0].satisfyValue.nValue = 800;
    leaves[1].itemId = 1052;
    leaves[1].rel = 3;
    leaves[1].satisfyValue.nValue = 10;
    // Bit 0 of attr is what permits a later change of the value; the first leaf leaves it clear,
    // so only the second can be set.
    leaves[1].attr = 1;
    int32_t items[] = {1051, 1052};
    int32_t attrs[] = {1, 0};
    tagOLDiagDashBoard_t board{};
    board.kind = 2;
    board.trace.beginCond = {2, 2, leaves};
    board.trace.count = 2;
    board.trace.itemIds = items;
    board.trace.itemAttrs = attrs;
    ASSERT_EQ(m_units->CreateUnitWithDashBoard(&board, u"trace", u"desc", 0), 0);
    const _taguuid_t unit = UnitAt(0);

    tagOLDiagTraceSatisfyValue_t v{};
    // 20 differs from both stored values, 800 and 10, so the read-back shows exactly which leaf
    // was written.
    v.nValue = 20;
    EXPECT_EQ(m_units->SetTraceUnitBeginCondLeafSatisfyValue(&unit, 0, &v), -1);   // no bit 0
    EXPECT_EQ(m_units->SetTraceUnitBeginCondLeafSatisfyValue(&unit, 2, &v), -1);   // beyond the leaves
    // A negative position is a bad argument (-4), whereas one past the last leaf is answered with
    // -1 like a leaf that may not be set.
    EXPECT_EQ(m_units->SetTraceUnitBeginCondLeafSatisfyValue(&unit, -1, &v), -4);
    EXPECT_EQ(m_units->SetTraceUnitEndCondLeafSatisfyValue(&unit, 0, &v), -1);     // empty end condition
    EXPECT_EQ(m_units->SetTraceUnitBeginCondLeafSatisfyValue(&unit, 1, &v), 0);

    tagOLDiagDashBoard_t back{};
    ASSERT_EQ(m_units->GetUnitDashBoard(&unit, &back), 0);
    EXPECT_EQ(back.kind, 2);
    EXPECT_EQ(back.trace.beginCond.rel, 2);
    ASSERT_EQ(back.trace.beginCond.leafCount, 2);
    EXPECT_EQ(back.trace.beginCond.leafConds[0].satisfyValue.nValue, 800);   // unchanged
    EXPECT_EQ(back.trace.beginCond.leafConds[1].satisfyValue.nValue, 20);
    ASSERT_EQ(back.trace.count, 2);
    EXPECT_EQ(back.trace.itemAttrs[0], 1);
    EXPECT_EQ(back.trace.itemAttrs[1], 0);
    OLDiagFreeDashBoard(&back);

    // A mode unit is no trace unit.
    const _taguuid_t mode = AddUnit(Obd2Core::Manual, {3});
    EXPECT_EQ(m_units->SetTraceUnitBeginCondLeafSatisfyValue(&mode, 0, &v), -1);

    // A condition the core refuses is answered with the refusal.
    std::vector<tagOLDiagTraceLeafCond_t> many(5000, leaves[0]);
    // The board is otherwise the one accepted above, so the 5000 leaves are what gets it refused.
    board.trace.beginCond = {1, static_cast<int32_t>(many.size()), many.data()};
    EXPECT_EQ(m_units->SetUnitDashBoard(&unit, &board), -4);
}

TEST_F(DiagUnits, RemovingAnUnlistedIdIsRefusedBeforeTheCore)
{
    const _taguuid_t unit = AddUnit(Obd2Core::Manual, {3});
    _taguuid_t other = unit;
    // XOR with a non-zero constant is certain to change the id, so it cannot match the only listed
    // unit.
    other.Data1 ^= 0x5a5a;
    EXPECT_EQ(m_units->RemoveUnit(&other), -17);
    int32_t count = 0;
    ASSERT_EQ(m_units->GetUnitCnt(&count), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(m_units->RemoveUnit(&unit), 0);
    ASSERT_EQ(m_units->GetUnitCnt(&count), 0);
    EXPECT_EQ(count, 0);
    tagOLDiagUnitIdxInfo_t info{};
    EXPECT_EQ(m_units->GetUnitIdxInfo(&unit, &info), -17);
}

TEST_F(DiagUnits, UsingAListedUnitAddsNoCopyAndUnknownOnesNeedTheCloud)
{
    const _taguuid_t unit = AddUnit(Obd2Core::Manual, {3});
    EXPECT_EQ(m_units->UserUnit(&unit), 0);
    int32_t count = 0;
    ASSERT_EQ(m_units->GetUnitCnt(&count), 0);
    EXPECT_EQ(count, 1);
    _taguuid_t other = unit;
    other.Data1 ^= 1;
    // One flipped bit makes the id unlisted; unlike the listed unit, it cannot be answered locally
    // and gives -1.
    EXPECT_EQ(m_units->UserUnit(&other), -1);
    EXPECT_EQ(m_units->UserUnit(nullptr), -4);
}

TEST_F(DiagUnits, OpenCloseAndOnlineFollowTheManagerRules)
{
    EXPECT_EQ(m_units->Open(0, nullptr), 0);   // already open: nothing changes
    ASSERT_EQ(m_units->Close(), 0);
    // Closing twice is no error, but the calls below that need an open manager now answer -1, even
    // for the fixed trace item table.
    EXPECT_EQ(m_units->Close(), 0);
    EXPECT_EQ(m_units->SetOnline(nullptr), -1);
    int32_t n = 0;
    EXPECT_EQ(m_units->GetUnitCnt(&n), -1);
    tagOLMonitorItem_t item{};
    EXPECT_EQ(m_units->GetRawTraceMonitorItemByIdx(0, &item), -1);
    // The null check comes before the open check: a closed manager still answers -4 here, not -1.
    EXPECT_EQ(m_units->GetUnitCnt(nullptr), -4);
}

} // namespace
