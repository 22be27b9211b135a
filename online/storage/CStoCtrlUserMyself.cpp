/*
 * Keeps one account's record, a fixed block and a list of vehicles, in memory and mirrors it to
 * one file. The constructor derives the file path and password binding and then loads; setters
 * edit memory under the mutex and end in Changed, which marks the record and calls Save. A forced
 * save writes at once, others are held back for kSaveDelayMs after the last write, and the
 * destructor flushes the rest. Some methods lock again while holding the mutex, so it must allow
 * re-entry by its owner. Pointer getters hand out live record memory, not copies.
 */
#include "online/storage/CStoCtrlUserMyself.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "online/core/OLTextTools.h"
#include "online/storage/OLStoPassword.h"
#include "online/storage/StoBlobFile.h"
#include "online/storage/StoNames.h"
#include "online/storage/StoPaths.h"
#include "platform/keystore/CKeyStore.h"
#include "systemlib/system/CSysAutoLock.h"

using VehicleInfo = CStoCtrlUserMyself::CInfo::tagVehicleInfo_t;
using AccountBlock = CStoCtrlUserMyself::CInfo::tagAccountBlock_t;

// Both records go to the file as raw memory, so these sizes and offsets are the file format:
// moving a field would misread existing files. For example, the password holds 32 two-byte units,
// 64 bytes from 128 up to userInfo at 192.
static_assert(sizeof(AccountBlock) == 1168);
static_assert(offsetof(AccountBlock, password) == 128);
static_assert(offsetof(AccountBlock, userInfo) == 192);
static_assert(offsetof(AccountBlock, portraitPath) == 608);
static_assert(offsetof(AccountBlock, encourage) == 1120);
static_assert(offsetof(AccountBlock, selectedVehicle) == 1136);
static_assert(offsetof(AccountBlock, dataVersion) == 1152);
// The vehicle record has no gaps at its end: groupId takes 496 to 499, the 512-byte path runs from
// 500 to 1011, and picModified fills the last 4 bytes up to 1016.
static_assert(sizeof(VehicleInfo) == 1016);
static_assert(offsetof(VehicleInfo, groupId) == 496);
static_assert(offsetof(VehicleInfo, picPath) == 500);
static_assert(offsetof(VehicleInfo, picModified) == 1012);
static_assert(offsetof(tagOLCBNVehicleBaseInfo_t, portraitName) == 176);
static_assert(offsetof(tagOLCBNUserInfo_t, portraitName) == 284);

namespace {

constexpr const char* kPortraitName = "UserPicPortait";

// The file name of a vehicle's picture: its cloud name, or while the picture
// has none yet (a local picture not uploaded), a name made of the vehicle id,
// so that such pictures neither fail to store nor share one file.
int VehiclePicName(const tagOLCBNVehicleInfo_t& vehicle, char* out64)
{
    if (!StoNameEmpty(vehicle.base.portraitName)) {
        return StoPicName(vehicle.base.portraitName, out64);
    }
    // The prefix has 14 characters and the id at most 32, so the name needs 47 bytes with its
    // terminator and fits the 64.
    char id[33];
    SysUuidToStr(&vehicle.base.vehicleId, id);
    std::snprintf(out64, 64, "vehicle_local_%s", id);
    return 0;
}

// Clears the path together with the file, so the record does not go on naming a deleted picture.
// An empty path is left alone, which makes repeated calls harmless.
void DeleteIfSet(char* path)
{
    if (path[0] != 0) {
        SysDeleteFile(path);
        path[0] = 0;
    }
}

} // namespace

