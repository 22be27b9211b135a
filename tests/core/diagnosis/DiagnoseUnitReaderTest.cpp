// Unit readers on outside bytes: sync buffers and unit files that are cut
// short, claim huge or negative counts, or nest trees too deep are refused
// with -20, and nothing of them reaches a unit.
#include "DiagnosisTestKit.h"
#include "core/diagnosis/CDiagnoseModeUnit.h"
#include "core/diagnosis/CDiagnoseTraceUnit.h"
#include "core/diagnosis/CDiagnoseUnitCtrl.h"

using namespace Obd2Core;
using namespace DiagTest;

namespace {

// The plain unit head of a unit without title and description is 196 bytes;
// its base-info size is the word at 188.
constexpr size_t kHead = 196;

// Sizes the buffer with GetSize and lets Write fill it, so a disagreement between the two would
// distort every buffer the tests build on.
template <class Info, class Tool>
std::vector<uint8_t> Pack(const Info& info)
{
    std::vector<uint8_t> buf(static_cast<size_t>(Tool::GetSize(info)));
    EXPECT_EQ(Tool::Write("", buf.data(), info), 0);
    return buf;
}

// A sync buffer of the kind with the given base-info bytes.
template <class Info, class Tool>
std::vector<uint8_t> WithBaseInfo(const std::vector<uint8_t>& base)
{
    Info empty;
    std::vector<uint8_t> buf = Pack<Info, Tool>(empty);
    // Keeps only the head of an empty unit and drops its own base info.
    buf.resize(kHead);
    // The size word is set to the real length of the new bytes, so head and buffer agree and a
    // refusal must come from the base info itself.
    PutU32(buf, 188, static_cast<uint32_t>(base.size()));
    buf.insert(buf.end(), base.begin(), base.end());
    return buf;
}

// Each read gets a fresh info object, so nothing from an earlier buffer can influence the result.
int ReadMode(const std::vector<uint8_t>& buf)
{
    CDMUnitInfo info;
    return DMUnitSyncTool::Read("", buf.data(), static_cast<int>(buf.size()), info);
}

int ReadTrace(const std::vector<uint8_t>& buf)
{
    CDTUnitInfo info;
    return DTUnitSyncTool::Read("", buf.data(), static_cast<int>(buf.size()), info);
}

std::vector<uint8_t> ModeBase(const std::vector<uint32_t>& words) { return Words(words); }

// A node head: relation, leaf count, child count.
void Node(std::vector<uint32_t>& w, uint32_t relation, uint32_t leaves, uint32_t children)
{
    w.insert(w.end(), {relation, leaves, children});
}

class UnitReader : public DiagFixture {};

} // namespace

TEST_F(UnitReader, ModeBlocksWithBadCountsAreRefused)
{
    const auto mode = [](const std::vector<uint32_t>& words) {
        return ReadMode(WithBaseInfo<CDMUnitInfo, DMUnitSyncTool>(ModeBase(words)));
    };
    // The words are start condition 3, parameter 60000, item count 2, item ids 1 and 3, their
    // sub-item counts 2 and 0, and then the two sub-items 1025 and 1043 of the first item.
    EXPECT_EQ(mode({3, 60000, 2, 1, 3, 2, 0, 1025, 1043}), 0);
    EXPECT_EQ(mode({3, 60000, 2, 1, 3, 2, 0, 1025, 1043, 77, 77}), 0) << "bytes behind the lists are ignored";
    // The last row is the subtle one: 0x7FFFFFFF + 0x7FFFFFFF is 0xFFFFFFFE, or -2 as a signed
    // 32-bit number, so a reader that checked only the sum would take the lists for short enough.
    // 0xFFFFFFFF likewise reads as -1.
    const struct {
        const char* what;
        std::vector<uint32_t> words;
    } bad[] = {
        {"fewer than 12 bytes", {5, 0}},
        {"item count beyond the bytes", {5, 0, 3, 1, 2, 0, 0}},
        {"huge item count", {5, 0, 0xFFFFFFFFu, 1, 0}},
        {"negative sub-item count", {5, 0, 1, 1, 0xFFFFFFFFu}},
        {"sub-items beyond the bytes", {5, 0, 1, 1, 3, 1025, 1026}},
        {"sub-item counts that overflow 32 bits", {5, 0, 2, 1, 2, 0x7FFFFFFFu, 0x7FFFFFFFu, 9, 9}},
    };
    for (const auto& c : bad) {
        EXPECT_EQ(mode(c.words), -20) << c.what;
    }
}

