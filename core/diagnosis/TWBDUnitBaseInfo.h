#pragma once
// The base-info block of a warning unit's file (Order 0, host byte order) and
// sync buffer (Order 1, little-endian):
//   u32 checkSecond, u32 warnSecondSpan, u32 rule count n, then n rules.
//   Rule: u32 reminder kind, u16 text length m (at most 63), m UTF-16 units,
//         the root node.
//   Node: u32 relation, u32 leaf count a, u32 child count c, a leaves, then
//         c nodes, each complete before the next (depth first).
//   Leaf: u32 item id, u32 relation, 16 value bytes, u32 attr (28 bytes); the
//         value bytes follow the item's value kind. A leaf on a point item
//         whose relation is not a rectangle or circle test has no value: it is
//         stored as u32 item id, u32 relation, u32 attr (12 bytes).
// The size counts 28 bytes for every leaf, so a block with short leaves ends
// in zero bytes.
// Sync buffers come from other users through the cloud: every count is
// checked against the bytes that are left, texts longer than the 64-unit
// field and trees deeper than the core keeps are refused, and a block that
// does not hold together gives -1 and nothing of it reaches the unit.
#include <cstdint>
#include <cstring>

#include "core/diagnosis/CWUnitInfo.h"
#include "core/diagnosis/WarningItemOps.h"
#include "core/foundation/CommonTools.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

// Node levels below a rule's root that a stored tree may have; the tree
// operations of the core keep no deeper nodes either.
constexpr int kMaxWarningTreeDepth = 256;

template <uint32_t Order>
class TWBDUnitBaseInfo {
public:
    static constexpr int kHeadSize = 12;
    static constexpr int kRuleFixedSize = 6;
    static constexpr int kNodeFixedSize = 12;
    static constexpr int kLeafSize = 28;
    static constexpr int kShortLeafSize = 12;
    static constexpr int kMaxTextUnits = kWarningTextUnits - 1;

    TWBDUnitBaseInfo() { std::memset(&m_list, 0, sizeof(m_list)); }
    ~TWBDUnitBaseInfo() { DestroyWarningCondList(&m_list); }
    TWBDUnitBaseInfo(const TWBDUnitBaseInfo&) = delete;
    TWBDUnitBaseInfo& operator=(const TWBDUnitBaseInfo&) = delete;

    void Clear() { DestroyWarningCondList(&m_list); }

    int Size()
    {
        int64_t total = kHeadSize;
        for (int i = 0; i < m_list.iCount; ++i) {
            const tagWarningAction_t& a = m_list.pActions[i];
            total += kRuleFixedSize + 2 * TextLen(a.szText) + NodeSize(a.stCond, 0);
            if (total > INT32_MAX) {
                return -1;
            }
        }
        return static_cast<int>(total);
    }

    // Into Size() zeroed bytes; answers Size().
    int Write(const char*, uint8_t* buf)
    {
        const int32_t f = GetByteOrderFlag(Order);
        SysBufWriteI32(f, m_list.checkSecond, buf);
        SysBufWriteI32(f, m_list.warnSecondSpan, buf + 4);
        SysBufWriteU32(f, static_cast<uint32_t>(m_list.iCount), buf + 8);
        uint8_t* p = buf + kHeadSize;
        for (int i = 0; i < m_list.iCount; ++i) {
            const tagWarningAction_t& a = m_list.pActions[i];
            const int m = TextLen(a.szText);
            SysBufWriteI32(f, a.iRemindKind, p);
            SysBufWriteU16(f, static_cast<uint16_t>(m), p + 4);
            SysBufWriteU16Array(f, a.szText, m, p + 6);
            p += kRuleFixedSize + 2 * m;
            p = WriteNode(f, a.stCond, p, 0);
        }
        return Size();
    }