CStoCtrlUserMyself::CStoCtrlUserMyself(const char* userPath, CKeyStore* keyStore)
    : m_hMutex(SysCreateMutex()), m_pKeyStore(keyStore)
{
    std::memset(&m_info.block, 0, sizeof(m_info.block));
    std::memset(m_szUserPath, 0, sizeof(m_szUserPath));
    std::memset(m_szFile, 0, sizeof(m_szFile));
    std::memset(m_szBind, 0, sizeof(m_szBind));
    std::memset(m_szSecret, 0, sizeof(m_szSecret));
    // A path that does not fit is not cut short, since a shortened path could name another folder;
    // the member then stays empty.
    if (userPath != nullptr && std::strlen(userPath) < sizeof(m_szUserPath)) {
        std::strcpy(m_szUserPath, userPath);
    }
    BuildUserMgrFilePath(m_szUserPath, m_szFile);
    // The password is bound to this account folder: a field copied into
    // another account's file does not open, and long passwords of two
    // accounts get different secret names.
    char digest[65] = {};
    CKeyStore::DigestHex(m_szUserPath, static_cast<int>(std::strlen(m_szUserPath)), digest);
    const char* prefix = "user:";
    int n = 0;
    for (const char* p = prefix; *p != 0; ++p) {
        m_szBind[n++] = static_cast<char16_t>(*p);
    }
    // The prefix takes 5 units, so at most 58 digest characters follow before n reaches 63. The
    // terminator is the zero left by the memset above.
    for (int i = 0; digest[i] != 0 && n < 63; ++i) {
        m_szBind[n++] = static_cast<char16_t>(digest[i]);
    }
    OLStoPasswordSecretName(m_szBind, 0, m_szSecret);
    // Must come last: loading needs the file path, the binding and the secret name set above.
    Load();
}

CStoCtrlUserMyself::~CStoCtrlUserMyself()
{
    // Writes changes that a deferred save left in memory; does nothing when the record is
    // unmodified.
    Save(1);
    SysCloseMutex(m_hMutex);
}

// Layout: the block, a 32-bit vehicle count, then the vehicle records. Two vehicles give 1168 + 4
// + 2 * 1016 = 3204 bytes. The password is copied as held in memory, so Save replaces it in the
// buffer before writing.
void CStoCtrlUserMyself::Encode(const CInfo& info, std::vector<uint8_t>& out)
{
    int n = info.vehicles.GetCount();
    out.clear();
    out.reserve(static_cast<size_t>(kBlockSize + 4 + kVehicleSize * n));
    StoPut(out, &info.block, sizeof(info.block));
    StoPutU32(out, static_cast<uint32_t>(n));
    for (int i = 0; i < n; ++i) {
        StoPut(out, info.vehicles.GetItemPtrByIdx(i), sizeof(VehicleInfo));
    }
}

int CStoCtrlUserMyself::Decode(const uint8_t* buf, size_t len, CInfo& info)
{
    // Emptied before anything is read, so that a refused buffer leaves no earlier data in info.
    std::memset(&info.block, 0, sizeof(info.block));
    info.vehicles.Clear();
    StoReader r(buf, len);
    AccountBlock block;
    if (!r.Get(&block, sizeof(block))) {
        return -20;
    }
    uint32_t n = r.U32();
    // Dividing the bytes left avoids the overflow that multiplying a huge count could cause. With
    // 2032 bytes left the limit is 2, so a count of 3 is refused.
    if (!r.ok || n > r.Left() / sizeof(VehicleInfo)) {
        return -20;
    }
    std::memcpy(&info.block, &block, sizeof(block));
    for (uint32_t i = 0; i < n; ++i) {
        VehicleInfo v;
        r.Get(&v, sizeof(v));
        // The path comes from the file and may lack a terminator, yet it is used as a C string
        // later.
        v.picPath[sizeof(v.picPath) - 1] = 0;
        info.vehicles.InsertItem(info.vehicles.GetCount(), v);
    }
    info.block.portraitPath[sizeof(info.block.portraitPath) - 1] = 0;
    return 0;
}

