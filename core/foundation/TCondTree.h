#pragma once
// Copy, compare and destroy for condition-tree nodes (diagnosis trace units and
// warning rules). Both node records share one layout: iRelation, iLeafCount,
// iChildCount, pLeaves (iLeafCount * LeafSize bytes), pChildren (iChildCount nodes);
// arrays come from SysMalloc and go back through SysFree.

#include <cstddef>
#include <cstring>

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

// ZeroOnDestroy: true when Destroy returns the whole node to zero (relation and
// counts too); false when only the arrays are released.
template <typename Node, int LeafSize, bool ZeroOnDestroy>
class TCondTree {
public:
    static void Destroy(Node* node)
    {
        if (node != nullptr) {
            DestroyNode(node, 0);
        }
    }

    static void Copy(const Node* src, Node* dst)
    {
        if (src == nullptr || dst == nullptr || src == dst) {
            return;
        }
        CopyNode(src, dst, 0);
    }

    static int IsSame(const Node* a, const Node* b)
    {
        if (a == b) {
            return 1;
        }
        if (a == nullptr || b == nullptr) {
            return 0;
        }
        return SameNode(a, b, 0);
    }

private:
    // Bounds the recursion: a tree deeper than this is treated as damaged.
    static constexpr int kMaxDepth = 256;

    static void DestroyNode(Node* node, int depth)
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
        if constexpr (ZeroOnDestroy) {
            std::memset(node, 0, sizeof(*node));
        }
    }

    static void CopyNode(const Node* src, Node* dst, int depth)
    {
        dst->iRelation = src->iRelation;
        dst->iLeafCount = 0;
        dst->pLeaves = nullptr;
        dst->iChildCount = 0;
        dst->pChildren = nullptr;
        if (src->iLeafCount > 0 && src->pLeaves != nullptr) {
            const size_t bytes = static_cast<size_t>(src->iLeafCount) * LeafSize;
            dst->pLeaves = SysMalloc(bytes);
            if (dst->pLeaves != nullptr) {
                std::memcpy(dst->pLeaves, src->pLeaves, bytes);
                dst->iLeafCount = src->iLeafCount;
            }
        }
        if (src->iChildCount > 0 && src->pChildren != nullptr && depth < kMaxDepth) {
            const size_t bytes = static_cast<size_t>(src->iChildCount) * sizeof(Node);
            dst->pChildren = static_cast<Node*>(SysMalloc(bytes)); // zero-filled
            if (dst->pChildren != nullptr) {
                dst->iChildCount = src->iChildCount;
                for (int i = 0; i < src->iChildCount; ++i) {
                    CopyNode(&src->pChildren[i], &dst->pChildren[i], depth + 1);
                }
            }
        }
    }

    static int SameNode(const Node* a, const Node* b, int depth)
    {
        if (a->iRelation != b->iRelation || a->iLeafCount != b->iLeafCount ||
            a->iChildCount != b->iChildCount) {
            return 0;
        }
        if (a->iLeafCount > 0 && a->pLeaves != b->pLeaves) {
            if (a->pLeaves == nullptr || b->pLeaves == nullptr ||
                std::memcmp(a->pLeaves, b->pLeaves, static_cast<size_t>(a->iLeafCount) * LeafSize) != 0) {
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
};

} // namespace Obd2Core