TEST_F(UnitReader, EveryCutOfAUnitIsRefused)
{
    CDMUnitInfo mode;
    const int32_t ids[] = {1, 2, 7};
    mode.SetItems(3, ids);
    const int32_t subs[] = {1025, 1026, 4096};
    mode.SetSubItems(1, 3, subs);
    mode.SetTitle(u"mode");
    const std::vector<uint8_t> modeBuf = Pack<CDMUnitInfo, DMUnitSyncTool>(mode);

    CDTUnitInfo trace;
    const int32_t items[] = {1051, 1052};
    trace.SetItems(2, items);
    tagDiagnoseTraceCond_t tree = Chain(3);
    tagDiagnoseTraceLeafCond_t leaf = Leaf(3, DTU_LEAF_IN_RECT);
    SetLeaves(tree, {leaf, Leaf(3, DTU_LEAF_LESS), Leaf(1051, DTU_LEAF_GREATER)});
    trace.SetBeginCond(tree);
    trace.SetEndCond(tree);
    // The tree is freed before the trace unit is packed, so the setters must have made copies of
    // their own.
    DestroyDiagnoseTraceCond(&tree);
    const std::vector<uint8_t> traceBuf = Pack<CDTUnitInfo, DTUnitSyncTool>(trace);

    EXPECT_EQ(ReadMode(modeBuf), 0);
    EXPECT_EQ(ReadTrace(traceBuf), 0);
    // Cutting the buffer and telling the head: the block itself is short.
    for (size_t cut = 1; cut <= modeBuf.size() - kHead - 4; ++cut) {
        std::vector<uint8_t> b(modeBuf.begin(), modeBuf.end() - static_cast<std::ptrdiff_t>(cut));
        // The title "mode" takes 4 characters of 2 bytes, which moves the size word from 188 to
        // 196 and the base info to 204. Updating the word makes head and buffer agree, so the
        // missing bytes must be noticed inside the base info.
        PutU32(b, 188 + 2 * 4, static_cast<uint32_t>(b.size() - kHead - 8));
        EXPECT_NE(ReadMode(b), 0) << cut;
    }
    // Here the head is left alone, so every prefix, including the empty one, is shorter than the
    // complete unit. Only a nonzero result is required, not a certain code.
    for (size_t len = 0; len < traceBuf.size(); ++len) {
        std::vector<uint8_t> b(traceBuf.begin(), traceBuf.begin() + static_cast<std::ptrdiff_t>(len));
        EXPECT_NE(ReadTrace(b), 0) << len;
    }
}