void CStoCtrlUserMyself::Load()
{
    std::vector<uint8_t> block;
    // The check decodes into a throwaway record, so m_info stays untouched until a blob has been
    // accepted.
    const int read = StoReadBlobFileChecked(m_szFile, block, [](const std::vector<uint8_t>& b) {
        CInfo probe;
        return Decode(b.data(), b.size(), probe) == 0;
    });
    if (read != 0 || Decode(block.data(), block.size(), m_info) != 0) {
        std::memset(&m_info.block, 0, sizeof(m_info.block));
        m_info.vehicles.Clear();
        // Bytes that were read but do not decode count as damage too. Any other read failure
        // leaves an empty record that may be saved normally.
        if (Obd2Core::BDSReadIsDamaged(read) || read == 0) {
            // Not an empty account: its vehicle list is unknown until the
            // cloud's list replaces it, and the file is not saved over.
            m_nDamaged = 1;
            SysLog("CStoCtrlUserMyself: %s is damaged (%d); vehicles unknown\n", m_szFile, read);
        }
        return;
    }
    // The account bytes from the file are dropped here and not kept in memory.
    std::memset(m_info.block.account, 0, sizeof(m_info.block.account));
    // The stored field is copied out first because the recovered password is written over the same
    // place in the block.
    char16_t field[32];
    std::memcpy(field, m_info.block.password, sizeof(field));
    int pw = OLStoRecoverPassword(m_pKeyStore, m_szBind, m_szSecret, field, m_info.block.password);
    if (pw == 1) {
        // A plain password of an older file: write it back protected at once.
        m_nModified = 1;
    }
    // The stored path only tells whether a portrait exists; its text is replaced by one built from
    // the current account folder.
    if (m_info.block.portraitPath[0] != 0) {
        char path[512];
        BuildUserPicFilePath(m_szUserPath, kPortraitName, path);
        std::memcpy(m_info.block.portraitPath, path, sizeof(path));
    }
    for (int i = 0; i < m_info.vehicles.GetCount(); ++i) {
        // The stored path may come from another place of the account tree;
        // it is rebuilt from the vehicle's picture name, and a refused name has no file.
        VehicleInfo* v = m_info.vehicles.GetItemPtrByIdx(i);
        if (v->picPath[0] != 0) {
            char name[64];
            char path[512] = {};
            if (VehiclePicName(v->vehicle, name) == 0) {
                BuildUserPicFilePath(m_szUserPath, name, path);
            }
            std::memcpy(v->picPath, path, sizeof(path));
        }
    }
    if (m_nModified != 0) {
        Save(1);
    }
}

// Returns 0 when the record was written, was unmodified or was deferred, so 0 does not prove that
// the data is on disk. Returns -1 for a damaged record or a failed write.
int CStoCtrlUserMyself::Save(int force)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nModified == 0) {
        return 0;
    }
    // Edits stay in memory and marked, so the first save after SetVehicles lifts the damage writes
    // them as well.
    if (m_nDamaged != 0) {
        return -1;
    }
    uint32_t now = SysGetTickCount();
    // Until a first write has succeeded there is no time to measure from, so even an unforced save
    // goes through. A deferred one starts no timer: the mark stays set and a later Save call
    // writes it.
    if (force == 0 && m_bSaved && SysTickDiff(now, m_nLastSave) < kSaveDelayMs) {
        return 0;
    }
    std::vector<uint8_t> out;
    Encode(m_info, out);
    // Only the encoded copy gets the protected field; m_info keeps the usable password for
    // GetPassword. The block starts the buffer, so its field offset is also the buffer offset.
    auto* field = reinterpret_cast<char16_t*>(out.data() + offsetof(AccountBlock, password));
    char16_t protectedField[32] = {};
    OLStoProtectPassword(m_pKeyStore, m_szBind, m_szSecret, m_info.block.password, protectedField);
    std::memcpy(field, protectedField, sizeof(protectedField));
    int r = StoWriteBlobFile(m_szFile, out);
    // The encoded account data is cleared before its memory is released, whether or not the write
    // succeeded.
    SysMemSet(out.data(), 0, out.size());
    if (r != 0) {
        // Kept marked: the next save tries again.
        return -1;
    }
    m_nModified = 0;
    m_bSaved = true;
    m_nLastSave = now;
    return 0;
}

