/*
 * Reads and edits the conditions and the item list in a trace unit's stored data. Getters check
 * the out pointer and then copy the answer out under the data mutex. Setters pass a small lambda
 * to EditAndTell, which runs it under the same mutex, marks the unit updated and sends the change
 * notice. The two condition setters can refuse a call with -4 before any edit; the item setters
 * return 0 whether or not the list changed.
 */
#include "core/diagnosis/CDiagnoseTraceUnit.h"

#include "core/diagnosis/CDTUnitCond.h"

namespace Obd2Core {

CDiagnoseTraceUnit::CDiagnoseTraceUnit(const char* kindFolder, CConfigCtrl* config) : TUnit(kindFolder, config) {}

CDiagnoseTraceUnit::~CDiagnoseTraceUnit() = default;

template <class Edit>
int CDiagnoseTraceUnit::EditAndTell(Edit edit)
{
    {
        CSysAutoLock lock(GetDataMutex());
        edit(Data());
        // Marked under the same lock as the edit, so no other holder of the lock sees new data
        // with the old version.
        InfoUpdated(1);
    }
    // The inner block has released its lock by now, so a listener can read the unit again without
    // running into it.
    OnUnitChanged();
    return 0;
}

void CDiagnoseTraceUnit::SetShownBit(CDTUnitInfo& info, int32_t index, int32_t shown)
{
    // An index outside the list leaves the data alone, yet EditAndTell still marks the unit
    // updated and sends the notice.
    if (index < 0 || index >= info.GetItemCnt()) {
        return;
    }
    const int32_t word = info.GetItemAttrWordByIdx(index);
    // Replaces bit 0 and keeps the other bits: word 6 becomes 7 for any nonzero shown and stays 6
    // for 0.
    info.SetItemAttrWordByIdx(index, shown != 0 ? (word | 1) : (word & ~1));
}

int CDiagnoseTraceUnit::GetBeginCond(tagDiagnoseTraceCond_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    CSysAutoLock lock(GetDataMutex());
    CopyDiagnoseTraceCond(&Data().GetBeginCond(), out);
    return 0;
}

int CDiagnoseTraceUnit::SetBeginCond(const tagDiagnoseTraceCond_t* tree)
{
    // Tested before EditAndTell, so a refused tree causes neither a version step nor a notice.
    if (CDTUnitCond::CheckTree(tree) != 0) {
        return -4;
    }
    return EditAndTell([&](CDTUnitInfo& info) { info.SetBeginCond(*tree); });
}

int CDiagnoseTraceUnit::GetEndCond(tagDiagnoseTraceCond_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    CSysAutoLock lock(GetDataMutex());
    CopyDiagnoseTraceCond(&Data().GetEndCond(), out);
    return 0;
}

int CDiagnoseTraceUnit::SetEndCond(const tagDiagnoseTraceCond_t* tree)
{
    if (CDTUnitCond::CheckTree(tree) != 0) {
        return -4;
    }
    return EditAndTell([&](CDTUnitInfo& info) { info.SetEndCond(*tree); });
}

int CDiagnoseTraceUnit::GetItemCnt(int32_t* count)
{
    if (count == nullptr) {
        return -4;
    }
    CSysAutoLock lock(GetDataMutex());
    *count = Data().GetItemCnt();
    return 0;
}

int CDiagnoseTraceUnit::GetItemByIdx(int32_t index, int32_t* item)
{
    if (item == nullptr) {
        return -4;
    }
    CSysAutoLock lock(GetDataMutex());
    *item = Data().GetItemByIdx(index);
    return 0;
}

int CDiagnoseTraceUnit::SetItems(int32_t n, const int32_t* ids)
{
    return EditAndTell([&](CDTUnitInfo& info) { info.SetItems(n, ids); });
}

int CDiagnoseTraceUnit::AddItem(int32_t item)
{
    return EditAndTell([&](CDTUnitInfo& info) { info.AddItem(item); });
}

int CDiagnoseTraceUnit::RemoveItem(int32_t item)
{
    return EditAndTell([&](CDTUnitInfo& info) { info.RemoveItem(item); });
}

int CDiagnoseTraceUnit::GetItemAttrByIdx(int32_t index, int32_t* shown)
{
    if (shown == nullptr) {
        return -4;
    }
    CSysAutoLock lock(GetDataMutex());
    *shown = Data().GetItemAttrWordByIdx(index) & 1;
    return 0;
}

int CDiagnoseTraceUnit::GetItemAttr(int32_t item, int32_t* shown)
{
    if (shown == nullptr) {
        return -4;
    }
    // Lookup and read share one lock, so the index cannot shift between them.
    CSysAutoLock lock(GetDataMutex());
    *shown = Data().GetItemAttrWordByIdx(Data().FindItem(item)) & 1;
    return 0;
}

int CDiagnoseTraceUnit::SetItemAttrByIdx(int32_t index, int32_t shown)
{
    return EditAndTell([&](CDTUnitInfo& info) { SetShownBit(info, index, shown); });
}

int CDiagnoseTraceUnit::SetItemAttr(int32_t item, int32_t shown)
{
    return EditAndTell([&](CDTUnitInfo& info) { SetShownBit(info, info.FindItem(item), shown); });
}

} // namespace Obd2Core
