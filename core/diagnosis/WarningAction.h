#pragma once
// The rule records of warning units: a leaf test of a condition tree, one
// rule (reminder kind, reminder text, condition tree) and the rule list of a
// unit (two timing values and the rules). They are plain records: zero-fill
// before use; a leaf is compared byte for byte, so its unused value bytes
// stay zero.
#include <cstdint>

#include "core/foundation/WarningCond.h"

namespace Obd2Core {

// Leaf relations.
enum : int32_t {
    WARN_REL_GREATER = 1,
    WARN_REL_LESS = 2,
    WARN_REL_GREATER_EQUAL = 3,
    WARN_REL_LESS_EQUAL = 4,
    WARN_REL_EQUAL = 5,
    WARN_REL_IN_RECT = 17,
    WARN_REL_OUT_RECT = 18,
    WARN_REL_IN_CIRCLE = 19,
    WARN_REL_OUT_CIRCLE = 20,
};

// Node relations: all leaves and children hold, or at least one does.
enum : int32_t {
    WARN_NODE_ALL = 1,
    WARN_NODE_ANY = 2,
};

// One leaf of a condition node (32 bytes, the node's leaf size).
struct tagWarningCondLeaf_t {
    int32_t iItemId;
    int32_t iRelation;
    union {
        int32_t iValue;     // value kinds 0-2
        double dValue;      // value kind 3
        int32_t rect[4];    // relations 17, 18: left, top, right, bottom
        struct {
            int32_t x;
            int32_t y;
            int32_t radius; // metres
        } circle;           // relations 19, 20
        uint8_t bytes[16];
    };
    uint32_t uiAttr;        // bit 0: the user may set the value; not read by the core
    uint32_t uiReserved;
};
static_assert(sizeof(tagWarningCondLeaf_t) == kWarningCondLeafSize);

constexpr int kWarningTextUnits = 64;

// One rule.
struct tagWarningAction_t {
    int32_t iRemindKind;                 // handed to the listener unchanged
    char16_t szText[kWarningTextUnits];  // zero-terminated, at most 63 characters
    tagWarningCond_t stCond;             // root node, owned by the rule
};
static_assert(sizeof(tagWarningAction_t) == 168);

// The rule list of a unit; owns its rules array.
struct tagWarningCondList_t {
    int32_t checkSecond;       // least whole seconds between two evaluations
    int32_t warnSecondSpan;    // least whole seconds before a rule fires again
    int32_t iCount;
    tagWarningAction_t* pActions;
};
static_assert(sizeof(tagWarningCondList_t) == 24);

// A fresh rule: reminder kind 1, empty text, a relation-1 root without leaves
// or children.
void InitWarningAction(tagWarningAction_t* action);
// Deep copy into dst, whose earlier tree is overwritten, not freed.
void CopyWarningAction(const tagWarningAction_t* src, tagWarningAction_t* dst);
// Frees the rule's tree.
void DestroyWarningAction(tagWarningAction_t* action);
// A new array of deep copies of count rules (null for none or out of memory).
tagWarningAction_t* CopyWarningActions(const tagWarningAction_t* src, int count);

// Frees every rule's tree and the rules array; the record becomes zero.
void DestroyWarningCondList(tagWarningCondList_t* list);
// Deep copy into dst, whose earlier content is overwritten, not freed.
void CopyWarningCondList(const tagWarningCondList_t* src, tagWarningCondList_t* dst);
// 1 when the reminder kinds, the texts (as zero-terminated strings) and the
// trees are equal; else 0.
int IsSameWarningCondItem(const tagWarningAction_t* a, const tagWarningAction_t* b);
// 1 when both timing values, the counts and the rules pairwise are equal.
int IsSameWarningCondList(const tagWarningCondList_t* a, const tagWarningCondList_t* b);

} // namespace Obd2Core