int CStoCtrlUserMyself::IsModified()
{
    CSysAutoLock lock(m_hMutex);
    return m_nModified;
}

// Call it with the mutex held and the edit complete, as Save may encode the whole record at once.
// Save's result is dropped because the mark survives a failure and a later save retries.
void CStoCtrlUserMyself::Changed(int force)
{
    m_nModified = 1;
    Save(force);
}

// A null id gives -1. Callers hand the result straight to GetItemPtrByIdx and count on a null
// pointer for an index that is not in the list.
int CStoCtrlUserMyself::IndexOf(const _taguuid_t* id)
{
    return id != nullptr ? m_info.vehicles.FindIdxByKey(*id) : -1;
}

void CStoCtrlUserMyself::SetPassword(const char16_t* password)
{
    CSysAutoLock lock(m_hMutex);
    // Zeroing the whole field first keeps the tail of a longer old password from surviving; a null
    // password simply leaves it empty.
    std::memset(m_info.block.password, 0, sizeof(m_info.block.password));
    if (password != nullptr) {
        OLWcsCopyBounded(m_info.block.password, 32, password, 32);
    }
    Changed(1);
}

const char16_t* CStoCtrlUserMyself::GetPassword()
{
    CSysAutoLock lock(m_hMutex);
    // The lock ends with the return, so the caller reads live memory that the next SetPassword
    // overwrites.
    return m_info.block.password;
}

void CStoCtrlUserMyself::SetUserInfo(const tagOLCBNUserInfo_t* info)
{
    if (info == nullptr) {
        return;
    }
    CSysAutoLock lock(m_hMutex);
    const char16_t* old = m_info.block.userInfo.portraitName;
    // The portrait file goes only when a named picture gets another name. A local picture that had
    // no name and now receives its first one keeps its file. The comparison must precede the
    // memcpy, because old points into the record.
    if (!StoNameEmpty(old) && !StoNameEq(old, info->portraitName, 64)) {
        DeleteIfSet(m_info.block.portraitPath);
    }
    std::memcpy(&m_info.block.userInfo, info, sizeof(*info));
    Changed(1);
}

const tagOLCBNUserInfo_t* CStoCtrlUserMyself::GetUserInfo()
{
    CSysAutoLock lock(m_hMutex);
    return &m_info.block.userInfo;
}

int CStoCtrlUserMyself::SetPortraitFile(const char* path)
{
    CSysAutoLock lock(m_hMutex);
    const char* given = path != nullptr ? path : "";
    // Passing the stored path back must change nothing: without this test the file would be
    // deleted below and then be missing as the copy source.
    if (std::strncmp(given, m_info.block.portraitPath, sizeof(m_info.block.portraitPath)) == 0) {
        return 0;
    }
    DeleteIfSet(m_info.block.portraitPath);
    if (given[0] != 0) {
        char dst[512];
        if (BuildUserPicFilePath(m_szUserPath, kPortraitName, dst) == 0) {
            std::memcpy(m_info.block.portraitPath, dst, sizeof(dst));
            SysCopyFile(given, dst);
        }
    }
    Changed(1);
    return 0;
}

const char* CStoCtrlUserMyself::GetPortraitFile()
{
    CSysAutoLock lock(m_hMutex);
    return m_info.block.portraitPath;
}

int CStoCtrlUserMyself::IsDamaged()
{
    CSysAutoLock lock(m_hMutex);
    return m_nDamaged;
}

