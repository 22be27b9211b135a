/*
 * Gives access to a CDMUnitInfo under the unit's data lock. Getters copy one value out and return
 * 0, or -4 for a null result pointer. List edits run through EditAndTell, which changes the data
 * and calls InfoUpdated in one locked step, then OnUnitChanged. The start condition and parameter
 * compare first, so setting an equal value causes no update.
 */
#include "core/diagnosis/CDiagnoseModeUnit.h"

namespace Obd2Core {

CDiagnoseModeUnit::CDiagnoseModeUnit(const char* kindFolder, CConfigCtrl* config) : TUnit(kindFolder, config) {}

CDiagnoseModeUnit::~CDiagnoseModeUnit() = default;

// The template can stay in this source file because its callers are all here. It ignores the bool
// results of the edits: adding an id already present still marks an update, tells the listener and
// returns 0.
template <class Edit>
int CDiagnoseModeUnit::EditAndTell(Edit edit)
{
    {
        CSysAutoLock lock(GetDataMutex());
        edit(Data());
        // Still under the lock, so no other locked edit can slip in between the change and its
        // update.
        InfoUpdated(1);
    }
    // The lock is released by now, so a listener that waits for another thread reading this unit
    // does not block it.
    OnUnitChanged();
    return 0;
}

// Even single words are read under the lock: the online logic edits the
// unit while the vehicle's worker thread reads it.
int CDiagnoseModeUnit::GetStartCond(int32_t* cond)
{
    if (cond == nullptr) {
        return -4;
    }
    CSysAutoLock lock(GetDataMutex());
    *cond = Data().GetStartCond();
    return 0;
}

int CDiagnoseModeUnit::SetStartCond(int32_t cond)
{
    // Carries the outcome out of the locked block, since the listener is told after it.
    bool changed = false;
    {
        CSysAutoLock lock(GetDataMutex());
        if (Data().GetStartCond() != cond) {
            Data().SetStartCond(cond);
            InfoUpdated(1);
            changed = true;
        }
    }
    if (changed) {
        OnUnitChanged();
    }
    return 0;
}

int CDiagnoseModeUnit::GetStartParam(uint32_t* param)
{
    if (param == nullptr) {
        return -4;
    }
    CSysAutoLock lock(GetDataMutex());
    *param = Data().GetStartParam();
    return 0;
}

// The start parameter only tunes when an automatic check runs again; the
// listener is not told of it.
int CDiagnoseModeUnit::SetStartParam(uint32_t param)
{
    CSysAutoLock lock(GetDataMutex());
    if (Data().GetStartParam() != param) {
        Data().SetStartParam(param);
        InfoUpdated(1);
    }
    return 0;
}

int CDiagnoseModeUnit::GetItemCnt(int32_t* count)
{
    if (count == nullptr) {
        return -4;
    }
    CSysAutoLock lock(GetDataMutex());
    *count = Data().GetItemCnt();
    return 0;
}

int CDiagnoseModeUnit::GetItemByIdx(int32_t index, int32_t* item)
{
    if (item == nullptr) {
        return -4;
    }
    // An index outside the list stores 0 and still returns 0. The count is fetched under a
    // separate lock, so the list may have changed since GetItemCnt.
    CSysAutoLock lock(GetDataMutex());
    *item = Data().GetItemByIdx(index);
    return 0;
}

int CDiagnoseModeUnit::GetSubItemCnt(int32_t item, int32_t* count)
{
    if (count == nullptr) {
        return -4;
    }
    CSysAutoLock lock(GetDataMutex());
    *count = Data().GetSubItemCnt(item);
    return 0;
}

int CDiagnoseModeUnit::GetSubItem(int32_t item, int32_t index, int32_t* sub)
{
    if (sub == nullptr) {
        return -4;
    }
    // A missing item or index also gives sub-item 0 with result 0, so the return code does not
    // tell a miss.
    CSysAutoLock lock(GetDataMutex());
    *sub = Data().GetSubItem(item, index);
    return 0;
}

int CDiagnoseModeUnit::SetItems(int32_t n, const int32_t* ids)
{
    // Capturing by reference is enough here, as EditAndTell runs the edit before it returns.
    return EditAndTell([&](CDMUnitInfo& info) { info.SetItems(n, ids); });
}

int CDiagnoseModeUnit::RemoveItem(int32_t item)
{
    return EditAndTell([&](CDMUnitInfo& info) { info.RemoveItem(item); });
}

int CDiagnoseModeUnit::AddItem(int32_t item)
{
    return EditAndTell([&](CDMUnitInfo& info) { info.AddItem(item); });
}

int CDiagnoseModeUnit::SetSubItems(int32_t item, int32_t n, const int32_t* ids)
{
    return EditAndTell([&](CDMUnitInfo& info) { info.SetSubItems(item, n, ids); });
}

int CDiagnoseModeUnit::RemoveSubItem(int32_t item, int32_t sub)
{
    return EditAndTell([&](CDMUnitInfo& info) { info.RemoveSubItem(item, sub); });
}

int CDiagnoseModeUnit::AddSubItem(int32_t item, int32_t sub)
{
    return EditAndTell([&](CDMUnitInfo& info) { info.AddSubItem(item, sub); });
}

} // namespace Obd2Core
