/*
 * Deep-copies rule content between the core's list and the interface's record, in either
 * direction. Each converter clears the target, checks counts against arrays, allocates the rules
 * and then the leaves of each rule. The rule array is hung into the zeroed target before any
 * leaves are made, so that one call to the matching free function undoes a half-built result. The
 * two sides use different allocators, so each result must go to its own free function.
 */
#include "online/accounts/OLWarnRuleConvert.h"

#include <cstring>
#include <new>

using namespace Obd2Core;

namespace {

void LeafToIF(const tagWarningCondLeaf_t& src, tagOLWarnLeafCond_t* dst)
{
    dst->unitId = static_cast<uint32_t>(src.iItemId);
    dst->rel = src.iRelation;
    // Copied as raw bytes, since which member of the union counts depends on the item and the
    // relation, and neither is interpreted here.
    static_assert(sizeof(dst->satisfyValue) == sizeof(src.bytes));
    std::memcpy(&dst->satisfyValue, src.bytes, sizeof(src.bytes));
    dst->attr = src.uiAttr;
}

void LeafFromIF(const tagOLWarnLeafCond_t& src, tagWarningCondLeaf_t* dst)
{
    dst->iItemId = static_cast<int32_t>(src.unitId);
    dst->iRelation = src.rel;
    std::memcpy(dst->bytes, &src.satisfyValue, sizeof(dst->bytes));
    dst->uiAttr = src.attr;
}

}  // namespace

void OLFreeWarnDashBoard(tagOLWarnDashBoard_t* board)
{
    if (board == nullptr) {
        return;
    }
    if (board->actions != nullptr) {
        // Works on a partly built board too: rules not yet reached are zeroed, and delete[] on a
        // null pointer does nothing.
        for (int i = 0; i < board->actionCount; ++i) {
            delete[] board->actions[i].cond.leafConds;
        }
        delete[] board->actions;
    }
    // Zeroing the record makes a second call on it do nothing.
    std::memset(board, 0, sizeof(*board));
}

int OLWarnDashBoardFromCore(const tagWarningCondList_t* src, tagOLWarnDashBoard_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return -4;
    }
    // Overwrites old pointers without freeing them, so a filled board has to go through
    // OLFreeWarnDashBoard before it is used again.
    std::memset(dst, 0, sizeof(*dst));
    if (src->iCount < 0 || (src->iCount > 0 && src->pActions == nullptr)) {
        return -4;
    }
    dst->checkSecond = src->checkSecond;
    dst->warnSecondSpan = src->warnSecondSpan;
    if (src->iCount == 0) {
        return 0;
    }
    auto* actions = new (std::nothrow) tagOLWarnAction_t[src->iCount];
    if (actions == nullptr) {
        return -1;
    }
    std::memset(actions, 0, sizeof(tagOLWarnAction_t) * src->iCount);
    // Attached before the leaves are allocated, otherwise the failure path below could not find
    // the array to free it.
    dst->actions = actions;
    dst->actionCount = src->iCount;
    for (int i = 0; i < src->iCount; ++i) {
        const tagWarningAction_t& a = src->pActions[i];
        tagOLWarnAction_t& o = actions[i];
        o.tixingKind = a.iRemindKind;
        // The core's text is at most 64 units; the rest of the 512 stays zero.
        std::memcpy(o.tixingContent, a.szText, sizeof(a.szText));
        o.cond.rel = a.stCond.iRelation;
        // A leaf count without an array is read as no leaves, and the rule itself is kept; the
        // opposite direction refuses such a condition with -4.
        const int leaves = a.stCond.pLeaves != nullptr ? a.stCond.iLeafCount : 0;
        if (leaves <= 0) {
            continue;
        }
        auto* out = new (std::nothrow) tagOLWarnLeafCond_t[leaves];
        if (out == nullptr) {
            OLFreeWarnDashBoard(dst);
            return -1;
        }
        std::memset(out, 0, sizeof(tagOLWarnLeafCond_t) * leaves);
        const auto* in = static_cast<const tagWarningCondLeaf_t*>(a.stCond.pLeaves);
        for (int k = 0; k < leaves; ++k) {
            LeafToIF(in[k], &out[k]);
        }
        o.cond.leafConds = out;
        o.cond.leafCount = leaves;
    }
    return 0;
}

int OLWarnDashBoardToCore(const tagOLWarnDashBoard_t* src, tagWarningCondList_t* dst)
{
    if (src == nullptr || dst == nullptr) {
        return -4;
    }
    std::memset(dst, 0, sizeof(*dst));
    if (src->actionCount < 0 || (src->actionCount > 0 && src->actions == nullptr)) {
        return -4;
    }
    // All conditions are checked before the first allocation, so a refusal has nothing to clean
    // up.
    for (int i = 0; i < src->actionCount; ++i) {
        const tagOLWarnCond_t& c = src->actions[i].cond;
        if (c.leafCount < 0 || (c.leafCount > 0 && c.leafConds == nullptr)) {
            return -4;
        }
    }
    dst->checkSecond = src->checkSecond;
    dst->warnSecondSpan = src->warnSecondSpan;
    if (src->actionCount == 0) {
        return 0;
    }
    // Comes from SysMalloc because DestroyWarningCondList releases this side; new[] would not
    // match it.
    auto* actions = static_cast<tagWarningAction_t*>(SysMalloc(sizeof(tagWarningAction_t) * src->actionCount));
    if (actions == nullptr) {
        return -1;
    }
    std::memset(actions, 0, sizeof(tagWarningAction_t) * src->actionCount);
    dst->pActions = actions;
    dst->iCount = src->actionCount;
    for (int i = 0; i < src->actionCount; ++i) {
        const tagOLWarnAction_t& a = src->actions[i];
        tagWarningAction_t& o = actions[i];
        o.iRemindKind = a.tixingKind;
        // At most 63 units of the 512 and a terminator; the source is read
        // only within its array.
        int n = 0;
        // Stops one unit short of the field: with 64 units, a 70-unit text keeps its first 63, and
        // the zeroed last unit ends it.
        while (n < kWarningTextUnits - 1 && a.tixingContent[n] != 0) {
            o.szText[n] = a.tixingContent[n];
            ++n;
        }
        o.stCond.iRelation = a.cond.rel;
        if (a.cond.leafCount == 0) {
            continue;
        }
        auto* leaves = static_cast<tagWarningCondLeaf_t*>(SysMalloc(sizeof(tagWarningCondLeaf_t) * a.cond.leafCount));
        if (leaves == nullptr) {
            // Releases the rule array and the leaves finished so far; the rules not reached hold
            // null.
            DestroyWarningCondList(dst);
            return -1;
        }
        std::memset(leaves, 0, sizeof(tagWarningCondLeaf_t) * a.cond.leafCount);
        for (int k = 0; k < a.cond.leafCount; ++k) {
            LeafFromIF(a.cond.leafConds[k], &leaves[k]);
        }
        o.stCond.pLeaves = leaves;
        // The count is set together with the array, so a rule never shows leaves that it does not
        // have.
        o.stCond.iLeafCount = a.cond.leafCount;
    }
    return 0;
}