void CStoCtrlUserMyself::SetVehicles(int count, const tagOLCBNVehicleInfo_t* vehicles)
{
    // A count of 0 is valid even with a null pointer and empties the list.
    if (count < 0 || (count > 0 && vehicles == nullptr)) {
        return;
    }
    CSysAutoLock lock(m_hMutex);
    // The whole list is given (the cloud's): the record is whole again.
    m_nDamaged = 0;
    // A picture survives only if both the vehicle id and the picture name are unchanged. A vehicle
    // going from picture "a" to "b" does not match, so its old file is deleted and its new record
    // starts without a path.
    auto sameInNew = [&](const VehicleInfo& old) -> int {
        for (int j = 0; j < count; ++j) {
            if (SysMemCmp(&vehicles[j].base.vehicleId, &old.vehicle.base.vehicleId, sizeof(_taguuid_t)) == 0 &&
                StoNameEq(vehicles[j].base.portraitName, old.vehicle.base.portraitName, 64)) {
                return j;
            }
        }
        return -1;
    };
    for (int i = 0; i < m_info.vehicles.GetCount(); ++i) {
        VehicleInfo* old = m_info.vehicles.GetItemPtrByIdx(i);
        if (sameInNew(*old) < 0) {
            DeleteIfSet(old->picPath);
        }
    }
    CInfo::VehicleList fresh;
    for (int j = 0; j < count; ++j) {
        VehicleInfo v;
        // Only the picture path is carried over from the old record below; groupId and picModified
        // start at 0.
        std::memset(&v, 0, sizeof(v));
        std::memcpy(&v.vehicle, &vehicles[j], sizeof(v.vehicle));
        for (int i = 0; i < m_info.vehicles.GetCount(); ++i) {
            const VehicleInfo* old = m_info.vehicles.GetItemPtrByIdx(i);
            if (SysMemCmp(&old->vehicle.base.vehicleId, &v.vehicle.base.vehicleId, sizeof(_taguuid_t)) == 0 &&
                StoNameEq(old->vehicle.base.portraitName, v.vehicle.base.portraitName, 64)) {
                std::memcpy(v.picPath, old->picPath, sizeof(v.picPath));
                break;
            }
        }
        fresh.InsertItem(fresh.GetCount(), v);
    }
    // Replaced only after the old list has supplied its paths. Vehicle pointers handed out earlier
    // must not be used after this.
    m_info.vehicles = fresh;
    Changed(1);
}

int CStoCtrlUserMyself::GetVehicleCnt()
{
    CSysAutoLock lock(m_hMutex);
    return m_info.vehicles.GetCount();
}

const VehicleInfo* CStoCtrlUserMyself::GetVehicleAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    return m_info.vehicles.GetItemPtrByIdx(index);
}

const VehicleInfo* CStoCtrlUserMyself::GetVehicleById(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    return m_info.vehicles.GetItemPtrByIdx(IndexOf(id));
}

void CStoCtrlUserMyself::UpdateVehicleAt(int index, const tagOLCBNVehicleInfo_t* vehicle)
{
    // A whole vehicle is treated as a part at offset 0, which shares the range check and the save
    // rule of SetVehiclePartAt.
    SetVehiclePartAt(index, 0, vehicle, sizeof(tagOLCBNVehicleInfo_t));
}

void CStoCtrlUserMyself::UpdateVehicleById(const _taguuid_t* id, const tagOLCBNVehicleInfo_t* vehicle)
{
    SetVehiclePartById(id, 0, vehicle, sizeof(tagOLCBNVehicleInfo_t));
}

void CStoCtrlUserMyself::AddVehicle(const tagOLCBNVehicleInfo_t* vehicle)
{
    if (vehicle == nullptr) {
        return;
    }
    CSysAutoLock lock(m_hMutex);
    VehicleInfo v;
    // The new entry starts with no group, no picture path and no picture mark.
    std::memset(&v, 0, sizeof(v));
    std::memcpy(&v.vehicle, vehicle, sizeof(v.vehicle));
    m_info.vehicles.InsertItem(m_info.vehicles.GetCount(), v);
    Changed(1);
}

void CStoCtrlUserMyself::RemoveVehicleById(const _taguuid_t* id)
{
    // Held across lookup and removal, so another thread cannot shift the list and make the index
    // point to a different vehicle.
    CSysAutoLock lock(m_hMutex);
    RemoveVehicleAt(IndexOf(id));
}

