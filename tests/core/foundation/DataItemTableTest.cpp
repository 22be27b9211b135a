// The data-item id space: class tests, the VS and Apply tables, the index
// conversions and the condition-tree copy / compare / destroy.
#include <gtest/gtest.h>

#include <cstring>

#include "core/foundation/DataItemTable.h"
#include "core/foundation/DiagnoseTraceCond.h"
#include "core/foundation/WarningCond.h"
#include "systemlib/system/systemapi.h"

using namespace Obd2Core;

// Rows sit on the first and last id of each class and just outside: PS 1 to 7, ES 256 to 258, VS
// 1024 to 1147, Apply 4096 to 4112. Ids in the gaps belong to no class.
TEST(DataItemTable, ClassBoundaries)
{
    struct Case {
        int id, ps, es, vs, apply;
    } cases[] = {
        {0, 0, 0, 0, 0},       {1, 1, 0, 0, 0},       {7, 1, 0, 0, 0},    {8, 0, 0, 0, 0},
        {255, 0, 0, 0, 0},     {256, 0, 1, 0, 0},     {258, 0, 1, 0, 0},  {259, 0, 0, 0, 0},
        {1023, 0, 0, 0, 0},    {1024, 0, 0, 1, 0},    {1147, 0, 0, 1, 0}, {1148, 0, 0, 0, 0},
        {4095, 0, 0, 0, 0},    {4096, 0, 0, 0, 1},    {4112, 0, 0, 0, 1}, {4113, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPSItem(c.id), c.ps) << c.id;
        EXPECT_EQ(IsESItem(c.id), c.es) << c.id;
        EXPECT_EQ(IsVSItem(c.id), c.vs) << c.id;
        EXPECT_EQ(IsApplyItem(c.id), c.apply) << c.id;
    }
    // This range starts with the VS ids but ends at 1100, giving 77 ids instead of 124.
    EXPECT_EQ(IsModeUnitPidItem(1023), 0);
    EXPECT_EQ(IsModeUnitPidItem(1024), 1);
    EXPECT_EQ(IsModeUnitPidItem(1100), 1);
    EXPECT_EQ(IsModeUnitPidItem(1101), 0);
}

