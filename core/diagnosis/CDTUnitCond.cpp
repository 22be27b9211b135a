/*
 * Converts a condition tree between raw linked arrays, nested vectors and a flat run of bytes.
 * Saving goes through FromTree, Size for the buffer and then Write; loading goes through Read and
 * then ToTree. The recursive calls share one Budget by reference, so the node and leaf limits hold
 * for the whole tree, while depth is counted along each branch. CheckTree applies the limits to a
 * raw tree without building anything.
 */
#include "core/diagnosis/CDTUnitCond.h"

#include <cstring>

#include "core/diagnosis/CDTUnitLeafCond.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

namespace {

int CheckNode(const tagDiagnoseTraceCond_t& node, int depth, CDTUnitCond::Budget& budget)
{
    // A null array or a count of 0 or less counts as empty. FromTree uses the same rule, so both
    // judge a tree alike.
    const int leaves = node.pLeaves != nullptr && node.iLeafCount > 0 ? node.iLeafCount : 0;
    const int children = node.pChildren != nullptr && node.iChildCount > 0 ? node.iChildCount : 0;
    // Children are accepted at depth 31 and refused at depth 32, which gives 32 levels below the
    // root.
    if (leaves > budget.leaves || children > budget.nodes || (children > 0 && depth >= CDTUnitCond::kMaxDepth)) {
        return -1;
    }
    budget.leaves -= leaves;
    budget.nodes -= children;
    for (int i = 0; i < children; ++i) {
        if (CheckNode(node.pChildren[i], depth + 1, budget) != 0) {
            return -1;
        }
    }
    return 0;
}

} // namespace

void CDTUnitCond::Clear()
{
    m_iRelation = DTU_NODE_ALL;
    m_leaves.clear();
    m_children.clear();
}

// This is an upper bound for Write: a root with one short leaf gives 12 + 28 = 40 here, while
// Write fills 12 + 12 = 24. Take the used length from the pointer Write returns.
int64_t CDTUnitCond::Size() const
{
    int64_t size = kHeadSize + CDTUnitLeafCond::kSize * static_cast<int64_t>(m_leaves.size());
    for (const CDTUnitCond& child : m_children) {
        size += child.Size();
    }
    return size;
}

uint8_t* CDTUnitCond::Write(int32_t flag, uint8_t* p) const
{
    SysBufWriteI32(flag, m_iRelation, p);
    SysBufWriteI32(flag, static_cast<int32_t>(m_leaves.size()), p + 4);
    SysBufWriteI32(flag, static_cast<int32_t>(m_children.size()), p + 8);
    p += kHeadSize;
    for (const tagDiagnoseTraceLeafCond_t& leaf : m_leaves) {
        // The step is 12 or 28 bytes depending on the leaf, so records follow each other without
        // gaps.
        p += CDTUnitLeafCond::Write(flag, leaf, p);
    }
    for (const CDTUnitCond& child : m_children) {
        p = child.Write(flag, p);
    }
    return p;
}

int CDTUnitCond::Read(int32_t flag, const uint8_t* buf, uint64_t len, uint64_t& at, int depth, Budget& budget)
{
    Clear();
    // at > len is tested first because the unsigned subtraction would otherwise wrap to a huge
    // number.
    if (at > len || len - at < kHeadSize) {
        return -1;
    }
    const int32_t relation = SysBufReadI32(buf + at, flag);
    const int32_t leaves = SysBufReadI32(buf + at + 4, flag);
    const int32_t children = SysBufReadI32(buf + at + 8, flag);
    at += kHeadSize;
    // Every leaf and every node takes at least 12 bytes.
    const uint64_t room = (len - at) / kHeadSize;
    // With 36 bytes left, room is 3, so 2 leaves and 1 child pass but 2 and 2 do not. The sum is
    // taken in 64 bits so that two large counts cannot overflow it.
    if (leaves < 0 || children < 0 || static_cast<uint64_t>(leaves) + static_cast<uint64_t>(children) > room ||
        leaves > budget.leaves || children > budget.nodes || (children > 0 && depth >= kMaxDepth)) {
        return -1;
    }
    budget.leaves -= leaves;
    budget.nodes -= children;
    m_iRelation = relation;
    m_leaves.resize(static_cast<size_t>(leaves));
    for (tagDiagnoseTraceLeafCond_t& leaf : m_leaves) {
        if (CDTUnitLeafCond::Read(flag, buf, len, at, leaf) != 0) {
            Clear();
            return -1;
        }
    }
    m_children.resize(static_cast<size_t>(children));
    for (CDTUnitCond& child : m_children) {
        // A failure below clears each parent on the way up, but at and budget keep what was used,
        // so the caller must drop both.
        if (child.Read(flag, buf, len, at, depth + 1, budget) != 0) {
            Clear();
            return -1;
        }
    }
    return 0;
}

int CDTUnitCond::FromTree(const tagDiagnoseTraceCond_t& node, int depth, Budget& budget)
{
    Clear();
    const int leaves = node.pLeaves != nullptr && node.iLeafCount > 0 ? node.iLeafCount : 0;
    const int children = node.pChildren != nullptr && node.iChildCount > 0 ? node.iChildCount : 0;
    if (leaves > budget.leaves || children > budget.nodes || (children > 0 && depth >= kMaxDepth)) {
        return -1;
    }
    budget.leaves -= leaves;
    budget.nodes -= children;
    m_iRelation = node.iRelation;
    const tagDiagnoseTraceLeafCond_t* src = static_cast<const tagDiagnoseTraceLeafCond_t*>(node.pLeaves);
    // When pLeaves is null, leaves is 0 and the range is empty.
    m_leaves.assign(src, src + leaves);
    m_children.resize(static_cast<size_t>(children));
    for (int i = 0; i < children; ++i) {
        if (m_children[static_cast<size_t>(i)].FromTree(node.pChildren[i], depth + 1, budget) != 0) {
            Clear();
            return -1;
        }
    }
    return 0;
}

void CDTUnitCond::ToTree(tagDiagnoseTraceCond_t* out) const
{
    // Zeroing frees nothing, so arrays still held by out would leak. It also readies child nodes,
    // whose memory from SysMalloc is not yet set.
    std::memset(out, 0, sizeof(*out));
    out->iRelation = m_iRelation;
    if (!m_leaves.empty()) {
        const size_t bytes = m_leaves.size() * sizeof(tagDiagnoseTraceLeafCond_t);
        out->pLeaves = SysMalloc(bytes);
        if (out->pLeaves != nullptr) {
            std::memcpy(out->pLeaves, m_leaves.data(), bytes);
            // The count is set after the allocation has succeeded, so it does not claim entries
            // behind a null pointer.
            out->iLeafCount = static_cast<int32_t>(m_leaves.size());
        }
    }
    if (!m_children.empty()) {
        out->pChildren =
            static_cast<tagDiagnoseTraceCond_t*>(SysMalloc(m_children.size() * sizeof(tagDiagnoseTraceCond_t)));
        if (out->pChildren != nullptr) {
            out->iChildCount = static_cast<int32_t>(m_children.size());
            for (size_t i = 0; i < m_children.size(); ++i) {
                m_children[i].ToTree(&out->pChildren[i]);
            }
        }
    }
}

int CDTUnitCond::CheckTree(const tagDiagnoseTraceCond_t* tree)
{
    if (tree == nullptr) {
        return -1;
    }
    Budget budget;
    return CheckNode(*tree, 0, budget);
}

} // namespace Obd2Core
