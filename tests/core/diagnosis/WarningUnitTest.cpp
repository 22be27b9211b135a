// Warning units: the rule list through the unit file and the sync buffer,
// the block layout, the rule operations and their answers, and sync buffers
// that do not hold together.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WarningTestKit.h"
#include "core/diagnosis/TWBDUnitBaseInfo.h"
#include "core/foundation/IUnitProtocol.h"

using namespace Obd2Core;
using namespace WarnTest;

namespace {

// The longest text a rule keeps. A longer one given to SetActions is cut to this length, while a
// sync buffer that states 64 units is refused.
const std::u16string kText63(63, u'w');

// Root "any" of a speed test, a point test without value, a circle and a
// rectangle test, a real test; a child "all" with two leaves and a
// grandchild with one.
void FullRules(CRules& rules)
{
    // These 67 characters force the cut: the unit has to drop "-cut". A caller that compares whole
    // lists must first put the cut text into its own list.
    const std::u16string longText = kText63 + u"-cut";
    tagWarningAction_t& a = rules.Add(2, longText.c_str(), WARN_NODE_ANY,
                                      {IntLeaf(1052, WARN_REL_GREATER, 60, 1), IntLeaf(3, WARN_REL_GREATER, 0),
                                       CircleLeaf(3, WARN_REL_IN_CIRCLE, 11630000, 3990000, 1500),
                                       RectLeaf(3, WARN_REL_OUT_RECT, 11600000, 4000000, 11700000, 3900000),
                                       RealLeaf(4109, WARN_REL_GREATER_EQUAL, 2.75)},
                                      1);
    // The last argument of Add gave the root one child, so pChildren[0] exists and only needs
    // filling. The last argument here gives that child one child of its own, which the next call
    // fills. Swapping the two calls would reach into a node that has not been made yet.
    SetNode(&a.stCond.pChildren[0], WARN_NODE_ALL,
            {IntLeaf(1051, WARN_REL_LESS, 3000), IntLeaf(4096, WARN_REL_GREATER, 600)}, 1);
    SetNode(&a.stCond.pChildren[0].pChildren[0], WARN_NODE_ALL, {IntLeaf(1040, WARN_REL_EQUAL, 90)});
    // A rule with neither leaves nor children, placed behind the deep tree. If reading the first
    // rule ended at the wrong byte, this one would come back wrong.
    rules.Add(16, u"second", WARN_NODE_ALL);
}

// Asks the unit for its size and packs into a buffer of exactly that many bytes. The check is an
// EXPECT because the ASSERT macros return without a value, which does not compile in a function
// that returns a vector.
std::vector<uint8_t> Pack(IWarningUnit* unit)
{
    IUnitProtocol* proto = dynamic_cast<IUnitProtocol*>(unit);
    int size = proto->CalcSyncPackDataSize();
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    EXPECT_EQ(proto->PackSyncData(buf.data(), size), 0);
    return buf;
}

// Owns the deep copy that GetActions fills in, so the rule trees are freed even when an ASSERT
// leaves the test early. The list is zeroed first because the destructor also runs on a list that
// was never filled.
class CHeldList {
public:
    CHeldList() { std::memset(&list, 0, sizeof(list)); }
    ~CHeldList() { DestroyWarningCondList(&list); }
    tagWarningCondList_t list;
};

uint32_t Version(IWarningUnit* unit)
{
    uint32_t v = 0;
    unit->GetVersion(&v);
    return v;
}

} // namespace

class WarningUnit : public WarnFixture {};