void CStoCtrlUserMyself::RemoveVehicleAt(int index)
{
    CSysAutoLock lock(m_hMutex);
    VehicleInfo* v = m_info.vehicles.GetItemPtrByIdx(index);
    if (v == nullptr) {
        return;
    }
    // The file must be deleted first, since its path is lost with the record.
    DeleteIfSet(v->picPath);
    m_info.vehicles.RemoveItemByIdx(index);
    Changed(1);
}

void CStoCtrlUserMyself::SetVehiclePartById(const _taguuid_t* id, int offset, const void* part, int size)
{
    CSysAutoLock lock(m_hMutex);
    SetVehiclePartAt(IndexOf(id), offset, part, size);
}

void CStoCtrlUserMyself::SetVehiclePartAt(int index, int offset, const void* part, int size)
{
    // The range covers only the vehicle data, so groupId, picPath and picModified cannot be
    // reached this way. Negative values are refused before the casts, which would otherwise turn
    // them into huge sizes.
    if (part == nullptr || offset < 0 || size <= 0 ||
        static_cast<size_t>(offset) + static_cast<size_t>(size) > sizeof(tagOLCBNVehicleInfo_t)) {
        return;
    }
    CSysAutoLock lock(m_hMutex);
    VehicleInfo* v = m_info.vehicles.GetItemPtrByIdx(index);
    if (v == nullptr) {
        return;
    }
    std::memcpy(reinterpret_cast<uint8_t*>(&v->vehicle) + offset, part, static_cast<size_t>(size));
    // Only a write of exactly the dyna part may be deferred, as these values change often while
    // driving. The same bytes sent within a larger part are saved at once.
    bool dyna = offset == static_cast<int>(offsetof(tagOLCBNVehicleInfo_t, dyna)) &&
                size == static_cast<int>(sizeof(tagOLCBNVehicleDynaInfo_t));
    Changed(dyna ? 0 : 1);
}

// The caller holds the mutex and sets result to 0 beforehand; it is written only when no file path
// can be built. A null or empty path just removes the picture.
void CStoCtrlUserMyself::SetPicAt(int index, const char* path, int* result)
{
    VehicleInfo* v = m_info.vehicles.GetItemPtrByIdx(index);
    if (v == nullptr) {
        return;
    }
    DeleteIfSet(v->picPath);
    if (path != nullptr && path[0] != 0) {
        char name[64];
        char dst[512];
        if (VehiclePicName(v->vehicle, name) != 0 || BuildUserPicFilePath(m_szUserPath, name, dst) != 0) {
            *result = -1;
        } else {
            std::memcpy(v->picPath, dst, sizeof(dst));
            SysCopyFile(path, dst);
        }
    }
    Changed(0);
}

int CStoCtrlUserMyself::SetVehiclePicById(const _taguuid_t* id, const char* path)
{
    CSysAutoLock lock(m_hMutex);
    int result = 0;
    // An unknown id also returns 0, because SetPicAt leaves result untouched when it finds no
    // vehicle.
    SetPicAt(IndexOf(id), path, &result);
    return result;
}

int CStoCtrlUserMyself::SetVehiclePicAt(int index, const char* path)
{
    CSysAutoLock lock(m_hMutex);
    int result = 0;
    SetPicAt(index, path, &result);
    return result;
}

void CStoCtrlUserMyself::SetEncourageStatus(const int32_t* status)
{
    if (status == nullptr) {
        return;
    }
    CSysAutoLock lock(m_hMutex);
    // Copies the full array with no count to check, so the caller must supply all of it. The
    // offsets 1120 and 1136 limit it to 16 bytes.
    std::memcpy(m_info.block.encourage, status, sizeof(m_info.block.encourage));
    Changed(1);
}

const int32_t* CStoCtrlUserMyself::GetEncourageStatus()
{
    CSysAutoLock lock(m_hMutex);
    return m_info.block.encourage;
}

