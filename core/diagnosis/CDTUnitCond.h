#pragma once
// The stored form of a trace unit's condition tree, one node after another,
// depth first:
//    0 i32 relation    4 i32 leaf count L    8 i32 child count C
//   12 the L leaves (CDTUnitLeafCond), then the C child nodes
// Size: 12 + 28 L plus the sizes of the children (every leaf counts 28 bytes,
// also those written in 12).
//
// Trees reach the reader from other users through the cloud, so a stored
// tree is bounded: at most kMaxDepth levels below the root, kMaxNodes nodes
// and kMaxLeaves leaves, and every count is checked against the bytes left
// before anything is allocated. The unit refuses trees beyond these limits
// from its editors too, so it never writes a tree it could not read back.

#include <cstdint>
#include <vector>

#include "core/diagnosis/DiagnoseTraceLeafCond.h"
#include "core/foundation/DiagnoseTraceCond.h"

namespace Obd2Core {

class CDTUnitCond {
public:
    static constexpr int kHeadSize = 12;
    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxNodes = 1024;
    static constexpr int kMaxLeaves = 4096;

    // What a tree may still take while it is read or checked.
    struct Budget {
        int nodes = kMaxNodes;
        int leaves = kMaxLeaves;
    };

    void Clear();
    int64_t Size() const;
    // Writes the node and its children at p; returns the end of what was written.
    uint8_t* Write(int32_t flag, uint8_t* p) const;
    // Reads the node at buf[at] (buffer of len bytes) and moves at behind it.
    // -1 for a negative count, a count reaching past len, or a tree beyond the
    // limits (the node is then cleared).
    int Read(int32_t flag, const uint8_t* buf, uint64_t len, uint64_t& at, int depth, Budget& budget);
    // From an in-memory tree; -1 beyond the limits.
    int FromTree(const tagDiagnoseTraceCond_t& node, int depth, Budget& budget);
    // Builds the in-memory tree into an empty node (arrays from SysMalloc).
    void ToTree(tagDiagnoseTraceCond_t* out) const;
    // 0 when an in-memory tree stays within the limits, else -1.
    static int CheckTree(const tagDiagnoseTraceCond_t* tree);

    int32_t m_iRelation = DTU_NODE_ALL;
    std::vector<tagDiagnoseTraceLeafCond_t> m_leaves;
    std::vector<CDTUnitCond> m_children;
};

} // namespace Obd2Core
