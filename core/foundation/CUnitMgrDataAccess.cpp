/*
 * Keeps the ordered units of one kind and, for each vehicle, its own ordered unit list, in memory
 * and in one list file. The constructor loads the file; ordinary edits change the containers and
 * then go through Changed, which marks them for the cloud, advances the change tick and saves.
 * GetSyncData exports a copy with a tick, EndSync confirms that export, and SetSyncData replaces
 * everything with the cloud's list. The trusted and rebuilt flags guard the file: after a failed
 * read of an existing file, saving is refused until the list is rebuilt or replaced.
 */
#include "core/foundation/CUnitMgrDataAccess.h"

#include <cstring>
#include <new>

#include "core/foundation/TBDSComDataTool.h"
#include "systemlib/system/SysSafeRead.h"

namespace Obd2Core {

namespace {

constexpr int32_t HOST = 0;  // "mgr.db" stays on the device: host order (little-endian)
constexpr uint32_t SAVE_INTERVAL_MS = 60000;

_taguuid_t ZeroUuid()
{
    _taguuid_t uuid;
    std::memset(&uuid, 0, sizeof(uuid));
    return uuid;
}

bool IsZeroUuid(const _taguuid_t& uuid)
{
    static const _taguuid_t zero = ZeroUuid();
    return std::memcmp(&uuid, &zero, sizeof(uuid)) == 0;
}

bool SameUuid(const _taguuid_t& a, const _taguuid_t& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

using CUnitMgrDataTool = TBDSComDataTool<CUnitMgrDataAccess::CUnitMgrDataHead,
                                         CUnitMgrDataAccess::CUnitMgrDataBaseInfo, CUnitMgrDataAccess, 1>;

bool FileExists(const char* path)
{
    FILE* f = SysFOpen(path, "rb");
    if (f == nullptr) {
        return false;
    }
    SysFClose(f);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Compare classes

bool CUnitMgrDataAccess::CUnitConatiner::IsMatch(const tagUnitRecord_t& item, const _taguuid_t& key)
{
    // Either uuid finds the record, so IsHasUnit, RemoveUnit and the duplicate test in RestoreUnit
    // work with the unit uuid and the local uuid alike.
    return SameUuid(item.unitUuid, key) || SameUuid(item.localUuid, key);
}

bool CUnitMgrDataAccess::CVehicleUnitsConatiner::IsMatch(const CVehicleUnitContainer* item, const _taguuid_t& key)
{
    return item != nullptr && SameUuid(item->GetVehicle(), key);
}

// ---------------------------------------------------------------------------
// Head

void CUnitMgrDataAccess::CUnitMgrDataHead::Reset()
{
    TBDSComHead::Reset();
    m_uiModified = 0;
    m_uiSyncVersion = 0;
}

int CUnitMgrDataAccess::CUnitMgrDataHead::Write(const char* base, uint8_t* buf)
{
    TBDSComHead::Write(base, buf);
    // The rest of the head is zeroed before the two fields go in at 16 and 20; done afterwards it
    // would wipe them, and left out it would write whatever the buffer held.
    std::memset(buf + 16, 0, HEAD_SIZE - 16);
    SysBufWriteU32(HOST, m_uiModified, buf + 16);
    SysBufWriteU32(HOST, m_uiSyncVersion, buf + 20);
    return HEAD_SIZE;
}

int CUnitMgrDataAccess::CUnitMgrDataHead::Read(const char* base, const uint8_t* buf, int len)
{
    // The peek reads only the first 24 bytes.
    if (buf == nullptr || len < 24 || TBDSComHead::Read(base, buf, len) < 0) {
        return -1;
    }
    m_uiModified = SysBufReadU32(buf + 16, HOST);
    m_uiSyncVersion = SysBufReadU32(buf + 20, HOST);
    // A 24-byte buffer is enough for both fields, so the peek gets 24 back and not a claim to the
    // full head size.
    return len < HEAD_SIZE ? len : HEAD_SIZE;
}

int CUnitMgrDataAccess::CUnitMgrDataHead::ToItem(const char* /*base*/, CUnitMgrDataAccess& item)
{
    item.m_uiModified = m_uiModified;
    item.m_iSyncVersion = static_cast<int>(m_uiSyncVersion);
    return 0;
}

int CUnitMgrDataAccess::CUnitMgrDataHead::FromItem(const char* /*base*/, const CUnitMgrDataAccess& item)
{
    m_uiModified = item.m_uiModified;
    m_uiSyncVersion = static_cast<uint32_t>(item.m_iSyncVersion);
    return 0;
}

// ---------------------------------------------------------------------------
// Base info

void CUnitMgrDataAccess::CUnitMgrDataBaseInfo::Clear()
{
    m_uiUnitOffset = 0;
    m_uiUnitSize = 0;
    m_uiVehicleOffset = 0;
    m_uiVehicleSize = 0;
    m_units.Clear();
    m_vehicles.Clear(0);
}

int CUnitMgrDataAccess::CUnitMgrDataBaseInfo::BuildCompileInfo()
{
    // Offsets count from the start of this body, after its 16 bytes of offsets and sizes. With 2
    // units and one vehicle holding 3 units: unit offset 16, unit size 4 + 64 = 68, vehicle offset
    // 84, vehicle size 4 + 20 + 48 = 72, and Size gives 156.
    m_uiUnitOffset = 16;
    m_uiUnitSize = 4 + 32 * static_cast<uint32_t>(m_units.GetCount());
    m_uiVehicleOffset = m_uiUnitOffset + m_uiUnitSize;
    m_uiVehicleSize = 4;
    for (int i = 0; i < m_vehicles.GetCount(); ++i) {
        m_uiVehicleSize += 20 + 16 * static_cast<uint32_t>(m_vehicles.GetItemPtrByIdx(i)->GetCount());
    }
    return 0;
}

int CUnitMgrDataAccess::CUnitMgrDataBaseInfo::Size()
{
    BuildCompileInfo();
    return static_cast<int>(16 + m_uiUnitSize + m_uiVehicleSize);
}

int CUnitMgrDataAccess::CUnitMgrDataBaseInfo::Write(const char* /*base*/, uint8_t* buf)
{
    // Computed again here so that the offsets match the lists as they are now, even when Size was
    // not called just before. The buffer must hold Size() bytes; no length is passed in to check
    // against.
    BuildCompileInfo();
    SysBufWriteU32(HOST, m_uiUnitOffset, buf);
    SysBufWriteU32(HOST, m_uiUnitSize, buf + 4);
    SysBufWriteU32(HOST, m_uiVehicleOffset, buf + 8);
    SysBufWriteU32(HOST, m_uiVehicleSize, buf + 12);
    uint8_t* p = buf + m_uiUnitOffset;
    SysBufWriteU32(HOST, static_cast<uint32_t>(m_units.GetCount()), p);
    p += 4;
    for (int i = 0; i < m_units.GetCount(); ++i) {
        const tagUnitRecord_t* rec = m_units.GetItemPtrByIdx(i);
        SysBufWriteUuid(HOST, &rec->localUuid, p);
        SysBufWriteUuid(HOST, &rec->unitUuid, p + 16);
        p += 32;
    }
    SysBufWriteU32(HOST, static_cast<uint32_t>(m_vehicles.GetCount()), p);
    p += 4;
    for (int i = 0; i < m_vehicles.GetCount(); ++i) {
        const CVehicleUnitContainer* list = m_vehicles.GetItemPtrByIdx(i);
        SysBufWriteUuid(HOST, &list->GetVehicle(), p);
        SysBufWriteU32(HOST, static_cast<uint32_t>(list->GetCount()), p + 16);
        p += 20;
        for (int k = 0; k < list->GetCount(); ++k) {
            SysBufWriteUuid(HOST, list->GetItemPtrByIdx(k), p);
            p += 16;
        }
    }
    return static_cast<int>(p - buf);
}

int CUnitMgrDataAccess::CUnitMgrDataBaseInfo::Read(const char* /*base*/, const uint8_t* buf, int len)
{
    Clear();
    if (buf == nullptr || len < 16) {
        return -1;
    }
    // The bounds are worked out in 64 bits so that a huge count cannot wrap: 0x08000000 units
    // times 32 bytes is 4294967296, which would become 0 in 32 bits and pass the test.
    const uint64_t total = static_cast<uint64_t>(len);
    const uint64_t unitOffset = SysBufReadU32(buf, HOST);
    const uint64_t vehicleOffset = SysBufReadU32(buf + 8, HOST);
    // Each offset must lie behind the 16-byte start and leave room for the 4-byte count that is
    // read there next.
    if (unitOffset < 16 || unitOffset + 4 > total || vehicleOffset < 16 || vehicleOffset + 4 > total) {
        return -1;
    }
    const uint64_t n = SysBufReadU32(buf + unitOffset, HOST);
    // In a body of 156 bytes with unit offset 16, a count of 2 needs 84 bytes and passes, while a
    // count of 5 needs 180 and is refused before any record is read.
    if (unitOffset + 4 + 32 * n > total) {
        Clear();
        return -1;
    }
    const uint8_t* p = buf + unitOffset + 4;
    for (uint64_t i = 0; i < n; ++i, p += 32) {
        tagUnitRecord_t rec;
        std::memset(&rec, 0, sizeof(rec));
        rec.localUuid = SysBufReadUuid(p, HOST);
        rec.unitUuid = SysBufReadUuid(p + 16, HOST);
        m_units.InsertItem(m_units.GetCount(), rec);
    }
    // End of the unit part. The two parts may lie in either order, so the larger of both ends is
    // returned as the bytes used.
    uint64_t end = unitOffset + 4 + 32 * n;
    const uint64_t m = SysBufReadU32(buf + vehicleOffset, HOST);
    uint64_t pos = vehicleOffset + 4;
    for (uint64_t i = 0; i < m; ++i) {
        // The vehicle count is not bounded beforehand; this test in each round ends the loop as
        // soon as the 20 bytes of vehicle uuid and unit count no longer fit.
        if (pos + 20 > total) {
            Clear();
            return -1;
        }
        const _taguuid_t vehicle = SysBufReadUuid(buf + pos, HOST);
        const uint64_t k = SysBufReadU32(buf + pos + 16, HOST);
        pos += 20;
        // Tested before the list is allocated, so a false unit count costs no memory and there is
        // no half-filled list to free.
        if (pos + 16 * k > total) {
            Clear();
            return -1;
        }
        CVehicleUnitContainer* list = new (std::nothrow) CVehicleUnitContainer(vehicle);
        if (list == nullptr) {
            Clear();
            return -1;
        }
        for (uint64_t j = 0; j < k; ++j, pos += 16) {
            const _taguuid_t unit = SysBufReadUuid(buf + pos, HOST);
            list->InsertItem(list->GetCount(), unit);
        }
        // From here the list belongs to m_vehicles, so the Clear on a later failure also covers
        // the vehicles already read.
        m_vehicles.InsertItem(m_vehicles.GetCount(), list);
    }
    if (pos > end) {
        end = pos;
    }
    m_uiUnitOffset = static_cast<uint32_t>(unitOffset);
    m_uiVehicleOffset = static_cast<uint32_t>(vehicleOffset);
    // The stored sizes take no part in walking the buffer, which goes by the counts.
    // BuildCompileInfo works out all four numbers again before the next write.
    m_uiUnitSize = SysBufReadU32(buf + 4, HOST);
    m_uiVehicleSize = SysBufReadU32(buf + 12, HOST);
    return static_cast<int>(end);
}

int CUnitMgrDataAccess::CUnitMgrDataBaseInfo::ToItem(const char* /*base*/, CUnitMgrDataAccess& item)
{
    // The units are copied, but the vehicle lists are handed over as pointers. The item's own
    // lists are cleared first, and this object must then forget the pointers without freeing them,
    // or both would own the same lists.
    item.m_units = m_units;
    item.m_vehicles.Clear(0);
    for (int i = 0; i < m_vehicles.GetCount(); ++i) {
        item.m_vehicles.InsertItem(i, m_vehicles.GetItemPtrByIdx(i));
    }
    m_vehicles.Clear(1);  // the lists now belong to the item
    return 0;
}

int CUnitMgrDataAccess::CUnitMgrDataBaseInfo::FromItem(const char* /*base*/, const CUnitMgrDataAccess& item)
{
    // Unlike ToItem this makes a deep copy: the item is const and keeps its lists, and the base
    // info owns the copies it makes. Running out of memory gives -1, so that a partial list is not
    // reported as complete.
    Clear();
    m_units = item.m_units;
    for (int i = 0; i < item.m_vehicles.GetCount(); ++i) {
        const CVehicleUnitContainer* src = item.m_vehicles.GetItemPtrByIdx(i);
        CVehicleUnitContainer* list = new (std::nothrow) CVehicleUnitContainer(src->GetVehicle());
        if (list == nullptr) {
            return -1;
        }
        // Assigning through the base class copies the units; the vehicle uuid was already set by
        // the constructor.
        static_cast<TStructContainer<_taguuid_t, _taguuid_t, CUuidCompare>&>(*list) = *src;
        m_vehicles.InsertItem(i, list);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The list file

CUnitMgrDataAccess::CUnitMgrDataAccess(const char* path)
{
    std::memset(m_szPath, 0, sizeof(m_szPath));
    SysStrCpy(m_szPath, sizeof(m_szPath), path);
    if (m_szPath[0] == 0) {
        // No path (or one that does not fit): nothing can be read or written.
        m_iReadResult = -4;
        m_iListTrusted = 0;
        return;
    }
    m_iReadResult = ReadFile();
    if (m_iReadResult == 0) {
        m_iListTrusted = 1;
    } else {
        // A list that could not be read may still name units: only a kind folder with
        // neither the file nor its backup copy is known to be new.
        char sto[520];
        SysSprintf(sto, "%s.sto", m_szPath);
        // Reading failed in every case that gets here. With neither file present the empty list is
        // the true state and may be saved; with either one present the list stays untrusted, and
        // Save and GetSyncData refuse it.
        m_iListTrusted = (!FileExists(m_szPath) && !FileExists(sto)) ? 1 : 0;
        if (m_iListTrusted == 0) {
            SysLog("CUnitMgrDataAccess: cannot read %s (%d)\n", m_szPath, m_iReadResult);
        }
    }
}

CUnitMgrDataAccess::~CUnitMgrDataAccess()
{
    // An untrusted list that was not rebuilt is refused by Save even here, so the unreadable file
    // is left as it is.
    if (m_iDirty != 0) {
        Save(1);
    }
}

int CUnitMgrDataAccess::ReadFile()
{
    char sto[520];
    SysSprintf(sto, "%s.sto", m_szPath);
    // A new folder answers -9 without going through the tool. When the backup alone exists the
    // read still goes ahead, so that it can be restored from.
    if (!FileExists(m_szPath) && !FileExists(sto)) {
        return -9;
    }
    // Safe mode: the checksum is checked first and the backup restored when needed.
    return CUnitMgrDataTool::Read("", m_szPath, *this, 1);
}

int CUnitMgrDataAccess::WriteFile()
{
    if (CUnitMgrDataTool::Write("", m_szPath, *this, 1) == 0) {
        return 0;
    }
    // A folder where the list goes would refuse every save: it is kept under
    // another name and the list written once more.
    return SysSafeMoveAside(m_szPath) != 0 ? CUnitMgrDataTool::Write("", m_szPath, *this, 1) : -1;
}

// 0 saved, 10 nothing due, -1 the write failed or the list is not trusted
// (a damaged file is never saved over); the changes stay pending.
int CUnitMgrDataAccess::Save(int force)
{
    if (m_iDirty == 0) {
        return 10;
    }
    // Stands before the force test, so even a forced save is refused. SetRebuilt and SetSyncData
    // are what lift the block.
    if (m_iListTrusted == 0 && m_iRebuilt == 0) {
        // What the damaged file still lists must not be lost to a save of
        // the few changes made since: the file stays as it is.
        return -1;
    }
    const uint32_t now = SysGetTickCount();
    // At exactly 60000 ms since the last save the answer is still 10; from 60001 ms on the file is
    // written.
    if (force == 0 && SysTickDiff(now, m_uiLastSaveTick) <= SAVE_INTERVAL_MS) {
        return 10;
    }
    if (WriteFile() != 0) {
        // Stay dirty so that the next save tries again.
        return -1;
    }
    m_uiLastSaveTick = SysGetTickCount();
    m_iDirty = 0;
    return 0;
}

int CUnitMgrDataAccess::RestoreUnit(const _taguuid_t& unit, const _taguuid_t& local)
{
    // Each lookup matches both uuid fields, so a record sharing either uuid with a known one is
    // refused. Nothing is marked or saved here: the units are put back first and SetRebuilt then
    // writes them in one go.
    if (m_units.FindIdxByKey(unit) >= 0 || m_units.FindIdxByKey(local) >= 0) {
        return -1;
    }
    tagUnitRecord_t rec;
    std::memset(&rec, 0, sizeof(rec));
    rec.localUuid = local;
    rec.unitUuid = unit;
    return m_units.InsertItem(m_units.GetCount(), rec);
}

int CUnitMgrDataAccess::SetRebuilt()
{
    if (IsDamaged() == 0) {
        return -1;
    }
    // The modified flag and the sync version went with the damaged head: the
    // version is 0, so the cloud's list, when it has one, replaces this one.
    m_iRebuilt = 1;
    m_iDirty = 1;
    // When this write fails, the rebuilt and dirty flags stay set, so a later Save is allowed to
    // try again.
    return Save(1);
}

int CUnitMgrDataAccess::RestoreVehicleUnit(const _taguuid_t& vehicle, const _taguuid_t& unit)
{
    // Works only between SetRebuilt and the arrival of the cloud's list, since SetSyncData sets
    // trusted and clears rebuilt.
    if (m_iRebuilt == 0 || m_iListTrusted != 0) {
        return -1;
    }
    CVehicleUnitContainer* list = FindOrAddVehicle(vehicle);
    if (list == nullptr) {
        return -1;
    }
    list->InsertItem(list->GetCount(), unit);
    // Left for the next Save or the destructor to write, so restoring many entries does not
    // rewrite the file for each one. The modified flag is not touched.
    m_iDirty = 1;
    return 0;
}

void CUnitMgrDataAccess::StampChangeTick()
{
    // Strictly increasing, so that a change in the same millisecond as an export still
    // counts as a change after it.
    const uint32_t now = SysGetTickCount();
    const uint32_t last = static_cast<uint32_t>(m_iChangeTick);
    // With last 1000, a now of 1005 gives 1005 and a now of 1000 gives 1001. The signed difference
    // also carries over the wrap of the tick: last 0xFFFFFFF0 and now 0x10 differ by 32, so now is
    // taken.
    m_iChangeTick = static_cast<int>(static_cast<int32_t>(now - last) > 0 ? now : last + 1);
}

void CUnitMgrDataAccess::Changed()
{
    // Flag, tick and dirty mark are set before the save, so the file carries the modified flag and
    // a restart still knows that the cloud lacks this change. If the write fails, the dirty mark
    // stays for a later one.
    m_uiModified = 1;
    StampChangeTick();
    m_iDirty = 1;
    Save(1);
}

int CUnitMgrDataAccess::SetModified()
{
    // The flag is part of the file's head, so a write is due just when it goes from 0 to 1. The
    // tick moves on each call, so an export already under way cannot clear the flag in EndSync.
    if (m_uiModified == 0) {
        m_uiModified = 1;
        m_iDirty = 1;
        Save(1);
    }
    StampChangeTick();
    return 0;
}

int CUnitMgrDataAccess::IsHasUnit(const _taguuid_t& uuid) const
{
    return m_units.FindIdxByKey(uuid) >= 0 ? 1 : 0;
}

_taguuid_t CUnitMgrDataAccess::GetUnitUuidByIdx(int n) const
{
    const tagUnitRecord_t* rec = m_units.GetItemPtrByIdx(n);
    // An index without a record gives the all-zero uuid, so the caller has to test for it.
    return rec != nullptr ? rec->unitUuid : ZeroUuid();
}

_taguuid_t CUnitMgrDataAccess::GetUnitLocalUuidByIdx(int n) const
{
    const tagUnitRecord_t* rec = m_units.GetItemPtrByIdx(n);
    return rec != nullptr ? rec->localUuid : ZeroUuid();
}

int CUnitMgrDataAccess::InsertUnit(int index, const _taguuid_t& unit, const _taguuid_t& local)
{
    tagUnitRecord_t rec;
    std::memset(&rec, 0, sizeof(rec));
    rec.localUuid = local;
    rec.unitUuid = unit;
    int result = m_units.InsertItem(index, rec);
    Changed();
    return result;
}

int CUnitMgrDataAccess::RemoveUnitByIdx(int n)
{
    const tagUnitRecord_t* rec = m_units.GetItemPtrByIdx(n);
    if (rec == nullptr) {
        return -4;
    }
    // Vehicle lists refer to a unit by its unit uuid, even when the caller found it by the local
    // one. It is copied out because rec points into the container that is about to lose the
    // record.
    const _taguuid_t unit = rec->unitUuid;
    for (int i = 0; i < m_vehicles.GetCount(); ++i) {
        CVehicleUnitContainer* list = m_vehicles.GetItemPtrByIdx(i);
        // Repeats until the key is no longer found, so a unit entered more than once leaves the
        // list completely.
        while (list->RemoveItemByKey(unit) == 0) {
        }
    }
    m_units.RemoveItemByIdx(n);
    // One call after all removals, so the saved file never pairs a removed unit with a vehicle
    // that still lists it.
    Changed();
    return 0;
}

int CUnitMgrDataAccess::RemoveUnit(const _taguuid_t& uuid)
{
    int index = m_units.FindIdxByKey(uuid);
    if (index < 0) {
        return -1;
    }
    return RemoveUnitByIdx(index);
}

int CUnitMgrDataAccess::GetUnitVehicleCount(const _taguuid_t& unit) const
{
    int count = 0;
    for (int i = 0; i < m_vehicles.GetCount(); ++i) {
        // Counts vehicles, not entries: a vehicle that lists the unit twice adds 1.
        if (m_vehicles.GetItemPtrByIdx(i)->FindIdxByKey(unit) >= 0) {
            ++count;
        }
    }
    return count;
}

int CUnitMgrDataAccess::GetUnitVehicles(const _taguuid_t& unit, int* count, _taguuid_t** vehicles) const
{
    if (count == nullptr || vehicles == nullptr) {
        return -4;
    }
    *count = 0;
    *vehicles = nullptr;
    const int total = GetUnitVehicleCount(unit);
    if (total == 0) {
        return 0;
    }
    // The array passes to the caller, who frees it with delete[]. It is filled by the same test
    // that gave the total, so both passes agree on the number. No vehicles gives 0 with a null
    // array.
    _taguuid_t* out = new (std::nothrow) _taguuid_t[total];
    if (out == nullptr) {
        return -1;
    }
    int k = 0;
    for (int i = 0; i < m_vehicles.GetCount(); ++i) {
        const CVehicleUnitContainer* list = m_vehicles.GetItemPtrByIdx(i);
        if (list->FindIdxByKey(unit) >= 0) {
            out[k++] = list->GetVehicle();
        }
    }
    *count = total;
    *vehicles = out;
    return 0;
}

const _taguuid_t* CUnitMgrDataAccess::GetVehicleUuidByIdx(int n) const
{
    const CVehicleUnitContainer* list = m_vehicles.GetItemPtrByIdx(n);
    // Points into the list itself, so it must not be used after that vehicle is removed or the
    // lists are replaced.
    return list != nullptr ? &list->GetVehicle() : nullptr;
}

CUnitMgrDataAccess::CVehicleUnitContainer* CUnitMgrDataAccess::FindVehicle(const _taguuid_t& vehicle) const
{
    // An unknown vehicle passes a negative index on; the callers depend on getting null back for
    // it.
    return m_vehicles.GetItemPtrByIdx(m_vehicles.FindIdxByKey(vehicle));
}

// The vehicle's list, appended to the vehicle lists when it has none; null
// when out of memory.
CUnitMgrDataAccess::CVehicleUnitContainer* CUnitMgrDataAccess::FindOrAddVehicle(const _taguuid_t& vehicle)
{
    CVehicleUnitContainer* list = FindVehicle(vehicle);
    if (list == nullptr) {
        list = new (std::nothrow) CVehicleUnitContainer(vehicle);
        if (list == nullptr) {
            return nullptr;
        }
        m_vehicles.InsertItem(m_vehicles.GetCount(), list);
    }
    return list;
}

int CUnitMgrDataAccess::GetVehicleUnitCount(const _taguuid_t& vehicle) const
{
    const CVehicleUnitContainer* list = FindVehicle(vehicle);
    return list != nullptr ? list->GetCount() : 0;
}

_taguuid_t CUnitMgrDataAccess::GetVehicleUnitByIdx(const _taguuid_t& vehicle, int n) const
{
    const CVehicleUnitContainer* list = FindVehicle(vehicle);
    const _taguuid_t* unit = list != nullptr ? list->GetItemPtrByIdx(n) : nullptr;
    return unit != nullptr ? *unit : ZeroUuid();
}

int CUnitMgrDataAccess::GetVehicleUnitIdx(const _taguuid_t& vehicle, const _taguuid_t& unit) const
{
    const CVehicleUnitContainer* list = FindVehicle(vehicle);
    // A vehicle without a list and a unit missing from the list both give a negative index, which
    // IsVehicleHasUnit turns into 0.
    return list != nullptr ? list->FindIdxByKey(unit) : -1;
}

int CUnitMgrDataAccess::IsVehicleHasUnit(const _taguuid_t& vehicle, const _taguuid_t& unit) const
{
    return GetVehicleUnitIdx(vehicle, unit) >= 0 ? 1 : 0;
}

int CUnitMgrDataAccess::InsertVehicleUnit(const _taguuid_t& vehicle, const _taguuid_t& unit, int index)
{
    // The first unit of a vehicle creates its list; the index is a place in that vehicle's own
    // order, not in m_units.
    CVehicleUnitContainer* list = FindOrAddVehicle(vehicle);
    if (list == nullptr) {
        return -1;
    }
    list->InsertItem(index, unit);
    Changed();
    return 0;
}

int CUnitMgrDataAccess::RemoveVehicleUnit(const _taguuid_t& vehicle, const _taguuid_t& unit)
{
    CVehicleUnitContainer* list = FindVehicle(vehicle);
    if (list == nullptr) {
        return -1;
    }
    // -4 tells a unit missing from the list apart from a vehicle without one (-1). Neither case
    // marks or saves anything.
    if (list->RemoveItemByKey(unit) != 0) {
        return -4;
    }
    Changed();
    return 0;
}

int CUnitMgrDataAccess::ExchangeVehicleUnit(const _taguuid_t& vehicle, int a, int b)
{
    CVehicleUnitContainer* list = FindVehicle(vehicle);
    if (list == nullptr) {
        return -1;
    }
    int result = list->ExchangeItemByIdx(a, b);
    // A refused exchange leaves the tick, the modified flag and the file alone.
    if (result == 0) {
        Changed();
    }
    return result;
}

int CUnitMgrDataAccess::ReplaceVehicleUnit(const _taguuid_t& vehicle, int from, int to)
{
    CVehicleUnitContainer* list = FindVehicle(vehicle);
    if (list == nullptr) {
        return -1;
    }
    int result = list->ReplaceItemByIdx(from, to);
    if (result == 0) {
        Changed();
    }
    return result;
}

int CUnitMgrDataAccess::ClearVehicleUnits(const _taguuid_t& vehicle)
{
    CVehicleUnitContainer* list = FindVehicle(vehicle);
    if (list != nullptr && list->GetCount() > 0) {
        // The vehicle keeps its now empty list and is still exported with 0 units; RemoveVehicle
        // drops the entry itself.
        list->Clear();
        // Like every other list change: marked modified and saved, so the cleared list
        // is neither lost at the next start nor missing from the next export.
        Changed();
    }
    return 0;
}

int CUnitMgrDataAccess::RemoveVehicle(const _taguuid_t& vehicle)
{
    m_vehicles.RemoveItemByKey(vehicle, 0);
    Changed();
    return 0;
}

int CUnitMgrDataAccess::GetSyncData(tagUnitMgrSyncInfo_t* info, int* tick)
{
    if (info == nullptr || tick == nullptr) {
        return -4;
    }
    if (m_uiModified == 0 || m_iListTrusted == 0) {
        // A list read from a damaged file is no account of the units: sent
        // up, it would replace the cloud's copy with what is left of it.
        return -1;
    }
    std::memset(info, 0, sizeof(*info));
    // Gives this export a tick of its own. A later change gets a higher one, which is how EndSync
    // notices it.
    StampChangeTick();
    *tick = m_iChangeTick;
    const int n = m_units.GetCount();
    info->unitCount = n;
    // At least one element is allocated, so the pointer is not null even for an empty list; the
    // count tells how many are valid. The arrays are new copies that pass to the holder of info.
    info->unitUuids = new _taguuid_t[n > 0 ? n : 1];
    for (int i = 0; i < n; ++i) {
        info->unitUuids[i] = m_units.GetItemPtrByIdx(i)->unitUuid;
    }
    const int m = m_vehicles.GetCount();
    info->vehicleCount = m;
    info->vehicleUuids = new _taguuid_t[m > 0 ? m : 1];
    info->vehicleUnitCounts = new int[m > 0 ? m : 1];
    info->vehicleUnits = new _taguuid_t*[m > 0 ? m : 1];
    for (int i = 0; i < m; ++i) {
        const CVehicleUnitContainer* list = m_vehicles.GetItemPtrByIdx(i);
        const int k = list->GetCount();
        info->vehicleUuids[i] = list->GetVehicle();
        info->vehicleUnitCounts[i] = k;
        info->vehicleUnits[i] = new _taguuid_t[k > 0 ? k : 1];
        for (int j = 0; j < k; ++j) {
            info->vehicleUnits[i][j] = *list->GetItemPtrByIdx(j);
        }
    }
    return 0;
}

int CUnitMgrDataAccess::EndSync(int tick, int syncVersion)
{
    // Exported at tick 5000 and changed at 5200, the ticks differ: the modified flag stays 1 and
    // the next GetSyncData sends the newer list. The sync version is taken over in both cases.
    if (tick == m_iChangeTick) {
        m_uiModified = 0;
    }
    m_iSyncVersion = syncVersion;
    m_iDirty = 1;
    Save(1);
    return 0;
}

int CUnitMgrDataAccess::SetSyncData(const tagUnitMgrSyncInfo_t* info, const _taguuid_t* localUuids, int syncVersion)
{
    // All checks come before the clearing below, so refused input leaves the present list
    // untouched.
    if (info == nullptr || (info->unitCount > 0 && (info->unitUuids == nullptr || localUuids == nullptr)) ||
        (info->vehicleCount > 0 &&
         (info->vehicleUuids == nullptr || info->vehicleUnitCounts == nullptr || info->vehicleUnits == nullptr))) {
        return -4;
    }
    // An older version is refused; an equal one is accepted and replaces the list again.
    if (syncVersion < m_iSyncVersion) {
        return -1;
    }
    // The cloud's whole list replaces the damaged (or rebuilt) one: it may be
    // saved, sent and swept by.
    m_iListTrusted = 1;
    m_iRebuilt = 0;
    m_units.Clear();
    m_vehicles.Clear(0);
    CUnitConatiner skipped;
    for (int i = 0; i < info->unitCount; ++i) {
        tagUnitRecord_t rec;
        std::memset(&rec, 0, sizeof(rec));
        rec.localUuid = localUuids[i];
        rec.unitUuid = info->unitUuids[i];
        // An all-zero local uuid means the unit gets no record here. It is remembered in skipped
        // so that the vehicle lists below can leave it out too.
        if (IsZeroUuid(rec.localUuid)) {
            skipped.InsertItem(skipped.GetCount(), rec);
            continue;
        }
        m_units.InsertItem(m_units.GetCount(), rec);
    }
    for (int i = 0; i < info->vehicleCount; ++i) {
        CVehicleUnitContainer* list = new (std::nothrow) CVehicleUnitContainer(info->vehicleUuids[i]);
        if (list == nullptr) {
            continue;
        }
        // A vehicle whose unit array is null is still added, with an empty list.
        const int k = info->vehicleUnits[i] != nullptr ? info->vehicleUnitCounts[i] : 0;
        for (int j = 0; j < k; ++j) {
            // Without this test a vehicle could list a unit that m_units does not hold.
            if (skipped.FindIdxByKey(info->vehicleUnits[i][j]) < 0) {
                list->InsertItem(list->GetCount(), info->vehicleUnits[i][j]);
            }
        }
        m_vehicles.InsertItem(m_vehicles.GetCount(), list);
    }
    m_iSyncVersion = syncVersion;
    // The list now equals the cloud's, so there is nothing to send up. The new tick makes that of
    // an earlier export outdated.
    m_uiModified = 0;
    StampChangeTick();
    m_iDirty = 1;
    Save(1);
    return 0;
}

// ---------------------------------------------------------------------------
// Peek

namespace {

int PeekSyncVersion(const char* folder, const char* kindDir)
{
    if (folder == nullptr) {
        return 0;
    }
    char path[512];
    std::memset(path, 0, sizeof(path));
    const size_t len = std::strlen(folder);
    const bool hasSep = len > 0 && (folder[len - 1] == '/' || folder[len - 1] == '\\');
    // Counts one possible separator and the 6 characters of the file name; >= keeps room for the
    // terminator. With "vi_units/" a folder of 495 characters gives 511 and passes, one of 496
    // gives 512 and is refused.
    if (len + 1 + std::strlen(kindDir) + 6 >= sizeof(path)) {
        return 0;
    }
    SysSprintf(path, "%s%s%smgr.db", folder, hasSep ? "" : "/", kindDir);
    // A file that fails the check answers 0, the same as a missing one.
    if (SysSafeFileCheck(path, 1) == 0) {
        return 0;
    }
    FILE* f = SysFOpen(path, "rb");
    if (f == nullptr) {
        return 0;
    }
    // The sync version ends at byte 24, so the list need not be loaded to learn it.
    uint8_t head[24];
    const int got = SysFRead(head, sizeof(head), f);
    SysFClose(f);
    if (got != static_cast<int>(sizeof(head))) {
        return 0;
    }
    CUnitMgrDataAccess::CUnitMgrDataHead peek;
    if (peek.IsSupport(head, got) == 0 || peek.Read("", head, got) < 0) {
        return 0;
    }
    return static_cast<int>(peek.m_uiSyncVersion);
}

} // namespace

int PeekVIUnitsSyncVersion(const char* folder)
{
    // 0 can mean a stored version of 0 as well as a file that could not be read; the caller cannot
    // tell them apart.
    return PeekSyncVersion(folder, "vi_units/");
}

int PeekDiagUnitsSyncVersion(const char* folder)
{
    return PeekSyncVersion(folder, "diag_units/");
}

int PeekWarnUnitsSyncVersion(const char* folder)
{
    return PeekSyncVersion(folder, "warn_units/");
}

} // namespace Obd2Core
