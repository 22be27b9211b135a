// The diagnosis trace unit: trees, items and shown flags, what each setter
// does to the version and the listener, and the stored forms with their
// 28- and 12-byte leaves.
#include "DiagnosisTestKit.h"
#include "core/dashboard/DataItemOps.h"
#include "core/diagnosis/CDiagnoseTraceUnit.h"

using namespace Obd2Core;
using namespace DiagTest;

namespace {

// Holds one initialised trace unit and a counting listener. Condition trees are passed in and out
// as caller-owned structures, so each tree a test builds or fetches must be destroyed by that
// test, apart from the unit itself, which TearDown releases.
class TraceUnit : public DiagFixture {
protected:
    void SetUp() override
    {
        DiagFixture::SetUp();
        m_unit = New();
        ASSERT_EQ(m_unit->InitUnit(), 0);
        m_unit->UseUnit();
        // Attached after initialisation, so that the count covers only the edits made by a test.
        m_unit->SetUnitListen(&m_listen);
    }
    void TearDown() override
    {
        m_unit->Release();
        DiagFixture::TearDown();
    }
    CDiagnoseTraceUnit* New() { return new CDiagnoseTraceUnit(m_kindFolder.c_str(), &m_cfg); }
    uint32_t Version(IUnitBase* unit = nullptr)
    {
        uint32_t v = 0;
        (unit != nullptr ? unit : m_unit)->GetVersion(&v);
        return v;
    }
    std::string FilePath(CDiagnoseTraceUnit* unit)
    {
        _taguuid_t uuid;
        unit->GetUuid(&uuid);
        return m_kindFolder + UuidText(*unit->GetLocalUuid()) + "/" + UuidText(uuid) + ".db";
    }
    std::vector<uint8_t> Sync(CDiagnoseTraceUnit* unit)
    {
        const int size = unit->CalcSyncPackDataSize();
        // The size announced beforehand is kept as the buffer's length. Leaves that pack shorter
        // than counted therefore leave zero bytes at the end.
        std::vector<uint8_t> buf(static_cast<size_t>(size > 0 ? size : 0));
        int len = size;
        EXPECT_EQ(unit->PackSyncData(buf.data(), len), 0);
        return buf;
    }
    int32_t Shown(int32_t index)
    {
        // Starts at -1, so an output that was never written differs from both 0 and 1.
        int32_t shown = -1;
        m_unit->GetItemAttrByIdx(index, &shown);
        return shown;
    }
    // Items 1024 (shown) and 4096; begin tree of relation 2 with one leaf on
    // position item 3; empty end tree.
    void BuildExample(int32_t relation)
    {
        const int32_t ids[] = {1024, 4096};
        m_unit->SetItems(2, ids);
        m_unit->SetItemAttrByIdx(0, 1);
        tagDiagnoseTraceCond_t begin = Root(2);
        // The relation decides how this leaf is stored. The area values are set either way, but
        // they are written for a circle relation and left out for a plain comparison.
        tagDiagnoseTraceLeafCond_t leaf = Leaf(3, relation, 1);
        leaf.aiArea[0] = 11639000;
        leaf.aiArea[1] = 3990000;
        leaf.aiArea[2] = 500;
        SetLeaves(begin, {leaf});
        ASSERT_EQ(m_unit->SetBeginCond(&begin), 0);
        // The unit keeps its own copy, so the local tree can go as soon as the setter returns.
        DestroyDiagnoseTraceCond(&begin);
    }

    CDiagnoseTraceUnit* m_unit = nullptr;
    CCountListen m_listen;
};

} // namespace

TEST_F(TraceUnit, NewUnitHasTwoEmptyRoots)
{
    for (int end = 0; end < 2; ++end) {
        // Fetched into a root of relation 0, so the 1 expected below must have come from the unit.
        tagDiagnoseTraceCond_t tree = Root(0);
        EXPECT_EQ(end != 0 ? m_unit->GetEndCond(&tree) : m_unit->GetBeginCond(&tree), 0);
        EXPECT_EQ(tree.iRelation, 1);
        EXPECT_EQ(tree.iLeafCount, 0);
        EXPECT_EQ(tree.iChildCount, 0);
        DestroyDiagnoseTraceCond(&tree);
    }
    int32_t count = -1;
    m_unit->GetItemCnt(&count);
    EXPECT_EQ(count, 0);
    int kind = 0;
    m_unit->GetKind(&kind);
    EXPECT_EQ(kind, 2);
}