// Follows one rule list through three copies: the unit's memory, the unit file and a sync buffer.
// Each stage starts from the result of the one before, and each is compared with the same source
// list, so a loss at any stage shows up at that stage.
TEST_F(WarningUnit, RulesRoundTripThroughTheFileAndTheSyncBuffer)
{
    CRules rules(5, 60);
    FullRules(rules);
    IWarningUnit* unit = NewUnit();
    ASSERT_EQ(unit->SetActions(&rules.list), 0);
    int n = 0;
    m_ctrl.GetUnitCount(&n);
    ASSERT_EQ(m_ctrl.AddUnit(0, unit), 0);
    _taguuid_t id{};
    unit->GetUuid(&id);

    // The stored text is cut to 63 characters; the rest is as given.
    CHeldList got;
    ASSERT_EQ(unit->GetActions(&got.list), 0);
    ASSERT_EQ(got.list.iCount, 2);
    EXPECT_EQ(std::u16string(got.list.pActions[0].szText), kText63);
    // The source gets the cut text too. Without this the whole-list comparisons here and below
    // would fail on the text alone.
    SysWcsCpy(rules.list.pActions[0].szText, kWarningTextUnits, kText63.c_str());
    EXPECT_EQ(IsSameWarningCondList(&got.list, &rules.list), 1);

    // The file: the controller loads the unit again from it.
    const uint32_t version = Version(unit);
    unit->Release();
    // Uninit followed by Init makes the controller build its units afresh, so the unit found by
    // its id below holds what the file gave and not what was in memory.
    ASSERT_EQ(m_ctrl.Uninit(), 0);
    ASSERT_EQ(m_ctrl.Init(&m_tb), 0);
    IUnitBase* base = nullptr;
    ASSERT_EQ(m_ctrl.GetUnitByUuid(id, &base), 0);
    unit = dynamic_cast<IWarningUnit*>(base);
    ASSERT_NE(unit, nullptr);
    CHeldList loaded;
    ASSERT_EQ(unit->GetActions(&loaded.list), 0);
    EXPECT_EQ(IsSameWarningCondList(&loaded.list, &rules.list), 1);
    EXPECT_EQ(Version(unit), version);
    // The point test without a value reads back with zero value bytes.
    const auto* leaves = static_cast<const tagWarningCondLeaf_t*>(loaded.list.pActions[0].stCond.pLeaves);
    EXPECT_EQ(leaves[1].iItemId, 3);
    // The four values are joined by OR, so a single bit left set in any of them makes the check
    // fail.
    EXPECT_EQ(leaves[1].rect[0] | leaves[1].rect[1] | leaves[1].rect[2] | leaves[1].rect[3], 0);

    // The sync buffer: a unit made from it has the same rules.
    const std::vector<uint8_t> buf = Pack(unit);
    unit->Release();
    // This unit is made directly and not through the controller, so its rules can come only from
    // the buffer passed to InitSyncUnit.
    CWarningUnit* copy = new CWarningUnit((m_dir + "warn_units/").c_str(), &m_cfg);
    ASSERT_EQ(copy->InitSyncUnit(buf.data(), static_cast<int>(buf.size()), UNIT_ATTR_NONE), 0);
    CHeldList synced;
    ASSERT_EQ(copy->GetActions(&synced.list), 0);
    EXPECT_EQ(IsSameWarningCondList(&synced.list, &rules.list), 1);
    EXPECT_EQ(synced.list.checkSecond, 5);
    EXPECT_EQ(synced.list.warnSecondSpan, 60);
    copy->Release();
}

