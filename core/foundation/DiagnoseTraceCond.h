#pragma once
// Condition-tree node of diagnosis trace units: a relation that combines the node's leaf
// conditions and child nodes. A node owns both arrays (allocated with
// SysMalloc, freed with SysFree); a tree is destroyed from its root.

#include <cstdint>

namespace Obd2Core {

// Bytes of one leaf condition; the layout belongs to the diagnosis and warning
// engine, the tree operations treat leaves as bytes.
constexpr int kDiagnoseTraceCondLeafSize = 32;

struct tagDiagnoseTraceCond_t {
    int32_t iRelation;
    int32_t iLeafCount;
    int32_t iChildCount;
    void* pLeaves;               // iLeafCount * 32 bytes
    tagDiagnoseTraceCond_t* pChildren;    // iChildCount nodes
};
static_assert(sizeof(tagDiagnoseTraceCond_t) == 32);

// Frees the leaves and every child (depth first) and sets both pointers null.
void DestroyDiagnoseTraceCond(tagDiagnoseTraceCond_t* node);
// Deep copy into dst. dst's earlier arrays are overwritten, not freed: callers
// destroy it first. A count without its array, a negative count or a failed
// allocation gives an empty array and count 0 in dst.
void CopyDiagnoseTraceCond(const tagDiagnoseTraceCond_t* src, tagDiagnoseTraceCond_t* dst);
// 1 when relation, counts, leaf bytes and children (pairwise, in order) match.
int IsSameDiagnoseTraceCond(const tagDiagnoseTraceCond_t* a, const tagDiagnoseTraceCond_t* b);

} // namespace Obd2Core