// Each setter call that is accepted counts as one edit, whether or not it changes anything. The
// expected versions therefore follow the calls one by one, from v + 1 to v + 8, and the getters in
// between add nothing.
TEST_F(TraceUnit, EverySetterRaisesTheVersionAndTells)
{
    BuildExample(DTU_LEAF_IN_CIRCLE);
    const uint32_t v = Version();
    const int told = m_listen.count;
    tagDiagnoseTraceCond_t same = Root(0);
    m_unit->GetBeginCond(&same);
    EXPECT_EQ(m_unit->SetBeginCond(&same), 0);
    EXPECT_EQ(Version(), v + 1) << "an equal tree still counts as an edit";
    EXPECT_EQ(m_listen.count, told + 1);
    tagDiagnoseTraceCond_t back = Root(0);
    m_unit->GetBeginCond(&back);
    EXPECT_EQ(IsSameDiagnoseTraceCond(&same, &back), 1);
    DestroyDiagnoseTraceCond(&same);
    DestroyDiagnoseTraceCond(&back);

    m_unit->AddItem(1024); // present
    EXPECT_EQ(Version(), v + 2);
    // No entry exists for 1147, so no flag is set and no item is added, but the version still
    // rises.
    m_unit->SetItemAttr(1147, 1); // absent
    EXPECT_EQ(Version(), v + 3);
    EXPECT_EQ(Shown(0), 1);
    EXPECT_EQ(Shown(1), 0);
    // A newly added item starts hidden.
    m_unit->AddItem(1051);
    EXPECT_EQ(Shown(2), 0);
    const int32_t ids[] = {1051, 1052};
    m_unit->SetItems(2, ids);
    EXPECT_EQ(Shown(0), 0) << "SetItems clears every shown flag";
    m_unit->SetItemAttr(1052, 1);
    int32_t shown = 0;
    m_unit->GetItemAttr(1052, &shown);
    EXPECT_EQ(shown, 1);
    m_unit->GetItemAttr(1024, &shown);
    EXPECT_EQ(shown, 0);
    // Item 1052 moves from index 1 to index 0 and must bring its attribute word along; otherwise
    // it would take over the hidden state of 1051.
    m_unit->RemoveItem(1051);
    int32_t item = 0;
    m_unit->GetItemByIdx(0, &item);
    EXPECT_EQ(item, 1052);
    EXPECT_EQ(Shown(0), 1) << "the flag moves with its item";
    m_unit->RemoveItem(9999);
    // Eight edits since v: SetBeginCond, AddItem twice, SetItemAttr twice, SetItems and RemoveItem
    // twice.
    EXPECT_EQ(Version(), v + 8);
    EXPECT_EQ(m_listen.count, told + 8);
    // A null tree is refused with -4 before anything changes, so this call does not count as an
    // edit.
    EXPECT_EQ(m_unit->SetBeginCond(nullptr), -4);
    EXPECT_EQ(Version(), v + 8);
}

TEST_F(TraceUnit, ShownFlagKeepsTheOtherBits)
{
    CDTUnitInfo info;
    const int32_t ids[] = {1051};
    info.SetItems(1, ids);
    // The word 6 is binary 110, with the shown bit clear and two higher bits set. The unit's own
    // setter reaches only the lowest bit, so the word is prepared in a CDTUnitInfo and loaded
    // through a sync buffer.
    info.SetItemAttrWordByIdx(0, 6);
    info.SetUuid(*m_unit->GetLocalUuid());
    std::vector<uint8_t> buf(static_cast<size_t>(DTUnitSyncTool::GetSize(info)));
    ASSERT_EQ(DTUnitSyncTool::Write("", buf.data(), info), 0);
    CDiagnoseTraceUnit* unit = New();
    ASSERT_EQ(unit->InitSyncUnit(buf.data(), static_cast<int>(buf.size()), UNIT_ATTR_NONE), 0);
    std::vector<uint8_t> sync = Sync(unit);
    // The word is 28 bytes from the end: its own 4 bytes, then two empty root nodes of three
    // words, 12 bytes each.
    EXPECT_EQ(GetU32(sync, sync.size() - 28), 6u) << "the word is stored whole";
    // The value 5 is taken as "shown", not stored: only bit 0 is set, so 6 becomes 7 and the
    // getter reports 1. Clearing it below gives 6 again.
    unit->SetItemAttrByIdx(0, 5);
    int32_t shown = 0;
    unit->GetItemAttrByIdx(0, &shown);
    EXPECT_EQ(shown, 1);
    sync = Sync(unit);
    EXPECT_EQ(GetU32(sync, sync.size() - 28), 7u);
    unit->SetItemAttrByIdx(0, 0);
    sync = Sync(unit);
    EXPECT_EQ(GetU32(sync, sync.size() - 28), 6u);
    unit->Release();
}