// Fixes the byte layout of the block. A list head of 12 bytes is followed by each rule: kind, text
// length and text, then its nodes. A node is 12 bytes of relation, leaf count and child count,
// then its leaves, then its children. Here the stated size is 308 bytes, but the content ends at
// 292, because the point leaf without a value takes 12 bytes where the size counts 28.
TEST_F(WarningUnit, TheBlockHoldsShortPointLeavesAndCountsFullLeavesInItsSize)
{
    CRules rules(7, 9);
    tagWarningAction_t& a = rules.Add(1, kText63.c_str(), WARN_NODE_ANY,
                                      {IntLeaf(1052, WARN_REL_GREATER, 60, 1), IntLeaf(3, WARN_REL_GREATER, 0, 1),
                                       IntLeaf(1051, WARN_REL_LESS, 7)},
                                      1);
    SetNode(&a.stCond.pChildren[0], WARN_NODE_ALL, {IntLeaf(1040, WARN_REL_GREATER_EQUAL, 90), RealLeaf(4109, 1, 2.5)});
    CWUnitInfo info;
    tagWarningCondList_t copy;
    // The info object is given a separate copy, which leaves rules.list as the reference for the
    // comparison at the end.
    CopyWarningCondList(&rules.list, &copy);
    info.TakeList(&copy);

    TWBDUnitBaseInfo<1u> block;
    ASSERT_EQ(block.FromItem("", info), 0);
    const int size = block.Size();
    ASSERT_EQ(size, 12 + 6 + 2 * 63 + (12 + 3 * 28 + 12 + 2 * 28));
    std::vector<uint8_t> buf(static_cast<size_t>(size), 0);
    ASSERT_EQ(block.Write("", buf.data()), size);
    auto u32 = [&](int at) { return SysBufReadU32(buf.data() + at, 0); };
    EXPECT_EQ(u32(0), 7u);
    EXPECT_EQ(u32(4), 9u);
    EXPECT_EQ(u32(8), 1u);
    EXPECT_EQ(SysBufReadU16(buf.data() + 16, 0), 63u);
    // The root node starts at 144: 12 bytes of list head, 4 of kind, 2 of text length and 126 for
    // 63 two-byte characters.
    const int root = 12 + 6 + 126;
    EXPECT_EQ(u32(root), 2u);
    EXPECT_EQ(u32(root + 4), 3u);
    EXPECT_EQ(u32(root + 8), 1u);
    // A full leaf is 28 bytes: id at 0, relation at 4, value from 8 to 23 and attribute at 24.
    const int leaf1 = root + 12;
    EXPECT_EQ(u32(leaf1), 1052u);
    EXPECT_EQ(u32(leaf1 + 8), 60u);
    EXPECT_EQ(u32(leaf1 + 24), 1u);
    const int leaf2 = leaf1 + 28;  // id, relation, attr only
    EXPECT_EQ(u32(leaf2), 3u);
    EXPECT_EQ(u32(leaf2 + 8), 1u);
    const int leaf3 = leaf2 + 12;
    EXPECT_EQ(u32(leaf3), 1051u);
    const int child = leaf3 + 28;
    EXPECT_EQ(u32(child), 1u);
    EXPECT_EQ(u32(child + 4), 2u);
    // The child's head takes 12 bytes and its first leaf 28; the real value of the second leaf
    // then sits 8 bytes into that leaf.
    EXPECT_EQ(SysBufReadDouble(buf.data() + child + 12 + 28 + 8, 0), 2.5);
    // The 16 bytes saved by the short leaf, 292 to 307, stay zero. Read below returns 292, the
    // bytes it used, and not the 308 it was given.
    for (int i = child + 12 + 56; i < size; ++i) EXPECT_EQ(buf[static_cast<size_t>(i)], 0) << i;

    TWBDUnitBaseInfo<1u> back;
    ASSERT_EQ(back.Read("", buf.data(), size), child + 12 + 56);
    CWUnitInfo out;
    ASSERT_EQ(back.ToItem("", out), 0);
    EXPECT_EQ(IsSameWarningCondList(&out.GetList(), &rules.list), 1);
}

// Tells three outcomes apart by return value, version and listener count. A changed list gives 0
// and raises both; an equal list given to SetActions gives 9 and raises neither; the single-rule
// calls that change nothing give 0 and raise only the listener count.
TEST_F(WarningUnit, SettersAnswerAsTheyChangeAndRaiseTheVersionOnlyOnAChange)
{
    IWarningUnit* unit = NewUnit();
    IUnitProtocol* proto = dynamic_cast<IUnitProtocol*>(unit);
    DashTest::CCountListen listen;
    proto->SetUnitListen(&listen);
    CRules rules(3, 30);
    rules.Add(1, u"a", WARN_NODE_ALL, {IntLeaf(1052, WARN_REL_GREATER, 60)});
    rules.Add(2, u"b", WARN_NODE_ANY);

    uint32_t v = Version(unit);
    EXPECT_EQ(unit->SetActions(&rules.list), 0);
    // The increment moves v along with the unit, so every later check counts from the version
    // after this first change.
    EXPECT_EQ(Version(unit), ++v);
    EXPECT_EQ(listen.count, 1);
    EXPECT_EQ(unit->SetActions(&rules.list), 9) << "the same list again";
    EXPECT_EQ(Version(unit), v);
    EXPECT_EQ(listen.count, 1);

    // An equal rule, a bad index: nothing changes, the listener still hears.
    EXPECT_EQ(unit->SetAction(0, &rules.list.pActions[0]), 0);
    EXPECT_EQ(unit->SetAction(5, &rules.list.pActions[1]), 0);
    EXPECT_EQ(unit->RemoveAction(5), 0);
    EXPECT_EQ(unit->RemoveAction(-1), 0);
    EXPECT_EQ(Version(unit), v);
    // One call from SetActions and four from the calls above that changed nothing.
    EXPECT_EQ(listen.count, 5);
    int count = 0;
    unit->GetActionCnt(&count);
    EXPECT_EQ(count, 2);

    // Insert clamps its index: 99 appends, -1 goes to the front.
    CRules more;
    more.Add(17, u"end", WARN_NODE_ALL);
    more.Add(16, u"front", WARN_NODE_ALL);
    EXPECT_EQ(unit->InsertAction(99, &more.list.pActions[0]), 0);
    EXPECT_EQ(unit->InsertAction(-1, &more.list.pActions[1]), 0);
    EXPECT_EQ(Version(unit), v + 2);
    const char16_t* order[] = {u"front", u"a", u"b", u"end"};
    unit->GetActionCnt(&count);
    ASSERT_EQ(count, 4);
    for (int i = 0; i < 4; ++i) {
        tagWarningAction_t a;
        ASSERT_EQ(unit->GetAction(i, &a), 0);
        EXPECT_EQ(std::u16string(a.szText), order[i]) << i;
        // GetAction fills in a copy with its own condition tree, which the caller has to free.
        DestroyWarningAction(&a);
    }
    tagWarningAction_t none;
    EXPECT_EQ(unit->GetAction(4, &none), -4);
    EXPECT_EQ(unit->GetAction(-1, &none), -4);

    // A different rule replaces the old one.
    EXPECT_EQ(unit->SetAction(1, &more.list.pActions[0]), 0);
    EXPECT_EQ(Version(unit), v + 3);

    // Removing the first and then the last rule: each tree is freed once and
    // the rules behind close up.
    EXPECT_EQ(unit->RemoveAction(0), 0);
    // The rules were front, end, b, end. Removing index 0 leaves end, b, end, so the last rule is
    // now at index 2.
    EXPECT_EQ(unit->RemoveAction(2), 0);
    unit->GetActionCnt(&count);
    ASSERT_EQ(count, 2);
    CHeldList left;
    unit->GetActions(&left.list);
    EXPECT_EQ(std::u16string(left.list.pActions[0].szText), u"end");
    EXPECT_EQ(std::u16string(left.list.pActions[1].szText), u"b");
    EXPECT_EQ(Version(unit), v + 5);
    EXPECT_EQ(unit->RemoveAction(0), 0);
    EXPECT_EQ(unit->RemoveAction(0), 0);
    unit->GetActionCnt(&count);
    EXPECT_EQ(count, 0);
    // The listener lives on the stack of this test, so the unit has to let go of it before the
    // test returns.
    proto->ClearUnitListen();
    unit->Release();
}