TEST_F(UnitReader, TraceTreesAreBoundedInDepthAndSize)
{
    const auto trace = [](const std::vector<uint32_t>& words) {
        return ReadTrace(WithBaseInfo<CDTUnitInfo, DTUnitSyncTool>(Words(words)));
    };
    // A chain of `depth` single children below the begin root, then an empty end.
    const auto chain = [](int depth) {
        std::vector<uint32_t> w = {0};
        // The leading 0 is the item count. With depth 1 the words are 0, then 1 0 1 for the root,
        // 1 0 0 for its child and 1 0 0 for the end tree.
        for (int i = 0; i < depth; ++i) {
            Node(w, 1, 0, 1);
        }
        Node(w, 1, 0, 0);
        Node(w, 1, 0, 0);
        return w;
    };
    EXPECT_EQ(trace(chain(CDTUnitCond::kMaxDepth)), 0);
    EXPECT_EQ(trace(chain(CDTUnitCond::kMaxDepth + 1)), -20);
    // The bytes for all 100000 levels are really there, so the refusal must come from the depth
    // limit and not from a short buffer.
    EXPECT_EQ(trace(chain(100000)), -20) << "no recursion into a hostile depth";

    const auto wide = [](uint32_t children) {
        std::vector<uint32_t> w = {0};
        Node(w, 2, 0, children);
        for (uint32_t i = 0; i < children; ++i) {
            Node(w, 1, 0, 0);
        }
        Node(w, 1, 0, 0);
        return w;
    };
    // With kMaxNodes children the begin and end roots come on top and the unit is still accepted,
    // so the limit does not count the roots.
    EXPECT_EQ(trace(wide(CDTUnitCond::kMaxNodes)), 0);
    EXPECT_EQ(trace(wide(CDTUnitCond::kMaxNodes + 1)), -20);

    const auto leaves = [](uint32_t count) {
        std::vector<uint32_t> w = {0};
        // All leaves hang on the begin root, with no children, so only the leaf limit can decide
        // the result.
        Node(w, 1, count, 0);
        for (uint32_t i = 0; i < count; ++i) {
            w.insert(w.end(), {3, 1, 0}); // 12-byte point leaves
        }
        Node(w, 1, 0, 0);
        return w;
    };
    EXPECT_EQ(trace(leaves(CDTUnitCond::kMaxLeaves)), 0);
    EXPECT_EQ(trace(leaves(CDTUnitCond::kMaxLeaves + 1)), -20);

    // Each row starts with the item count, followed by the begin tree and the end tree. In "leaf
    // cut short" five words follow the begin head: even a 12-byte leaf would leave two, fewer than
    // the three an end tree needs.
    const struct {
        const char* what;
        std::vector<uint32_t> words;
    } bad[] = {
        {"negative item count", {0xFFFFFFFFu, 1, 0, 0, 1, 0, 0}},
        {"item count beyond the bytes", {1000, 1, 0, 0, 1, 0, 0}},
        {"no end tree", {0, 1, 0, 0}},
        {"negative leaf count", {0, 1, 0xFFFFFFFFu, 0, 1, 0, 0}},
        {"negative child count", {0, 1, 0, 0x80000000u, 1, 0, 0}},
        {"huge leaf count", {0, 1, 0x7FFFFFFFu, 0, 1, 0, 0}},
        {"huge child count", {0, 1, 0, 0x7FFFFFFFu, 1, 0, 0}},
        {"leaf cut short", {0, 1, 1, 0, 1051, 1, 60, 0, 0}},
        {"fewer than 4 bytes", {}},
    };
    for (const auto& c : bad) {
        EXPECT_EQ(trace(c.words), -20) << c.what;
    }
}

TEST_F(UnitReader, HostileUnitFileLoadsNoUnit)
{
    CDiagnoseUnitCtrl ctrl;
    ASSERT_EQ(ctrl.Init(&m_tb), 0);
    IUnitBase* unit = nullptr;
    ASSERT_EQ(ctrl.CreateUnit(2, &unit), 0);
    ASSERT_EQ(ctrl.AddUnit(0, unit), 0);
    _taguuid_t uuid;
    unit->GetUuid(&uuid);
    const _taguuid_t local = *dynamic_cast<IUnitProtocol*>(unit)->GetLocalUuid();
    // Path and uuids are taken while the unit is alive; the file is changed only after the
    // controller has shut down.
    const std::string path = m_kindFolder + UuidText(local) + "/" + UuidText(uuid) + ".db";
    unit->Release();
    ctrl.Uninit();

    // The item count of the base info (the file ends with n = 0 and two
    // empty roots: 28 bytes) now claims far more than the file holds.
    std::vector<uint8_t> bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 28u);
    // 0x10000000 is positive as a signed number, so a sign check does not catch it; the count has
    // to be compared with the bytes that are left.
    SysBufWriteU32(GetByteOrderFlag(0u), 0x10000000u, &bytes[bytes.size() - 28]);
    WriteBytes(path, bytes);
    // The commit lets the file pass as intact, so the reader gets as far as the false count.
    ASSERT_EQ(SysSafeFileCommit(path.c_str()), 1);

    CDiagnoseTraceUnit probe(m_kindFolder.c_str(), &m_cfg);
    // Loading the unit directly shows the reader's own code, -20. Through the controller the same
    // file appears only as a unit without an object, -17.
    EXPECT_EQ(probe.InitLocalUnit(local, uuid), -20);
    ASSERT_EQ(ctrl.Init(&m_tb), 0);
    IUnitBase* got = nullptr;
    EXPECT_EQ(ctrl.GetUnitByUuid(uuid, &got), -17);
    EXPECT_EQ(ReadBytes(path), bytes) << "the refused file is kept as it was";
    ctrl.Uninit();
}
