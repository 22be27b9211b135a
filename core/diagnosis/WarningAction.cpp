/*
 * Builds, copies, compares and frees warning rules and the lists that hold them. List functions
 * work through the single-rule functions, which pass the condition tree on to its own copy,
 * compare and destroy functions. Copies share no rules array with their source, so each list is
 * destroyed separately. A copy does not release what its target held, so a target in use has to be
 * destroyed first.
 */
#include "core/diagnosis/WarningAction.h"

#include <cstring>

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

void InitWarningAction(tagWarningAction_t* action)
{
    std::memset(action, 0, sizeof(*action));
    action->iRemindKind = 1;
    action->stCond.iRelation = WARN_NODE_ALL;
}

void CopyWarningAction(const tagWarningAction_t* src, tagWarningAction_t* dst)
{
    // Copying a rule onto itself must stop here, because the clearing below would wipe the source
    // before it is read.
    if (src == dst) {
        return;
    }
    std::memset(dst, 0, sizeof(*dst));
    dst->iRemindKind = src->iRemindKind;
    SysWcsCpy(dst->szText, kWarningTextUnits, src->szText);
    CopyWarningCond(&src->stCond, &dst->stCond);
}

void DestroyWarningAction(tagWarningAction_t* action)
{
    DestroyWarningCond(&action->stCond);
}

tagWarningAction_t* CopyWarningActions(const tagWarningAction_t* src, int count)
{
    if (src == nullptr || count <= 0) {
        return nullptr;
    }
    auto* out = static_cast<tagWarningAction_t*>(SysMalloc(sizeof(tagWarningAction_t) * static_cast<size_t>(count)));
    if (out == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < count; ++i) {
        // The new array needs no initialisation beforehand, since this call zero-fills each
        // element before writing to it.
        CopyWarningAction(&src[i], &out[i]);
    }
    return out;
}

void DestroyWarningCondList(tagWarningCondList_t* list)
{
    if (list == nullptr) {
        return;
    }
    if (list->pActions != nullptr) {
        for (int i = 0; i < list->iCount; ++i) {
            DestroyWarningAction(&list->pActions[i]);
        }
        SysFree(list->pActions);
    }
    // With the pointer null and the count zero, destroying the same list again frees nothing.
    std::memset(list, 0, sizeof(*list));
}

void CopyWarningCondList(const tagWarningCondList_t* src, tagWarningCondList_t* dst)
{
    if (src == dst) {
        return;
    }
    std::memset(dst, 0, sizeof(*dst));
    dst->checkSecond = src->checkSecond;
    dst->warnSecondSpan = src->warnSecondSpan;
    dst->pActions = CopyWarningActions(src->pActions, src->iCount);
    // The count follows the array actually obtained: if three rules cannot be allocated, the copy
    // holds null and 0, not null and 3.
    dst->iCount = dst->pActions != nullptr ? src->iCount : 0;
}

namespace {
bool SameText(const char16_t* a, const char16_t* b)
{
    // Units after the terminator are ignored, and the bound ends the comparison for texts that
    // fill the array without one.
    for (int i = 0; i < kWarningTextUnits; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
        if (a[i] == 0) {
            return true;
        }
    }
    return true;
}
} // namespace

int IsSameWarningCondItem(const tagWarningAction_t* a, const tagWarningAction_t* b)
{
    if (a == b) {
        return 1;
    }
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    if (a->iRemindKind != b->iRemindKind || !SameText(a->szText, b->szText)) {
        return 0;
    }
    return IsSameWarningCond(&a->stCond, &b->stCond);
}

int IsSameWarningCondList(const tagWarningCondList_t* a, const tagWarningCondList_t* b)
{
    if (a == b) {
        return 1;
    }
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    if (a->checkSecond != b->checkSecond || a->warnSecondSpan != b->warnSecondSpan || a->iCount != b->iCount) {
        return 0;
    }
    // The counts are already known to be equal, so a count of zero or less means both lists are
    // empty, whatever their pointers hold.
    if (a->iCount <= 0 || a->pActions == b->pActions) {
        return 1;
    }
    if (a->pActions == nullptr || b->pActions == nullptr) {
        return 0;
    }
    // Rules are compared by position, so the same rules in another order make the lists unequal.
    for (int i = 0; i < a->iCount; ++i) {
        if (IsSameWarningCondItem(&a->pActions[i], &b->pActions[i]) == 0) {
            return 0;
        }
    }
    return 1;
}

} // namespace Obd2Core