// The unit is constructed but never given content by InitSyncUnit. The arguments are well formed,
// so -1 speaks for the unit's state and not for a bad argument.
TEST_F(WarningUnit, AnUnloadedUnitAnswersMinusOne)
{
    CWarningUnit* unit = new CWarningUnit((m_dir + "warn_units/").c_str(), &m_cfg);
    CRules rules;
    rules.Add(1, u"x", WARN_NODE_ALL);
    tagWarningCondList_t list{};
    tagWarningAction_t action{};
    int count = 0;
    EXPECT_EQ(unit->GetActions(&list), -1);
    EXPECT_EQ(unit->SetActions(&rules.list), -1);
    EXPECT_EQ(unit->GetActionCnt(&count), -1);
    EXPECT_EQ(unit->GetAction(0, &action), -1);
    EXPECT_EQ(unit->RemoveAction(0), -1);
    EXPECT_EQ(unit->InsertAction(0, &rules.list.pActions[0]), -1);
    EXPECT_EQ(unit->SetAction(0, &rules.list.pActions[0]), -1);
    unit->Release();
}

namespace {

// A sync buffer of an untitled unit with the given base-info block in place
// of its own (head of 196 bytes: base size at 188, offset at 192).
std::vector<uint8_t> WithBlock(const std::vector<uint8_t>& packedEmpty, const std::vector<uint8_t>& block)
{
    std::vector<uint8_t> buf(packedEmpty.begin(), packedEmpty.begin() + 196);
    // The base size has to match the new block. With the old size left in, a refusal could come
    // from the head and would say nothing about the block under test.
    SysBufWriteU32(0, static_cast<uint32_t>(block.size()), buf.data() + 188);
    buf.insert(buf.end(), block.begin(), block.end());
    return buf;
}

void PutU32(std::vector<uint8_t>& b, uint32_t v)
{
    uint8_t x[4];
    SysBufWriteU32(0, v, x);  // flag 0: little-endian
    b.insert(b.end(), x, x + 4);
}

// One rule whose root has a chain of depth nested single children.
std::vector<uint8_t> ChainBlock(int depth)
{
    // The first node starts at byte 18, after 12 bytes of list head, 4 of kind and 2 of text
    // length; the counts patched in the test below rely on this. The loop writes depth + 1 nodes:
    // depth 2 gives child counts 1, 1, 0.
    std::vector<uint8_t> b;
    PutU32(b, 0);
    PutU32(b, 0);
    PutU32(b, 1);
    PutU32(b, 1);  // reminder kind
    b.push_back(0);
    b.push_back(0);  // no text
    for (int i = 0; i <= depth; ++i) {
        PutU32(b, 1);
        PutU32(b, 0);
        PutU32(b, i < depth ? 1 : 0);
    }
    return b;
}

} // namespace