TEST_F(TraceUnit, BaseInfoWithACircleLeafIs72Bytes)
{
    BuildExample(DTU_LEAF_IN_CIRCLE);
    const std::vector<uint8_t> expected =
        Words({2, 1024, 4096, 1, 0,                     // items and attribute words
               2, 1, 0,                                 // begin node
               3, 19, 11639000, 3990000, 500, 0, 1,     // its 28-byte leaf
               1, 0, 0});                               // end node
    ASSERT_EQ(expected.size(), 72u);
    const std::vector<uint8_t> sync = Sync(m_unit);
    // That is 268 bytes, of which 196 stand ahead of the 72 bytes of base info.
    ASSERT_EQ(sync.size(), 200u + 72 - 4);
    EXPECT_EQ(std::vector<uint8_t>(sync.end() - 72, sync.end()), expected);
    EXPECT_EQ(GetU32(sync, 8), 2u);
    const std::vector<uint8_t> file = ReadBytes(FilePath(m_unit));
    ASSERT_GT(file.size(), 72u);
    EXPECT_EQ(std::vector<uint8_t>(file.end() - 72, file.end()), expected);
}

TEST_F(TraceUnit, PointLeafWithoutAreaIsWrittenIn12Bytes)
{
    BuildExample(DTU_LEAF_GREATER);
    const std::vector<uint8_t> sync = Sync(m_unit);
    ASSERT_EQ(sync.size(), 200u + 72 - 4) << "the size still counts 28 bytes";
    const std::vector<uint8_t> expected =
        Words({2, 1024, 4096, 1, 0, 2, 1, 0, 3, 1, 1, 1, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(std::vector<uint8_t>(sync.end() - 72, sync.end()), expected);

    CDiagnoseTraceUnit* copy = New();
    // The leaf carries no length, so reading must choose 12 or 28 bytes by the same rule as
    // writing; a mismatch would shift the end node and everything after it.
    ASSERT_EQ(copy->InitSyncUnit(sync.data(), static_cast<int>(sync.size()), UNIT_ATTR_NONE), 0);
    tagDiagnoseTraceCond_t tree = Root(0);
    copy->GetBeginCond(&tree);
    ASSERT_EQ(tree.iLeafCount, 1);
    const tagDiagnoseTraceLeafCond_t& leaf = static_cast<tagDiagnoseTraceLeafCond_t*>(tree.pLeaves)[0];
    EXPECT_EQ(leaf.iItemId, 3);
    EXPECT_EQ(leaf.iRelation, 1);
    EXPECT_EQ(leaf.iAttr, 1);
    EXPECT_EQ(leaf.aiArea[0], 0) << "no value is stored, so it reads back zero";
    EXPECT_EQ(leaf.aiArea[2], 0);
    DestroyDiagnoseTraceCond(&tree);
    copy->Release();
}

TEST_F(TraceUnit, NestedTreesRoundTripThroughFileAndSyncBuffer)
{
    tagDiagnoseTraceCond_t begin = Root(2);
    // Values in the form the item's kind stores.
    auto valued = [](int32_t item, int32_t relation) {
        tagDiagnoseTraceLeafCond_t leaf = Leaf(item, relation);
        // A real-valued item is compared through dValue, other items through iValue. Filling the
        // field that is not stored would make the loaded tree differ from the one built here.
        if (GetItemValueKind(item) == MONITOR_VALUE_REAL) {
            leaf.dValue = 12.5;
        } else {
            leaf.iValue = 60;
        }
        return leaf;
    };
    const tagDiagnoseTraceLeafCond_t speed = valued(1052, DTU_LEAF_GREATER);
    const tagDiagnoseTraceLeafCond_t real = valued(4096, DTU_LEAF_LESS_EQUAL);
    // A rectangle uses all four area values, unlike the circle in BuildExample, so distinct
    // numbers show up a lost or swapped corner.
    tagDiagnoseTraceLeafCond_t rect = Leaf(3, DTU_LEAF_OUT_RECT, 1);
    rect.aiArea[0] = 1;
    rect.aiArea[1] = 2;
    rect.aiArea[2] = 3;
    rect.aiArea[3] = 4;
    SetLeaves(begin, {speed});
    SetChildren(begin, 2, 1);
    // Mixes a real value, an area and a further comparison under one node, so leaves of different
    // forms must be read one after another without losing the position.
    SetLeaves(begin.pChildren[0], {real, rect, valued(256, DTU_LEAF_EQUAL)});
    SetChildren(begin.pChildren[1], 1, 2);
    // Puts the item 9999 ahead of a normal leaf: if its length were misjudged, the speed leaf
    // after it would come back wrong.
    SetLeaves(begin.pChildren[1].pChildren[0], {Leaf(9999, DTU_LEAF_LESS), speed});
    tagDiagnoseTraceCond_t end = Chain(3);
    // The only leaf sits three levels below the root, so the nodes above it have children but no
    // leaves of their own.
    SetLeaves(end.pChildren[0].pChildren[0].pChildren[0], {speed});
    ASSERT_EQ(m_unit->SetBeginCond(&begin), 0);
    ASSERT_EQ(m_unit->SetEndCond(&end), 0);
    const int32_t ids[] = {1052, 4096, 1};
    m_unit->SetItems(3, ids);

    CDiagnoseTraceUnit* loaded = New();
    _taguuid_t uuid;
    m_unit->GetUuid(&uuid);
    // One unit is loaded from the file and the other from the sync buffer, so both readers are
    // held to the same trees.
    ASSERT_EQ(loaded->InitLocalUnit(*m_unit->GetLocalUuid(), uuid), 0);
    CDiagnoseTraceUnit* synced = New();
    const std::vector<uint8_t> sync = Sync(m_unit);
    ASSERT_EQ(synced->InitSyncUnit(sync.data(), static_cast<int>(sync.size()), UNIT_ATTR_NONE), 0);
    for (CDiagnoseTraceUnit* u : {loaded, synced}) {
        tagDiagnoseTraceCond_t b = Root(0), e = Root(0);
        u->GetBeginCond(&b);
        u->GetEndCond(&e);
        EXPECT_EQ(IsSameDiagnoseTraceCond(&b, &begin), 1);
        EXPECT_EQ(IsSameDiagnoseTraceCond(&e, &end), 1);
        DestroyDiagnoseTraceCond(&b);
        DestroyDiagnoseTraceCond(&e);
        int32_t count = 0;
        u->GetItemCnt(&count);
        EXPECT_EQ(count, 3);
    }
    loaded->Release();
    synced->Release();
    // Kept until here because the loop compares each loaded tree with these originals.
    DestroyDiagnoseTraceCond(&begin);
    DestroyDiagnoseTraceCond(&end);
}

TEST_F(TraceUnit, TreesBeyondTheStoredLimitsAreRefused)
{
    const uint32_t v = Version();
    // One level too many. Both setters refuse it with -4 and leave the version alone, so a refused
    // tree does not half replace the old one.
    tagDiagnoseTraceCond_t deep = Chain(CDTUnitCond::kMaxDepth + 1);
    EXPECT_EQ(m_unit->SetBeginCond(&deep), -4);
    EXPECT_EQ(m_unit->SetEndCond(&deep), -4);
    EXPECT_EQ(Version(), v);
    DestroyDiagnoseTraceCond(&deep);
    // The limit itself is still allowed, which pins the comparison at kMaxDepth rather than one
    // below it.
    tagDiagnoseTraceCond_t deepest = Chain(CDTUnitCond::kMaxDepth);
    EXPECT_EQ(m_unit->SetBeginCond(&deepest), 0);
    DestroyDiagnoseTraceCond(&deepest);
    tagDiagnoseTraceCond_t wide = Root(1);
    // The tree is only one level deep below its root, so it is the number of nodes, not the depth,
    // that gets it refused.
    SetChildren(wide, CDTUnitCond::kMaxNodes + 1, 1);
    EXPECT_EQ(m_unit->SetEndCond(&wide), -4);
    DestroyDiagnoseTraceCond(&wide);
    // What was accepted reads back from the file.
    CDiagnoseTraceUnit* loaded = New();
    _taguuid_t uuid;
    m_unit->GetUuid(&uuid);
    // The file now holds the deepest accepted begin tree, while the end tree is still the empty
    // root. Loading it shows that the reader's depth limit is no tighter than the setter's.
    EXPECT_EQ(loaded->InitLocalUnit(*m_unit->GetLocalUuid(), uuid), 0);
    loaded->Release();
}
