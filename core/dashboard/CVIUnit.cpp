/*
 * Keeps a board's meter objects and its stored meter records in step. After loading or an update
 * the objects are rebuilt from the records; after an edit the records are rewritten from the
 * objects, or just one record when a single meter reports a change. Each edit works under the data
 * mutex, marks the info updated there, and calls OnUnitChanged only after the lock is gone, so the
 * notification does not run inside this scope's lock. The unit owns one listener that its meters
 * share.
 */
#include "core/dashboard/CVIUnit.h"

#include <cstring>
#include <vector>

namespace Obd2Core {

CVIUnit::CVIUnit(const char* kindFolder, CConfigCtrl* config)
    : TUnit(kindFolder, config), m_pMeterListen(new CVIMeterListen(this))
{
}

CVIUnit::~CVIUnit()
{
    // The meters must let go of the listener before it is deleted, because a caller may still hold
    // a meter after the board is gone.
    ClearMeters();
    delete m_pMeterListen;
}

// Only detaches the listener; the list entry and its reference stay, so callers remove the meter
// themselves. Null or another IVIMeter type is ignored.
void CVIUnit::ReleaseMeter(IVIMeter* meter)
{
    CVIMeter* m = dynamic_cast<CVIMeter*>(meter);
    if (m != nullptr) {
        m->ClearListenIf(m_pMeterListen);
    }
}

void CVIUnit::ClearMeters()
{
    for (int i = 0; i < m_meters.GetCount(); ++i) {
        ReleaseMeter(m_meters.GetItemPtrByIdx(i));
    }
    m_meters.Clear();
}

void CVIUnit::RebuildMeters()
{
    ClearMeters();
    const tagVIUnitMeterInfo_t* records = Data().GetMeters();
    // The null test covers a board without records, which leaves the list empty.
    for (int i = 0; records != nullptr && i < Data().GetMeterCount(); ++i) {
        CVIMeter* meter = new CVIMeter(GetConfig(), records[i]);
        meter->SetListen(m_pMeterListen);
        m_meters.InsertItem(m_meters.GetCount(), meter);
        // Gives up the reference held since creation; from here the meter lives by the list's hold
        // on it.
        meter->Release();
    }
}

void CVIUnit::OnUnitInited() { RebuildMeters(); }
void CVIUnit::OnUnitUpdated() { RebuildMeters(); }

void CVIUnit::RewriteRecords()
{
    const int count = m_meters.GetCount();
    std::vector<tagVIUnitMeterInfo_t> records(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A slot whose meter is not a CVIMeter stays zeroed instead of being skipped, so record i
        // still belongs to list entry i.
        std::memset(&records[i], 0, sizeof(records[i]));
        CVIMeter* meter = dynamic_cast<CVIMeter*>(m_meters.GetItemPtrByIdx(i));
        if (meter != nullptr) {
            meter->AddRef();
            meter->GetMeterInfo(&records[i]);
            meter->Release();
        }
    }
    // SetMeters makes its own copy, so the local vector may go out of scope. An empty board passes
    // null and 0, which drops the old records.
    Data().SetMeters(count > 0 ? records.data() : nullptr, count);
}

void CVIUnit::ListChanged()
{
    RewriteRecords();
    InfoUpdated(1);
}

int CVIUnit::GetExtInfo(tagVIDashBoard_t* ext)
{
    if (IsInited() == 0 || ext == nullptr) {
        return -1;
    }
    CSysAutoLock lock(GetDataMutex());
    Data().GetExtInfo(ext);
    return 0;
}

int CVIUnit::SetExtInfo(const tagVIDashBoard_t* ext)
{
    if (IsInited() == 0 || ext == nullptr) {
        return -1;
    }
    {
        CSysAutoLock lock(GetDataMutex());
        tagVIDashBoard_t cur;
        Data().GetExtInfo(&cur);
        // Unchanged settings return 9 without marking the info or notifying anyone.
        if (std::memcmp(&cur, ext, sizeof(cur)) == 0) {
            return 9;
        }
        Data().SetExtInfo(*ext);
        InfoUpdated(1);
    }
    OnUnitChanged();
    return 0;
}

int CVIUnit::GetMeterCount(int* count)
{
    if (IsInited() == 0 || count == nullptr) {
        return -1;
    }
    CSysAutoLock lock(GetDataMutex());
    *count = m_meters.GetCount();
    return 0;
}

int CVIUnit::GetMeterByIdx(int idx, IVIMeter** meter)
{
    if (IsInited() == 0 || meter == nullptr) {
        return -1;
    }
    *meter = nullptr;
    CSysAutoLock lock(GetDataMutex());
    IVIMeter* found = nullptr;
    // The output was set to null above, so a failed lookup leaves no stale pointer. A bad index
    // gives -4, an unknown uuid in GetMeterById gives -17.
    if (m_meters.GetItemByIdx(idx, found) != 0) {
        return -4;
    }
    *meter = found;
    return 0;
}

int CVIUnit::GetMeterById(const _taguuid_t& uuid, IVIMeter** meter)
{
    if (IsInited() == 0 || meter == nullptr) {
        return -1;
    }
    *meter = nullptr;
    CSysAutoLock lock(GetDataMutex());
    IVIMeter* found = nullptr;
    if (m_meters.GetItemByKey(uuid, found) != 0) {
        return -17;
    }
    *meter = found;
    return 0;
}

// Returns 0 even when the uuid is not on the board, so callers must test *idx: a negative value
// means not found.
int CVIUnit::FindMeterIdx(const _taguuid_t& uuid, int* idx)
{
    if (idx == nullptr) {
        return -4;
    }
    if (IsInited() == 0) {
        return -1;
    }
    CSysAutoLock lock(GetDataMutex());
    *idx = m_meters.FindIdxByKey(uuid);
    return 0;
}

int CVIUnit::InsertMeter(int pos, IVIMeter* meter)
{
    if (IsInited() == 0) {
        return -1;
    }
    CVIMeter* m = dynamic_cast<CVIMeter*>(meter);
    if (m == nullptr) {
        return -4;
    }
    {
        CSysAutoLock lock(GetDataMutex());
        // A fuller board could not be read back.
        if (m_meters.GetCount() >= CVIUnitInfo::kMaxMeters || m_meters.InsertItem(pos, meter) != 0) {
            return -1;
        }
        // Attached only once the insertion has succeeded, so a refused meter keeps the listener it
        // had. With a limit of 256, a board of 255 takes one more and a board of 256 returns -1.
        m->SetListen(m_pMeterListen);
        ListChanged();
    }
    OnUnitChanged();
    return 0;
}

int CVIUnit::RemoveMeterByIdx(int idx)
{
    if (IsInited() == 0) {
        return -1;
    }
    {
        CSysAutoLock lock(GetDataMutex());
        IVIMeter* meter = m_meters.GetItemPtrByIdx(idx);
        if (meter == nullptr) {
            return -4;
        }
        // Detach first: removal may drop the last reference, after which the pointer must not be
        // used.
        ReleaseMeter(meter);
        m_meters.RemoveItemByIdx(idx);
        ListChanged();
    }
    OnUnitChanged();
    return 0;
}

int CVIUnit::RemoveMeterById(const _taguuid_t& uuid)
{
    if (IsInited() == 0) {
        return -1;
    }
    {
        CSysAutoLock lock(GetDataMutex());
        const int idx = m_meters.FindIdxByKey(uuid);
        if (idx >= 0) {
            ReleaseMeter(m_meters.GetItemPtrByIdx(idx));
            m_meters.RemoveItemByIdx(idx);
        }
        ListChanged();
    }
    OnUnitChanged();
    return 0;
}

int CVIUnit::ExchangeMeterByIdx(int a, int b)
{
    if (IsInited() == 0) {
        return -1;
    }
    {
        CSysAutoLock lock(GetDataMutex());
        const int result = m_meters.ExchangeItemByIdx(a, b);
        if (result != 0) {
            return result;
        }
        ListChanged();
    }
    OnUnitChanged();
    return 0;
}

int CVIUnit::ExchangeMeterById(const _taguuid_t& a, const _taguuid_t& b)
{
    if (IsInited() == 0) {
        return -1;
    }
    int ia = -1;
    int ib = -1;
    {
        CSysAutoLock lock(GetDataMutex());
        ia = m_meters.FindIdxByKey(a);
        ib = m_meters.FindIdxByKey(b);
    }
    // The lock is released before this call because ExchangeMeterByIdx takes it itself. An index
    // of an unknown uuid is passed on, and the container's result is returned.
    return ExchangeMeterByIdx(ia, ib);
}

int CVIUnit::ReplaceMeterByIdx(int from, int to)
{
    if (IsInited() == 0) {
        return -1;
    }
    {
        CSysAutoLock lock(GetDataMutex());
        const int result = m_meters.ReplaceItemByIdx(from, to);
        if (result != 0) {
            return result;
        }
        ListChanged();
    }
    OnUnitChanged();
    return 0;
}

int CVIUnit::ReplaceMeterById(const _taguuid_t& uuid, int to)
{
    if (IsInited() == 0) {
        return -1;
    }
    int from = -1;
    {
        CSysAutoLock lock(GetDataMutex());
        from = m_meters.FindIdxByKey(uuid);
    }
    return ReplaceMeterByIdx(from, to);
}

void CVIUnit::OnMeterChanged(const _taguuid_t& meter)
{
    {
        CSysAutoLock lock(GetDataMutex());
        const int idx = m_meters.FindIdxByKey(meter);
        CVIMeter* m = dynamic_cast<CVIMeter*>(m_meters.GetItemPtrByIdx(idx));
        // The list can be longer than the records, since a failed allocation in SetMeters leaves
        // none. With 0 records and idx 2, writing would run past the array, so the change is
        // dropped.
        if (idx < 0 || m == nullptr || idx >= Data().GetMeterCount()) {
            return;
        }
        // Overwrites just this meter's record in place; order and count are unchanged, so a full
        // rewrite is not needed.
        m->GetMeterInfo(&Data().GetMeters()[idx]);
        InfoUpdated(1);
    }
    OnUnitChanged();
}

} // namespace Obd2Core
