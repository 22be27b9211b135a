#include "core/foundation/WarningCond.h"

#include <cstring>

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

namespace {

// Bounds the recursion: a tree deeper than this is treated as damaged.
constexpr int kMaxDepth = 256;

void DestroyNode(tagWarningCond_t* node, int depth)
{
    SysFree(node->pLeaves);
    node->pLeaves = nullptr;
    if (node->pChildren != nullptr) {
        for (int i = 0; i < node->iChildCount && depth < kMaxDepth; ++i) {
            DestroyNode(&node->pChildren[i], depth + 1);
        }
        SysFree(node->pChildren);
        node->pChildren = nullptr;
    }
    // Relation and counts stay as they were; only the arrays are gone.
}

void CopyNode(const tagWarningCond_t* src, tagWarningCond_t* dst, int depth)
{
    dst->iRelation = src->iRelation;
    dst->iLeafCount = 0;
    dst->pLeaves = nullptr;
    dst->iChildCount = 0;
    dst->pChildren = nullptr;
    if (src->iLeafCount > 0 && src->pLeaves != nullptr) {
        const size_t bytes = static_cast<size_t>(src->iLeafCount) * kWarningCondLeafSize;
        dst->pLeaves = SysMalloc(bytes);
        if (dst->pLeaves != nullptr) {
            std::memcpy(dst->pLeaves, src->pLeaves, bytes);
            dst->iLeafCount = src->iLeafCount;
        }
    }
    if (src->iChildCount > 0 && src->pChildren != nullptr && depth < kMaxDepth) {
        const size_t bytes = static_cast<size_t>(src->iChildCount) * sizeof(tagWarningCond_t);
        dst->pChildren = static_cast<tagWarningCond_t*>(SysMalloc(bytes)); // zero-filled
        if (dst->pChildren != nullptr) {
            dst->iChildCount = src->iChildCount;
            for (int i = 0; i < src->iChildCount; ++i) {
                CopyNode(&src->pChildren[i], &dst->pChildren[i], depth + 1);
            }
        }
    }
}

int SameNode(const tagWarningCond_t* a, const tagWarningCond_t* b, int depth)
{
    if (a->iRelation != b->iRelation || a->iLeafCount != b->iLeafCount || a->iChildCount != b->iChildCount) {
        return 0;
    }
    if (a->iLeafCount > 0 && a->pLeaves != b->pLeaves) {
        if (a->pLeaves == nullptr || b->pLeaves == nullptr ||
            std::memcmp(a->pLeaves, b->pLeaves, static_cast<size_t>(a->iLeafCount) * kWarningCondLeafSize) != 0) {
            return 0;
        }
    }
    if (a->iChildCount > 0 && a->pChildren != b->pChildren) {
        if (a->pChildren == nullptr || b->pChildren == nullptr || depth >= kMaxDepth) {
            return 0;
        }
        for (int i = 0; i < a->iChildCount; ++i) {
            if (SameNode(&a->pChildren[i], &b->pChildren[i], depth + 1) == 0) {
                return 0;
            }
        }
    }
    return 1;
}

} // namespace

void DestroyWarningCond(tagWarningCond_t* node)
{
    if (node != nullptr) {
        DestroyNode(node, 0);
    }
}

void CopyWarningCond(const tagWarningCond_t* src, tagWarningCond_t* dst)
{
    if (src == nullptr || dst == nullptr || src == dst) {
        return;
    }
    CopyNode(src, dst, 0);
}

int IsSameWarningCond(const tagWarningCond_t* a, const tagWarningCond_t* b)
{
    if (a == b) {
        return 1;
    }
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    return SameNode(a, b, 0);
}

} // namespace Obd2Core