void CStoCtrlUserMyself::SetSelectedVehicle(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    if (id != nullptr) {
        m_info.block.selectedVehicle = *id;
    } else {
        // An all-zero id means that no vehicle is selected; HasSelectedVehicle tests for exactly
        // that. The id is not checked against the vehicle list.
        std::memset(&m_info.block.selectedVehicle, 0, sizeof(_taguuid_t));
    }
    Changed(1);
}

const _taguuid_t* CStoCtrlUserMyself::GetSelectedVehicle()
{
    CSysAutoLock lock(m_hMutex);
    return &m_info.block.selectedVehicle;
}

int CStoCtrlUserMyself::HasSelectedVehicle()
{
    CSysAutoLock lock(m_hMutex);
    static const _taguuid_t zero{};
    return SysMemCmp(&m_info.block.selectedVehicle, &zero, sizeof(zero)) != 0 ? 1 : 0;
}

void CStoCtrlUserMyself::SetUserDataVersion(int version)
{
    CSysAutoLock lock(m_hMutex);
    m_info.block.dataVersion = version;
    Changed(1);
}

int CStoCtrlUserMyself::GetUserDataVersion()
{
    CSysAutoLock lock(m_hMutex);
    return m_info.block.dataVersion;
}

void CStoCtrlUserMyself::SetUserInfoModified(int flag)
{
    CSysAutoLock lock(m_hMutex);
    // The logic marks the account data modified on every change of a driving
    // vehicle's counters and position, several times a second: a mark that is
    // already set changes nothing, and forcing a save for it would write the
    // whole file each time, defeating the deferred save of those counters.
    if (m_info.block.userInfoModified == flag) {
        return;
    }
    m_info.block.userInfoModified = flag;
    Changed(1);
}

int CStoCtrlUserMyself::GetUserInfoModified()
{
    CSysAutoLock lock(m_hMutex);
    return m_info.block.userInfoModified;
}

void CStoCtrlUserMyself::SetVehiclePicModifiedById(const _taguuid_t* id, int flag)
{
    CSysAutoLock lock(m_hMutex);
    VehicleInfo* v = m_info.vehicles.GetItemPtrByIdx(IndexOf(id));
    if (v == nullptr) {
        return;
    }
    v->picModified = flag;
    // Unforced, so the mark may stay in memory until a later save.
    Changed(0);
}

int CStoCtrlUserMyself::GetVehiclePicModifiedById(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    const VehicleInfo* v = m_info.vehicles.GetItemPtrByIdx(IndexOf(id));
    // 0 stands for an unknown vehicle as well as for an unmarked picture.
    return v != nullptr ? v->picModified : 0;
}

void CStoCtrlUserMyself::SetVehicleInfoModified(int flag)
{
    CSysAutoLock lock(m_hMutex);
    m_info.block.vehicleInfoModified = flag;
    Changed(1);
}

int CStoCtrlUserMyself::GetVehicleInfoModified()
{
    CSysAutoLock lock(m_hMutex);
    return m_info.block.vehicleInfoModified;
}

uint32_t CStoCtrlUserMyself::GetVehicleGroupId(const _taguuid_t* id)
{
    CSysAutoLock lock(m_hMutex);
    const VehicleInfo* v = m_info.vehicles.GetItemPtrByIdx(IndexOf(id));
    // An unknown vehicle reads as group 0, the same value that a newly added vehicle has.
    return v != nullptr ? v->groupId : 0;
}

void CStoCtrlUserMyself::SetVehicleGroupId(const _taguuid_t* id, uint32_t groupId)
{
    CSysAutoLock lock(m_hMutex);
    VehicleInfo* v = m_info.vehicles.GetItemPtrByIdx(IndexOf(id));
    if (v == nullptr) {
        return;
    }
    v->groupId = groupId;
    // Forced, so a new group id does not wait for the save delay.
    Changed(1);
}
