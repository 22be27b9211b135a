#pragma once
// Condition-tree node of warning rules: a relation that combines the node's leaf
// conditions and child nodes. A node owns both arrays (allocated with
// SysMalloc, freed with SysFree); a tree is destroyed from its root.

#include <cstdint>

namespace Obd2Core {

// Bytes of one leaf condition; the layout belongs to the diagnosis and warning
// engine, the tree operations treat leaves as bytes.
constexpr int kWarningCondLeafSize = 32;

struct tagWarningCond_t {
    int32_t iRelation;
    int32_t iLeafCount;
    int32_t iChildCount;
    void* pLeaves;               // iLeafCount * 32 bytes
    tagWarningCond_t* pChildren;    // iChildCount nodes
};
static_assert(sizeof(tagWarningCond_t) == 32);

// Frees the leaves and every child (depth first) and sets both pointers null.
void DestroyWarningCond(tagWarningCond_t* node);
// Deep copy into dst. dst's earlier arrays are overwritten, not freed: callers
// destroy it first. A count without its array, a negative count or a failed
// allocation gives an empty array and count 0 in dst.
void CopyWarningCond(const tagWarningCond_t* src, tagWarningCond_t* dst);
// 1 when relation, counts, leaf bytes and children (pairwise, in order) match.
int IsSameWarningCond(const tagWarningCond_t* a, const tagWarningCond_t* b);

} // namespace Obd2Core