// Each bad buffer goes into a unit that already holds a rule, so the test sees both the refusal
// and that the old rules and version survive it. The one accepted buffer comes last because it
// replaces those rules.
TEST_F(WarningUnit, SyncBuffersThatDoNotHoldTogetherAreRefusedAndChangeNothing)
{
    CRules rules(1, 2);
    FullRules(rules);
    IWarningUnit* source = NewUnit();
    ASSERT_EQ(source->SetActions(&rules.list), 0);
    const std::vector<uint8_t> good = Pack(source);
    source->Release();
    IWarningUnit* empty = NewUnit();
    const std::vector<uint8_t> packedEmpty = Pack(empty);
    // A unit without title or rules packs to the 196-byte head and a 12-byte list head. WithBlock
    // cuts at 196, so this size has to hold first.
    ASSERT_EQ(packedEmpty.size(), 196u + 12u);
    empty->Release();

    IWarningUnit* target = NewUnit();
    CRules mine(4, 4);
    mine.Add(1, u"mine", WARN_NODE_ALL);
    ASSERT_EQ(target->SetActions(&mine.list), 0);
    IUnitProtocol* proto = dynamic_cast<IUnitProtocol*>(target);
    const uint32_t version = Version(target);
    auto unchanged = [&](const char* what) {
        CHeldList now;
        target->GetActions(&now.list);
        EXPECT_EQ(IsSameWarningCondList(&now.list, &mine.list), 1) << what;
        EXPECT_EQ(Version(target), version) << what;
    };

    // Every truncation of a good buffer.
    for (size_t len = 0; len < good.size(); len += 7) {
        EXPECT_NE(proto->UpdateUnit(good.data(), static_cast<int>(len), UNIT_ATTR_NONE), 0) << len;
    }
    unchanged("truncated");

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> text64;
    PutU32(text64, 0);
    PutU32(text64, 0);
    PutU32(text64, 1);
    PutU32(text64, 1);
    text64.push_back(64);
    text64.push_back(0);
    // All 128 text bytes and the 12-byte node are present, so the block is complete and only the
    // length of 64 is out of range.
    text64.insert(text64.end(), 128 + 12, 0);
    std::vector<uint8_t> manyRules;
    PutU32(manyRules, 0);
    PutU32(manyRules, 0);
    PutU32(manyRules, 0xFFFFFFFFu);
    manyRules.insert(manyRules.end(), 64, 0);
    std::vector<uint8_t> manyLeaves = ChainBlock(0);
    // The leaf count of the root, at byte 4 of its node. Times 28 bytes it comes to -28 in signed
    // 32-bit arithmetic, so a size test done that way would let it through.
    SysBufWriteU32(0, 0x7FFFFFFFu, manyLeaves.data() + 18 + 4);
    std::vector<uint8_t> manyChildren = ChainBlock(0);
    // The child count, at byte 8 of the node. Times 12 bytes it is 0xC0000000, which is negative
    // as a signed 32-bit number.
    SysBufWriteU32(0, 0x10000000u, manyChildren.data() + 18 + 8);
    const Case cases[] = {
        {"a text of 64 units", text64},
        {"four billion rules", manyRules},
        {"a leaf count beyond the block", manyLeaves},
        {"a child count beyond the block", manyChildren},
        {"a tree deeper than the core keeps", ChainBlock(kMaxWarningTreeDepth + 1)},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> buf = WithBlock(packedEmpty, c.bytes);
        EXPECT_NE(proto->UpdateUnit(buf.data(), static_cast<int>(buf.size()), UNIT_ATTR_NONE), 0) << c.what;
        unchanged(c.what);
    }
    // The deepest tree the core keeps is taken.
    const std::vector<uint8_t> deep = WithBlock(packedEmpty, ChainBlock(kMaxWarningTreeDepth));
    EXPECT_EQ(proto->UpdateUnit(deep.data(), static_cast<int>(deep.size()), UNIT_ATTR_NONE), 0);
    int count = 0;
    target->GetActionCnt(&count);
    EXPECT_EQ(count, 1);
    target->Release();
}