TEST(DataItemTable, VSRowsFollowThePids)
{
    // Ids run on without gaps while a PID may take several: 0x01 covers 1024 to 1036 as sub 0 to
    // 12. From 0x14 to 0x1B each PID has two subs, so 8 PIDs fill the 16 ids 1058 to 1073.
    struct Case {
        int id, pid, sub;
    } cases[] = {
        {1024, 0x01, 0}, {1036, 0x01, 12}, {1037, 0x03, 0}, {1038, 0x03, 1}, {1039, 0x04, 0},
        {1040, 0x05, 0}, {1041, 0x06, 0},  {1048, 0x09, 1}, {1049, 0x0A, 0}, {1051, 0x0C, 0},
        {1052, 0x0D, 0}, {1057, 0x12, 0},  {1058, 0x14, 0}, {1059, 0x14, 1}, {1073, 0x1B, 1},
        {1074, 0x1C, 0}, {1075, 0x1E, 0},  {1077, 0x21, 0}, {1079, 0x23, 0}, {1080, 0x24, 0},
        {1095, 0x2B, 1}, {1096, 0x2C, 0},  {1103, 0x33, 0}, {1104, 0x34, 0}, {1119, 0x3B, 1},
        {1120, 0x3C, 0}, {1123, 0x3F, 0},  {1124, 0x41, 0}, {1134, 0x41, 10}, {1135, 0x42, 0},
        {1147, 0x4E, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 makes an output that was never written fail the check.
        int pid = -1, sub = -1;
        ItemToVSType(c.id, &pid, &sub);
        EXPECT_EQ(pid, c.pid) << c.id;
        EXPECT_EQ(sub, c.sub) << c.id;
    }
    // No row for the PIDs that carry no value of their own.
    for (int id = 1024; id <= 1147; ++id) {
        // The numbering steps over these PIDs: 1057 is 0x12 and 1058 is already 0x14.
        int pid = -1, sub = -1;
        ItemToVSType(id, &pid, &sub);
        EXPECT_NE(pid, 0x00);
        EXPECT_NE(pid, 0x02);
        EXPECT_NE(pid, 0x13);
        EXPECT_NE(pid, 0x1D);
        EXPECT_NE(pid, 0x20);
        EXPECT_NE(pid, 0x40);
    }
}

TEST(DataItemTable, OtherClassConversions)
{
    // Types count from 1 within Apply and ES: 4112 - 4095 = 17 and 258 - 255 = 3. A PS id is its
    // own type.
    int type = -1, sub = -1;
    ItemToApplyType(4096, &type, &sub);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(sub, 0);
    ItemToApplyType(4097, &type, &sub);
    EXPECT_EQ(type, 2);
    ItemToApplyType(4112, &type, &sub);
    EXPECT_EQ(type, 17);
    ItemToESType(256, &type, &sub);
    EXPECT_EQ(type, 1);
    ItemToESType(258, &type, &sub);
    EXPECT_EQ(type, 3);
    ItemToPSType(6, &type, &sub);
    EXPECT_EQ(type, 6);
    EXPECT_EQ(sub, 0);
}

TEST(DataItemTable, IndexConversions)
{
    // The monitor index runs through the 124 VS ids first, then the 17 Apply ids, so 123 is the
    // last VS id and 124 the first Apply id.
    EXPECT_EQ(MonitorItemIdxToId(0), 1024);
    EXPECT_EQ(MonitorItemIdxToId(123), 1147);
    EXPECT_EQ(MonitorItemIdxToId(124), 4096);
    EXPECT_EQ(MonitorItemIdxToId(140), 4112);
    EXPECT_EQ(TraceItemIdxToId(1, 0), 1024);
    // With first argument 1 the trace list has only the 77 ids up to 1100 before Apply begins, so
    // the same index can mean different ids in the two lists.
    EXPECT_EQ(TraceItemIdxToId(1, 76), 1100);
    EXPECT_EQ(TraceItemIdxToId(1, 77), 4096);
    EXPECT_EQ(TraceItemIdxToId(2, 5), 0);
    EXPECT_EQ(DiagModeIdxToKind(0), 1);
    EXPECT_EQ(DiagModeIdxToKind(6), 7);
    // ItemToPid numbers the ids differently from ItemToVSType: 1024 gives -1 here but PID 0x01
    // there. From 1025 on it is one PID per id, skipping 0x20 and 0x40, so 1055 is 0x1F and 1056
    // is 0x21.
    struct Case {
        int id, pid;
    } pids[] = {{1024, -1}, {1025, 0x01}, {1055, 0x1F}, {1056, 0x21}, {1086, 0x3F},
                {1087, 0x41}, {1100, 0x4E}, {1101, -1}, {0, -1}};
    for (const Case& c : pids) {
        EXPECT_EQ(ItemToPid(c.id), c.pid) << c.id;
    }
    // 0x0A has bits 1 and 3 set, and n counts from 0. Asking for a third set bit gives 8, one past
    // the last bit of a byte.
    EXPECT_EQ(GetNthSetBit(0x0A, 0), 1);
    EXPECT_EQ(GetNthSetBit(0x0A, 1), 3);
    EXPECT_EQ(GetNthSetBit(0x0A, 2), 8);
    EXPECT_EQ(GetNthSetBit(0x80, 0), 7);
    EXPECT_EQ(GetNthSetBit(0, 0), 8);
}

namespace {

// root: 2 leaves, 2 children; the second child has 1 leaf and 1 grandchild.
template <class Node>
void BuildTree(Node* root)
{
    std::memset(root, 0, sizeof(*root));
    root->iRelation = 1;
    root->iLeafCount = 2;
    // A leaf takes 32 bytes, so two need 64. Each byte holds its own offset, which lets the last
    // one be checked as 63 later.
    root->pLeaves = SysMalloc(64);
    for (int i = 0; i < 64; ++i) {
        static_cast<uint8_t*>(root->pLeaves)[i] = static_cast<uint8_t>(i);
    }
    root->iChildCount = 2;
    root->pChildren = static_cast<Node*>(SysMalloc(2 * sizeof(Node)));
    root->pChildren[0].iRelation = 2;
    Node& c = root->pChildren[1];
    c.iRelation = 3;
    c.iLeafCount = 1;
    c.pLeaves = SysMalloc(32);
    // Marks the last byte of the leaf, so a copy or comparison that stops short is noticed.
    static_cast<uint8_t*>(c.pLeaves)[31] = 0x55;
    c.iChildCount = 1;
    c.pChildren = static_cast<Node*>(SysMalloc(sizeof(Node)));
    c.pChildren[0].iRelation = 4;
}

// Runs the same checks on both node types. clearsCounts says whether destroy also zeroes the
// counts and the relation, or only frees and nulls the arrays.
template <class Node>
void CheckTreeOperations(void (*destroy)(Node*), void (*copy)(const Node*, Node*), int (*same)(const Node*, const Node*),
                         bool clearsCounts)
{
    Node src;
    BuildTree(&src);
    Node dst;
    std::memset(&dst, 0, sizeof(dst));
    copy(&src, &dst);
    // The copy must own its arrays; with shared ones, destroying dst would free the source's
    // memory.
    EXPECT_NE(dst.pLeaves, src.pLeaves);
    EXPECT_EQ(same(&src, &dst), 1);

    // One byte of a grandchild's parent leaf differs.
    static_cast<uint8_t*>(dst.pChildren[1].pLeaves)[31] ^= 1;
    EXPECT_EQ(same(&src, &dst), 0);
    // Flipping the bit back restores equality, so the relation changed next is the only
    // difference, and it lies at the deepest level.
    static_cast<uint8_t*>(dst.pChildren[1].pLeaves)[31] ^= 1;
    dst.pChildren[1].pChildren[0].iRelation = 9;
    EXPECT_EQ(same(&src, &dst), 0);

    destroy(&dst);
    EXPECT_EQ(dst.pLeaves, nullptr);
    EXPECT_EQ(dst.pChildren, nullptr);
    EXPECT_EQ(dst.iLeafCount, clearsCounts ? 0 : 2);
    EXPECT_EQ(dst.iRelation, clearsCounts ? 0 : 1);
    // The source is intact.
    EXPECT_EQ(static_cast<uint8_t*>(src.pLeaves)[63], 63);
    EXPECT_EQ(src.pChildren[1].pChildren[0].iRelation, 4);

    // An empty node copies to an empty node.
    Node empty;
    std::memset(&empty, 0, sizeof(empty));
    empty.iRelation = 7;
    Node emptyCopy;
    // The 0xFF fill leaves garbage pointers in the target, so copy must overwrite them without
    // freeing. A target that already owns a tree has to be destroyed before it is copied into.
    std::memset(&emptyCopy, 0xFF, sizeof(emptyCopy));
    copy(&empty, &emptyCopy);
    EXPECT_EQ(emptyCopy.pLeaves, nullptr);
    EXPECT_EQ(emptyCopy.pChildren, nullptr);
    EXPECT_EQ(same(&empty, &emptyCopy), 1);
    EXPECT_EQ(same(&empty, &src), 0);

    // A count without its array copies as empty instead of reading through null.
    Node broken;
    std::memset(&broken, 0, sizeof(broken));
    broken.iLeafCount = 3;
    broken.iChildCount = 2;
    Node brokenCopy;
    copy(&broken, &brokenCopy);
    EXPECT_EQ(brokenCopy.iLeafCount, 0);
    EXPECT_EQ(brokenCopy.iChildCount, 0);

    destroy(&src);
    // With clearsCounts false the leaf count is still 2 here while the array is null, so destroy
    // must go by the pointer and not by the count.
    destroy(&src); // twice is harmless
    destroy(static_cast<Node*>(nullptr));
}

} // namespace

TEST(ConditionTree, DiagnoseTraceCopyCompareDestroy)
{
    CheckTreeOperations<tagDiagnoseTraceCond_t>(DestroyDiagnoseTraceCond, CopyDiagnoseTraceCond,
                                                IsSameDiagnoseTraceCond, true);
}

TEST(ConditionTree, WarningCopyCompareDestroy)
{
    CheckTreeOperations<tagWarningCond_t>(DestroyWarningCond, CopyWarningCond, IsSameWarningCond, false);
}
