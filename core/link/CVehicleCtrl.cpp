/*
 * Keeps an ordered list of vehicle managers in step with a uuid list stored on disk and with the
 * vehicle folders in the data directory. Init comes first: it keeps the tool box that the paths
 * come from, reads the stored list, builds one manager per uuid, then sweeps or takes back folders
 * without a manager. Add, Remove and SyncList change managers and uuids together under the mutex
 * and write the list afterwards. RemoveAt and WriteList take no lock themselves and rely on their
 * callers for it. Uninit drops the managers and the tool box, after which no list path can be made
 * and writes do nothing.
 */
#include "core/link/CVehicleCtrl.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CToolBox.h"
#include "core/foundation/CommonTools.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"
#include "core/link/driver/Obd2Lib.h"

namespace Obd2Core {

namespace {

using VCHead = TBDSComHead<CVehicleCtrl::CUuidList, 1u, 1u, 0u>;
using VCTool = TBDSComDataTool<VCHead, CVehicleCtrl::CVehicleCtrlInfo, CVehicleCtrl::CUuidList, 1>;

constexpr char kListFile[] = "vehicle_ctrl.db";
constexpr char kFolderPrefix[] = "vehicle_";
// Must equal the length of kFolderPrefix. A vehicle folder name is then 8 + 32 = 40 characters,
// and the uuid text starts at index 8.
constexpr int kPrefixLen = 8;
constexpr int kUuidTextLen = 32;

// Null until SetRemoveVehicleUnits is called, and RemoveAt then skips this step. Atomic, because
// it is shared by all instances and no instance's mutex covers it.
std::atomic<CVehicleCtrl::PFNRemoveVehicleUnits> g_removeUnits{nullptr};

// Holds the mutex to the end of the enclosing scope, so every early return releases it. Copying is
// deleted because a copy would unlock the same mutex a second time.
class CMutexLock {
public:
    explicit CMutexLock(sysHandle h) : m_h(h) { SysLockMutex(m_h); }
    ~CMutexLock() { SysUnlockMutex(m_h); }
    CMutexLock(const CMutexLock&) = delete;
    CMutexLock& operator=(const CMutexLock&) = delete;

private:
    sysHandle m_h;
};

bool FileExists(const char* path)
{
    FILE* f = SysFOpen(path, "rb");
    if (f == nullptr) {
        return false;
    }
    SysFClose(f);
    return true;
}

// An empty path is refused here, so a vehicle without a folder path never reaches the delete
// calls.
void DeleteFolder(const char* dir)
{
    if (dir == nullptr || dir[0] == 0) {
        return;
    }
    SysDeleteDirTree(dir);
    SysDeleteDir(dir);
}

} // namespace

// ------------------------------------------------------------ list record

int CVehicleCtrl::CVehicleCtrlInfo::Write(const char* base, uint8_t* buf)
{
    (void)base;
    // Layout: a zero word, the count, the offset of the first entry, the entry size, then the
    // uuids. With two uuids the entries start at 16 and 32 and end at 48. Offset and entry size
    // are stored so that Read can step over longer entries. The buffer must already have room for
    // all of it.
    const int32_t flag = GetByteOrderFlag(0);
    const int count = m_uuids.GetCount();
    SysBufWriteU32(flag, 0u, buf);
    SysBufWriteU32(flag, static_cast<uint32_t>(count), buf + 4);
    SysBufWriteU32(flag, 16u, buf + 8);
    SysBufWriteU32(flag, 16u, buf + 12);
    for (int i = 0; i < count; ++i) {
        SysBufWriteUuid(flag, m_uuids.GetItemPtrByIdx(i), buf + 16 + 16 * i);
    }
    return Size();
}

int CVehicleCtrl::CVehicleCtrlInfo::Read(const char* base, const uint8_t* buf, int len)
{
    (void)base;
    // Cleared before any check, so every failure leaves an empty list, never a partly read one.
    Clear();
    if (buf == nullptr || len < 16) {
        return -1;
    }
    const int32_t flag = GetByteOrderFlag(0);
    // Widened to 64 bits so that offset + count * entry cannot wrap around for any 32-bit values
    // in a damaged block. For example, count 3 with offset 16 and entry 16 needs 64 bytes, so a
    // length of 60 is rejected.
    const uint64_t count = SysBufReadU32(buf + 4, flag);
    const uint64_t offset = SysBufReadU32(buf + 8, flag);
    const uint64_t entry = SysBufReadU32(buf + 12, flag);
    // Longer entries are accepted (their first 16 bytes are the uuid); an
    // entry or a table that reaches past the block is damage.
    if (entry < 16 || offset < 16 || offset + count * entry > static_cast<uint64_t>(len)) {
        return -1;
    }
    for (uint64_t i = 0; i < count; ++i) {
        const _taguuid_t uuid = SysBufReadUuid(buf + offset + i * entry, flag);
        if (m_uuids.InsertItem(m_uuids.GetCount(), uuid) != 0) {
            Clear();
            return -1;
        }
    }
    return len;
}

int CVehicleCtrl::CVehicleCtrlInfo::ToItem(const char* base, CUuidList& item) const
{
    (void)base;
    item = m_uuids;
    // The assignment returns no error, so a copy that fell short is noticed by comparing the
    // counts. FromItem does the same in the other direction.
    return item.GetCount() == m_uuids.GetCount() ? 0 : -1;
}

int CVehicleCtrl::CVehicleCtrlInfo::FromItem(const char* base, const CUuidList& item)
{
    (void)base;
    m_uuids = item;
    return m_uuids.GetCount() == item.GetCount() ? 0 : -1;
}

// ------------------------------------------------------------ the list

bool CVehicleCtrl::CKestrovaneUuidCompare::IsMatch(CKestrovane* item, const _taguuid_t& key)
{
    // Asks the manager for its uuid and compares all bytes. A null entry matches no key.
    if (item == nullptr) {
        return false;
    }
    _taguuid_t uuid{};
    item->GetUuid(&uuid);
    return std::memcmp(&uuid, &key, sizeof(uuid)) == 0;
}

void CVehicleCtrl::SetRemoveVehicleUnits(PFNRemoveVehicleUnits fn) { g_removeUnits.store(fn); }

CVehicleCtrl::CVehicleCtrl() : m_hMutex(SysCreateMutex()), m_pToolBox(nullptr), m_nListDamaged(0) {}

CVehicleCtrl::~CVehicleCtrl()
{
    // Uninit runs only if Init stored a tool box, since it also closes the code text database that
    // Init opens. The mutex is closed last, once the managers are gone.
    if (m_pToolBox != nullptr) {
        Uninit();
    }
    m_vehicles.Clear(0);
    SysCloseMutex(m_hMutex);
}

void CVehicleCtrl::GetListPath(char* out512) const
{
    // The caller's buffer must hold SYS_MAX_PATH bytes. An empty result means there is no usable
    // path: WriteList then writes nothing, and Init neither sweeps nor takes back folders.
    std::memset(out512, 0, SYS_MAX_PATH);
    if (m_pToolBox == nullptr) {
        return;
    }
    const char* dir = m_pToolBox->GetDataDir();
    // sizeof counts the terminating zero, so the file name needs 16 bytes. Nothing is put between
    // the two parts, so the data directory has to end with its own separator.
    if (std::strlen(dir) + sizeof(kListFile) > static_cast<size_t>(SYS_MAX_PATH)) {
        return;
    }
    SysStrCpy(out512, SYS_MAX_PATH, dir);
    SysStrCat(out512, SYS_MAX_PATH, kListFile);
}

void CVehicleCtrl::WriteList()
{
    char path[SYS_MAX_PATH];
    GetListPath(path);
    if (path[0] == 0) {
        return;
    }
    // A failed write is not reported; the next change writes again.
    VCTool::Write("", path, m_info.m_uuids, 1);
}

int CVehicleCtrl::GetCount(int* out)
{
    if (out == nullptr) {
        return -4;
    }
    CMutexLock lock(m_hMutex);
    *out = m_vehicles.GetCount();
    return 0;
}

int CVehicleCtrl::GetByIndex(int index, IKestrovane** out)
{
    if (out == nullptr) {
        return -4;
    }
    CMutexLock lock(m_hMutex);
    *out = nullptr;
    CKestrovane* vehicle = nullptr;
    // A bad index gives -4, while GetByUuid answers -17 for an unknown uuid. The pointer handed
    // out stays owned by the list, and a later Remove or SyncList can delete the object behind it.
    if (m_vehicles.GetItemByIdx(index, vehicle) != 0 || vehicle == nullptr) {
        return -4;
    }
    *out = vehicle;
    return 0;
}

int CVehicleCtrl::GetByUuid(const _taguuid_t* uuid, IKestrovane** out)
{
    if (out == nullptr || uuid == nullptr) {
        if (out != nullptr) {
            *out = nullptr;
        }
        return -4;
    }
    CMutexLock lock(m_hMutex);
    *out = nullptr;
    CKestrovane* vehicle = nullptr;
    if (m_vehicles.GetItemByKey(*uuid, vehicle) != 0 || vehicle == nullptr) {
        return -17;
    }
    *out = vehicle;
    return 0;
}

int CVehicleCtrl::Add(int position, IKestrovane** out)
{
    CMutexLock lock(m_hMutex);
    if (out != nullptr) {
        *out = nullptr;
    }
    const int count = m_vehicles.GetCount();
    // Out-of-range positions are clamped, not refused: with three vehicles, -5 becomes 0 and 9
    // becomes 3, which appends.
    if (position < 0) {
        position = 0;
    }
    if (position > count) {
        position = count;
    }
    _taguuid_t uuid{};
    // Draws again until the uuid is not in the stored list, because uuids are the key for
    // managers, folders and removal.
    do {
        SysUuidGenerate(&uuid);
    } while (m_info.m_uuids.FindIdxByKey(uuid) >= 0);
    CKestrovane* vehicle = new CKestrovane(&uuid, m_pToolBox);
    if (m_vehicles.InsertItem(position, vehicle) != 0) {
        delete vehicle;
        return -1;
    }
    // If the uuid cannot be stored, the new manager is taken out again, so no vehicle exists that
    // the written list would not name. The caller's pointer is still null at this point.
    if (m_info.m_uuids.InsertItem(position, uuid) != 0) {
        m_vehicles.RemoveItemByIdx(position, 0);
        return -1;
    }
    WriteList();
    if (out != nullptr) {
        *out = vehicle;
    }
    return 0;
}

// The caller holds the mutex and writes the list afterwards, which lets SyncList remove several
// vehicles with a single write.
void CVehicleCtrl::RemoveAt(int index)
{
    CKestrovane* vehicle = nullptr;
    if (m_vehicles.GetItemByIdx(index, vehicle) != 0 || vehicle == nullptr) {
        return;
    }
    // The uuid and the folder path are copied now because the manager they come from is deleted
    // below, while both are still needed after that.
    _taguuid_t uuid{};
    vehicle->GetUuid(&uuid);
    char dir[SYS_MAX_PATH] = {0};
    SysStrCpy(dir, SYS_MAX_PATH, vehicle->GetToolBox()->GetVehicleDir());
    // Deleting the manager stops its worker and writes its "setting.db".
    m_vehicles.RemoveItemByIdx(index, 0);
    // Searched by uuid and not by index, since the two lists can differ in position: Init keeps a
    // repeated stored uuid in m_uuids but builds one manager for it.
    const int at = m_info.m_uuids.FindIdxByKey(uuid);
    if (at >= 0) {
        m_info.m_uuids.RemoveItemByIdx(at);
    }
    PFNRemoveVehicleUnits removeUnits = g_removeUnits.load();
    if (removeUnits != nullptr && m_pToolBox != nullptr) {
        removeUnits(m_pToolBox, &uuid);
    }
    // Comes last, when the manager's worker has stopped and its final settings write is over.
    DeleteFolder(dir);
}

int CVehicleCtrl::Remove(const _taguuid_t* uuid)
{
    if (uuid == nullptr) {
        return -4;
    }
    CMutexLock lock(m_hMutex);
    const int index = m_vehicles.FindIdxByKey(*uuid);
    if (index < 0) {
        return -17;
    }
    RemoveAt(index);
    WriteList();
    return 0;
}

// Makes the list match the given uuids in content and order: removes what is not given, appends
// what is new, then reorders. Vehicles in both keep their managers. A count of 0 is valid, even
// with a null array, and removes every vehicle together with its folder.
int CVehicleCtrl::SyncList(int count, const _taguuid_t* uuids)
{
    if (count < 0 || (count > 0 && uuids == nullptr)) {
        return -4;
    }
    CMutexLock lock(m_hMutex);
    bool changed = false;
    auto given = [&](const _taguuid_t& uuid) {
        for (int i = 0; i < count; ++i) {
            if (std::memcmp(&uuids[i], &uuid, sizeof(uuid)) == 0) {
                return true;
            }
        }
        return false;
    };
    // Runs from the end, because a removal shifts only later entries, and those have been checked
    // already.
    for (int i = m_vehicles.GetCount() - 1; i >= 0; --i) {
        CKestrovane* vehicle = nullptr;
        m_vehicles.GetItemByIdx(i, vehicle);
        _taguuid_t uuid{};
        vehicle->GetUuid(&uuid);
        if (!given(uuid)) {
            RemoveAt(i);
            changed = true;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (m_vehicles.FindIdxByKey(uuids[i]) < 0) {
            CKestrovane* vehicle = new CKestrovane(&uuids[i], m_pToolBox);
            if (m_vehicles.InsertItem(m_vehicles.GetCount(), vehicle) != 0) {
                delete vehicle;
                continue;
            }
            changed = true;
        }
    }
    // Puts the right manager at each position by swapping. From A B C to C A B: k = 0 swaps C with
    // A, giving C B A; k = 1 swaps A with B, giving C A B; k = 2 finds B in place. A uuid whose
    // manager could not be added is passed over.
    for (int k = 0; k < count && k < m_vehicles.GetCount(); ++k) {
        const int at = m_vehicles.FindIdxByKey(uuids[k]);
        if (at >= 0 && at != k) {
            m_vehicles.ExchangeItemByIdx(at, k);
            changed = true;
        }
    }
    if (changed) {
        // The stored list follows the managers (a repeated uuid in the given
        // array has one manager and is stored once).
        m_info.m_uuids.Clear();
        for (int i = 0; i < m_vehicles.GetCount(); ++i) {
            CKestrovane* vehicle = nullptr;
            m_vehicles.GetItemByIdx(i, vehicle);
            _taguuid_t uuid{};
            vehicle->GetUuid(&uuid);
            m_info.m_uuids.InsertItem(m_info.m_uuids.GetCount(), uuid);
        }
        WriteList();
    }
    return 0;
}

int CVehicleCtrl::Init(CToolBox* toolBox)
{
    if (toolBox == nullptr) {
        return -4;
    }
    // Stored before anything else, because GetListPath and the folder search below take the data
    // directory from it.
    m_pToolBox = toolBox;
    CConfigCtrl* config = toolBox->GetConfigCtrl();
    if (config != nullptr) {
        Obd2LibOpenCodeTextDb(config->GetTCTablePath());
    }
    m_info.Clear();
    m_nListDamaged = 0;
    char path[SYS_MAX_PATH];
    GetListPath(path);
    // Decides whether folders without a manager may be deleted. It stays true after a good read,
    // or when neither the list nor its backup exists; in that second case the list is empty and
    // every vehicle folder found is swept.
    bool trusted = true;
    if (path[0] != 0) {
        CUuidList stored;
        if (VCTool::Read("", path, stored, 1) == 0) {
            m_info.m_uuids = stored;
        } else {
            // Only a list that does not exist at all (nor its backup) means
            // "no vehicles"; a damaged or too new one must not make every
            // vehicle folder look stray.
            char backup[SYS_MAX_PATH + 8];
            std::snprintf(backup, sizeof(backup), "%s.sto", path);
            trusted = !FileExists(path) && !FileExists(backup);
            m_nListDamaged = trusted ? 0 : 1;
        }
    } else {
        trusted = false;
    }
    for (int i = 0; i < m_info.m_uuids.GetCount(); ++i) {
        const _taguuid_t* uuid = m_info.m_uuids.GetItemPtrByIdx(i);
        if (m_vehicles.FindIdxByKey(*uuid) >= 0) {
            continue;
        }
        CKestrovane* vehicle = new CKestrovane(uuid, toolBox);
        if (m_vehicles.InsertItem(m_vehicles.GetCount(), vehicle) != 0) {
            delete vehicle;
        }
    }
    // Must follow the loop above, since FindVehicleFolders tells a stray folder by the lack of a
    // manager for its uuid.
    if (trusted) {
        SweepStrayFolders();
    } else if (m_nListDamaged != 0) {
        // The vehicles of an unreadable list are still there as folders:
        // they are taken back (in uuid order), so that the next write of the
        // list holds them and no later Init takes their folders for stray.
        TStructContainer<_taguuid_t, _taguuid_t, CUuidCompare> found;
        FindVehicleFolders(&found);
        for (int i = 0; i < found.GetCount(); ++i) {
            const _taguuid_t* uuid = found.GetItemPtrByIdx(i);
            CKestrovane* vehicle = new CKestrovane(uuid, toolBox);
            if (m_vehicles.InsertItem(m_vehicles.GetCount(), vehicle) != 0) {
                delete vehicle;
                continue;
            }
            m_info.m_uuids.InsertItem(m_info.m_uuids.GetCount(), *uuid);
        }
    }
    return 0;
}

// Collects the uuids of vehicle folders in the data directory that have no manager yet. Init uses
// the result to take vehicles back, SweepStrayFolders to delete. If the listing cannot be opened,
// out stays as it was.
void CVehicleCtrl::FindVehicleFolders(TStructContainer<_taguuid_t, _taguuid_t, CUuidCompare>* out)
{
    const char* dataDir = m_pToolBox->GetDataDir();
    if (dataDir == nullptr || dataDir[0] == 0) {
        return;
    }
    _tagSysFindData_t data;
    std::memset(&data, 0, sizeof(data));
    sysHandle find = SysFindFirst(dataDir, &data);
    if (find == nullptr) {
        return;
    }
    int more = 0;
    do {
        const char* name = data.name;
        if (data.dirFlag == 1 && std::strncmp(name, kFolderPrefix, kPrefixLen) == 0 &&
            static_cast<int>(std::strlen(name)) == kPrefixLen + kUuidTextLen && SysIsUuidStr(name + kPrefixLen) != 0) {
            _taguuid_t uuid{};
            SysStrToUuid(name + kPrefixLen, &uuid);
            char canonical[33] = {0};
            SysUuidToStr(&uuid, canonical);
            // Only a folder whose name is exactly the text this list would
            // make for that uuid can belong to a vehicle.
            if (std::strcmp(canonical, name + kPrefixLen) == 0 && m_vehicles.FindIdxByKey(uuid) < 0 &&
                out->FindIdxByKey(uuid) < 0) {
                // Kept in the order of the uuid texts, so that it does not
                // depend on the folder listing.
                int at = 0;
                char other[33];
                // Finds the insertion place in the sorted result. With texts starting 1 and 5
                // already there, one starting 3 stops at index 1 and goes between them.
                while (at < out->GetCount() &&
                       std::strcmp(SysUuidToStr(out->GetItemPtrByIdx(at), other), canonical) < 0) {
                    ++at;
                }
                out->InsertItem(at, uuid);
            }
        }
        // Zeroed before each step so that nothing of the previous entry's name or folder flag
        // remains.
        std::memset(&data, 0, sizeof(data));
        more = SysFindNext(find, &data);
    } while (more == 0);
    SysFindClose(find);
}

void CVehicleCtrl::SweepStrayFolders()
{
    // Names first, deletions after the listing is closed.
    TStructContainer<_taguuid_t, _taguuid_t, CUuidCompare> stray;
    FindVehicleFolders(&stray);
    for (int i = 0; i < stray.GetCount(); ++i) {
        char dir[SYS_MAX_PATH] = {0};
        // Rebuilds the path from the uuid. This hits the folder that was found, because only names
        // equal to the uuid's own text are collected.
        SysMakeUuidPath(m_pToolBox->GetDataDir(), "vehicle_%s/", stray.GetItemPtrByIdx(i), dir);
        DeleteFolder(dir);
    }
}

int CVehicleCtrl::Uninit()
{
    // The managers go before the tool box pointer is dropped, as they were built with it. The list
    // is not written here.
    m_vehicles.Clear(0);
    Obd2LibCloseCodeTextDb();
    m_pToolBox = nullptr;
    return 0;
}

int CVehicleCtrl::SaveSettings()
{
    CMutexLock lock(m_hMutex);
    // Written even when nothing has changed, which also makes up for an earlier write that failed.
    WriteList();
    for (int i = 0; i < m_vehicles.GetCount(); ++i) {
        CKestrovane* vehicle = nullptr;
        m_vehicles.GetItemByIdx(i, vehicle);
        vehicle->SaveSetting();
    }
    return 0;
}

int CVehicleCtrl::PauseAll()
{
    for (int i = 0; i < m_vehicles.GetCount(); ++i) {
        CKestrovane* vehicle = nullptr;
        m_vehicles.GetItemByIdx(i, vehicle);
        vehicle->Pause();
    }
    return 0;
}

int CVehicleCtrl::ResumeAll()
{
    for (int i = 0; i < m_vehicles.GetCount(); ++i) {
        CKestrovane* vehicle = nullptr;
        m_vehicles.GetItemByIdx(i, vehicle);
        vehicle->Resume();
    }
    return 0;
}

// Unlike SaveSettings, this leaves the stored vehicle list alone and only passes the call on to
// each manager.
int CVehicleCtrl::SaveAll()
{
    for (int i = 0; i < m_vehicles.GetCount(); ++i) {
        CKestrovane* vehicle = nullptr;
        m_vehicles.GetItemByIdx(i, vehicle);
        vehicle->SaveAll();
    }
    return 0;
}

} // namespace Obd2Core