    // Clears first; the bytes consumed, or -1 for a block that does not hold.
    int Read(const char*, const uint8_t* buf, int len)
    {
        Clear();
        if (buf == nullptr || len < kHeadSize) {
            return -1;
        }
        const int32_t f = GetByteOrderFlag(Order);
        Reader r{buf, len, 0};
        tagWarningCondList_t list;
        std::memset(&list, 0, sizeof(list));
        list.checkSecond = SysBufReadI32(buf, f);
        list.warnSecondSpan = SysBufReadI32(buf + 4, f);
        const uint32_t n = SysBufReadU32(buf + 8, f);
        r.at = kHeadSize;
        // Every rule takes at least its fixed part and a node head.
        if (n > static_cast<uint32_t>((len - kHeadSize) / (kRuleFixedSize + kNodeFixedSize))) {
            return -1;
        }
        if (n > 0) {
            list.pActions = static_cast<tagWarningAction_t*>(SysMalloc(sizeof(tagWarningAction_t) * n));
            if (list.pActions == nullptr) {
                return -1;
            }
        }
        for (uint32_t i = 0; i < n; ++i) {
            tagWarningAction_t& a = list.pActions[i];
            InitWarningAction(&a);
            list.iCount = static_cast<int32_t>(i + 1);  // the rule's tree is freed with the list
            if (!r.Has(kRuleFixedSize)) {
                return Fail(&list);
            }
            a.iRemindKind = SysBufReadI32(buf + r.at, f);
            const uint32_t m = SysBufReadU16(buf + r.at + 4, f);
            r.at += kRuleFixedSize;
            if (m > static_cast<uint32_t>(kMaxTextUnits) || !r.Has(2 * static_cast<int64_t>(m))) {
                return Fail(&list);
            }
            SysBufReadU16Array(buf + r.at, a.szText, static_cast<int32_t>(m), f);
            r.at += 2 * static_cast<int64_t>(m);
            if (ReadNode(f, r, &a.stCond, 0) != 0) {
                return Fail(&list);
            }
        }
        m_list = list;
        return static_cast<int>(r.at);
    }

    int ToItem(const char*, CWUnitInfo& info)
    {
        info.TakeList(&m_list);
        return 0;
    }

    int FromItem(const char*, const CWUnitInfo& info)
    {
        Clear();
        CopyWarningCondList(&info.GetList(), &m_list);
        return m_list.iCount == info.GetList().iCount ? 0 : -1;
    }

private:
    struct Reader {
        const uint8_t* buf;
        int64_t len;
        int64_t at;
        bool Has(int64_t n) const { return n >= 0 && at + n <= len; }
        int64_t Left() const { return len - at; }
    };

    static int Fail(tagWarningCondList_t* list)
    {
        DestroyWarningCondList(list);
        return -1;
    }

    static int TextLen(const char16_t* text)
    {
        int n = 0;
        while (n < kMaxTextUnits && text[n] != 0) {
            ++n;
        }
        return n;
    }

    static const tagWarningCondLeaf_t* Leaves(const tagWarningCond_t& node)
    {
        return static_cast<const tagWarningCondLeaf_t*>(node.pLeaves);
    }

    static int LeafCount(const tagWarningCond_t& node)
    {
        return node.pLeaves != nullptr && node.iLeafCount > 0 ? node.iLeafCount : 0;
    }

    static int ChildCount(const tagWarningCond_t& node, int depth)
    {
        return node.pChildren != nullptr && node.iChildCount > 0 && depth < kMaxWarningTreeDepth ? node.iChildCount
                                                                                                  : 0;
    }

    static int64_t NodeSize(const tagWarningCond_t& node, int depth)
    {
        int64_t size = kNodeFixedSize + static_cast<int64_t>(kLeafSize) * LeafCount(node);
        for (int i = 0; i < ChildCount(node, depth); ++i) {
            size += NodeSize(node.pChildren[i], depth + 1);
        }
        return size;
    }

    static bool IsShortLeaf(int kind, int relation)
    {
        return kind == MONITOR_VALUE_POINT && (relation < WARN_REL_IN_RECT || relation > WARN_REL_OUT_CIRCLE);
    }

    static uint8_t* WriteNode(int32_t f, const tagWarningCond_t& node, uint8_t* p, int depth)
    {
        const int leaves = LeafCount(node);
        const int children = ChildCount(node, depth);
        SysBufWriteI32(f, node.iRelation, p);
        SysBufWriteU32(f, static_cast<uint32_t>(leaves), p + 4);
        SysBufWriteU32(f, static_cast<uint32_t>(children), p + 8);
        p += kNodeFixedSize;
        for (int i = 0; i < leaves; ++i) {
            p = WriteLeaf(f, Leaves(node)[i], p);
        }
        for (int i = 0; i < children; ++i) {
            p = WriteNode(f, node.pChildren[i], p, depth + 1);
        }
        return p;
    }

