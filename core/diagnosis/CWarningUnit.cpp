/*
 * Reads and edits a warning unit's rule list under the unit's data mutex. Reads hand out deep
 * copies, so a caller's rules stay valid while the unit is edited. An edit that changes the list
 * calls InfoUpdated(1) with the lock still held, and OnUnitChanged runs after the inner block has
 * released it.
 */
#include "core/diagnosis/CWarningUnit.h"

#include <cstring>

#include "systemlib/system/CSysAutoLock.h"

namespace Obd2Core {

CWarningUnit::CWarningUnit(const char* kindFolder, CConfigCtrl* config) : TUnit(kindFolder, config) {}

CWarningUnit::~CWarningUnit() = default;

int CWarningUnit::GetVersion(uint32_t* version)
{
    CSysAutoLock lock(GetDataMutex());
    return TUnit::GetVersion(version);
}

// The evaluation reads the rules on the vehicle threads while the online
// layer edits them: every read takes the unit lock as well.

int CWarningUnit::GetActions(tagWarningCondList_t* out)
{
    if (IsInited() == 0 || out == nullptr) {
        return -1;
    }
    CSysAutoLock lock(GetDataMutex());
    // The copy treats its target as raw storage, as the uninitialised struct in SetActions shows,
    // so free a list already held in out before calling.
    CopyWarningCondList(&Data().GetList(), out);
    return 0;
}

int CWarningUnit::SetActions(const tagWarningCondList_t* list)
{
    if (IsInited() == 0 || list == nullptr) {
        return -1;
    }
    {
        CSysAutoLock lock(GetDataMutex());
        if (IsSameWarningCondList(list, &Data().GetList()) != 0) {
            // An equal list ends here with 9: no InfoUpdated, no OnUnitChanged, and the stored
            // rules stay as they are.
            return 9;
        }
        tagWarningCondList_t copy;
        CopyWarningCondList(list, &copy);
        Data().TakeList(&copy);
        InfoUpdated(1);
    }
    OnUnitChanged();
    return 0;
}

int CWarningUnit::GetActionCnt(int* count)
{
    if (IsInited() == 0 || count == nullptr) {
        return -1;
    }
    CSysAutoLock lock(GetDataMutex());
    *count = Data().GetList().iCount;
    return 0;
}

int CWarningUnit::GetAction(int idx, tagWarningAction_t* out)
{
    if (IsInited() == 0 || out == nullptr) {
        return -1;
    }
    CSysAutoLock lock(GetDataMutex());
    const tagWarningCondList_t& list = Data().GetList();
    if (idx < 0 || idx >= list.iCount) {
        return -4;
    }
    CopyWarningAction(&list.pActions[idx], out);
    return 0;
}

int CWarningUnit::RemoveAction(int idx)
{
    if (IsInited() == 0) {
        return -1;
    }
    {
        CSysAutoLock lock(GetDataMutex());
        tagWarningCondList_t& list = Data().List();
        if (idx >= 0 && idx < list.iCount) {
            DestroyWarningAction(&list.pActions[idx]);
            // The removed rule's tree must be freed before this shift overwrites its slot. With
            // four rules and idx 1, slots 2 and 3 move to 1 and 2, and slot 3 is left as a
            // duplicate.
            for (int i = idx; i + 1 < list.iCount; ++i) {
                list.pActions[i] = list.pActions[i + 1];
            }
            // The last slot's tree now belongs to the rule before it: the count
            // drops and the slot is cleared, so no tree is owned twice.
            --list.iCount;
            std::memset(&list.pActions[list.iCount], 0, sizeof(tagWarningAction_t));
            if (list.iCount == 0) {
                SysFree(list.pActions);
                list.pActions = nullptr;
            }
            InfoUpdated(1);
        }
    }
    OnUnitChanged();
    return 0;
}

int CWarningUnit::InsertAction(int idx, const tagWarningAction_t* action)
{
    if (IsInited() == 0 || action == nullptr) {
        return -1;
    }
    {
        CSysAutoLock lock(GetDataMutex());
        tagWarningCondList_t& list = Data().List();
        const int count = list.iCount;
        // Out-of-range positions are clamped: with three rules, -1 inserts at 0 and 7 appends at
        // 3.
        const int at = idx < 0 ? 0 : (idx > count ? count : idx);
        auto* rules = static_cast<tagWarningAction_t*>(SysMalloc(sizeof(tagWarningAction_t) * (count + 1)));
        // The old list has not been touched yet, so a failed allocation leaves the unit unchanged.
        if (rules == nullptr) {
            return -1;
        }
        // The old rules move over with their trees; only the new one is copied.
        for (int i = 0; i < at; ++i) {
            rules[i] = list.pActions[i];
        }
        CopyWarningAction(action, &rules[at]);
        for (int i = at; i < count; ++i) {
            rules[i + 1] = list.pActions[i];
        }
        // Frees the old array only; the trees its rules pointed to now belong to the new array.
        SysFree(list.pActions);
        list.pActions = rules;
        list.iCount = count + 1;
        InfoUpdated(1);
    }
    OnUnitChanged();
    return 0;
}

int CWarningUnit::SetAction(int idx, const tagWarningAction_t* action)
{
    if (IsInited() == 0 || action == nullptr) {
        return -1;
    }
    {
        CSysAutoLock lock(GetDataMutex());
        tagWarningCondList_t& list = Data().List();
        // An index outside the list or an equal rule changes nothing and skips InfoUpdated, yet
        // the call still returns 0.
        if (idx >= 0 && idx < list.iCount && IsSameWarningCondItem(&list.pActions[idx], action) == 0) {
            tagWarningAction_t copy;
            CopyWarningAction(action, &copy);
            DestroyWarningAction(&list.pActions[idx]);
            list.pActions[idx] = copy;
            InfoUpdated(1);
        }
    }
    OnUnitChanged();
    return 0;
}

} // namespace Obd2Core