    static uint8_t* WriteLeaf(int32_t f, const tagWarningCondLeaf_t& leaf, uint8_t* p)
    {
        const int kind = WarningItemGetValueKind(leaf.iItemId);
        SysBufWriteI32(f, leaf.iItemId, p);
        SysBufWriteI32(f, leaf.iRelation, p + 4);
        if (IsShortLeaf(kind, leaf.iRelation)) {
            SysBufWriteU32(f, leaf.uiAttr, p + 8);
            return p + kShortLeafSize;
        }
        uint8_t* v = p + 8;
        if (kind >= MONITOR_VALUE_INT && kind <= MONITOR_VALUE_TIME) {
            SysBufWriteI32(f, leaf.iValue, v);
        } else if (kind == MONITOR_VALUE_REAL) {
            SysBufWriteDouble(f, leaf.dValue, v);
        } else if (kind == MONITOR_VALUE_POINT && leaf.iRelation <= WARN_REL_OUT_RECT) {
            for (int i = 0; i < 4; ++i) {
                SysBufWriteI32(f, leaf.rect[i], v + 4 * i);
            }
        } else if (kind == MONITOR_VALUE_POINT) {
            SysBufWriteI32(f, leaf.circle.x, v);
            SysBufWriteI32(f, leaf.circle.y, v + 4);
            SysBufWriteI32(f, leaf.circle.radius, v + 8);
        }
        SysBufWriteU32(f, leaf.uiAttr, p + 24);
        return p + kLeafSize;
    }

    // Fills node (zeroed by the caller); on failure node keeps what it got so
    // far, which the caller frees with the rule.
    static int ReadNode(int32_t f, Reader& r, tagWarningCond_t* node, int depth)
    {
        if (depth > kMaxWarningTreeDepth || !r.Has(kNodeFixedSize)) {
            return -1;
        }
        node->iRelation = SysBufReadI32(r.buf + r.at, f);
        const uint32_t a = SysBufReadU32(r.buf + r.at + 4, f);
        const uint32_t c = SysBufReadU32(r.buf + r.at + 8, f);
        r.at += kNodeFixedSize;
        // Each leaf takes at least 12 bytes, each child a node head.
        const int64_t left = r.Left();
        if (static_cast<int64_t>(a) * kShortLeafSize + static_cast<int64_t>(c) * kNodeFixedSize > left) {
            return -1;
        }
        if (c > 0 && depth == kMaxWarningTreeDepth) {
            return -1;
        }
        if (a > 0) {
            auto* leaves = static_cast<tagWarningCondLeaf_t*>(SysMalloc(sizeof(tagWarningCondLeaf_t) * a));
            if (leaves == nullptr) {
                return -1;
            }
            node->pLeaves = leaves;
            node->iLeafCount = static_cast<int32_t>(a);
            for (uint32_t i = 0; i < a; ++i) {
                if (ReadLeaf(f, r, &leaves[i]) != 0) {
                    return -1;
                }
            }
        }
        if (c > 0) {
            auto* children = static_cast<tagWarningCond_t*>(SysMalloc(sizeof(tagWarningCond_t) * c));
            if (children == nullptr) {
                return -1;
            }
            node->pChildren = children;
            node->iChildCount = static_cast<int32_t>(c);
            for (uint32_t i = 0; i < c; ++i) {
                if (ReadNode(f, r, &children[i], depth + 1) != 0) {
                    return -1;
                }
            }
        }
        return 0;
    }

    static int ReadLeaf(int32_t f, Reader& r, tagWarningCondLeaf_t* leaf)
    {
        std::memset(leaf, 0, sizeof(*leaf));
        if (!r.Has(8)) {
            return -1;
        }
        const uint8_t* p = r.buf + r.at;
        leaf->iItemId = SysBufReadI32(p, f);
        leaf->iRelation = SysBufReadI32(p + 4, f);
        const int kind = WarningItemGetValueKind(leaf->iItemId);
        if (IsShortLeaf(kind, leaf->iRelation)) {
            if (!r.Has(kShortLeafSize)) {
                return -1;
            }
            leaf->uiAttr = SysBufReadU32(p + 8, f);
            r.at += kShortLeafSize;
            return 0;
        }
        if (!r.Has(kLeafSize)) {
            return -1;
        }
        const uint8_t* v = p + 8;
        if (kind >= MONITOR_VALUE_INT && kind <= MONITOR_VALUE_TIME) {
            leaf->iValue = SysBufReadI32(v, f);
        } else if (kind == MONITOR_VALUE_REAL) {
            leaf->dValue = SysBufReadDouble(v, f);
        } else if (kind == MONITOR_VALUE_POINT && leaf->iRelation <= WARN_REL_OUT_RECT) {
            for (int i = 0; i < 4; ++i) {
                leaf->rect[i] = SysBufReadI32(v + 4 * i, f);
            }
        } else if (kind == MONITOR_VALUE_POINT) {
            leaf->circle.x = SysBufReadI32(v, f);
            leaf->circle.y = SysBufReadI32(v + 4, f);
            leaf->circle.radius = SysBufReadI32(v + 8, f);
        }
        leaf->uiAttr = SysBufReadU32(p + 24, f);
        r.at += kLeafSize;
        return 0;
    }

    tagWarningCondList_t m_list;
};

} // namespace Obd2Core
