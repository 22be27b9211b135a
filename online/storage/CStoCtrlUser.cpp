/*
 * Fronts the account's user data as one controller: own data and vehicles go to m_myself,
 * notifications to m_notify, session searches to three separate members. Group calls take m_hMutex
 * and go through GetGroupCtrl, which finds or creates one CStoCtrlUserGroup per vehicle and notes
 * when it was last used. Replacing the vehicle list or removing a vehicle first drops the cached
 * groups and deletes their folders, then changes m_myself. Tick runs the members' upkeep and
 * removes group controllers left unused too long, while Pause and EnterBGRun force a save of
 * m_myself.
 */
#include "online/storage/CStoCtrlUser.h"

#include <cstddef>
#include <cstring>

#include "online/storage/StoPaths.h"
#include "systemlib/system/CSysAutoLock.h"

namespace {

// Turns a vehicle entry into a pointer to one part of it. The offset counts from the vehicle
// member, not from the start of the entry. Part must be the type that lies at that offset, as the
// cast checks nothing. A null entry gives null before any address is computed.
template <class Part>
const Part* PartOf(const CStoCtrlUserMyself::CInfo::tagVehicleInfo_t* v, size_t offset)
{
    return v != nullptr ? reinterpret_cast<const Part*>(reinterpret_cast<const uint8_t*>(&v->vehicle) + offset)
                        : nullptr;
}

// Byte positions inside tagOLCBNVehicleInfo_t, used both to write a part through m_myself and to
// read it through PartOf. Because offsetof supplies them, both sides stay in step when the struct
// changes.
constexpr int kBase = static_cast<int>(offsetof(tagOLCBNVehicleInfo_t, base));
constexpr int kMaintain = static_cast<int>(offsetof(tagOLCBNVehicleInfo_t, maintain));
constexpr int kDyna = static_cast<int>(offsetof(tagOLCBNVehicleInfo_t, dyna));
constexpr int kDevice = static_cast<int>(offsetof(tagOLCBNVehicleInfo_t, device));

} // namespace

CStoCtrlUser::CStoCtrlUser(const char* userPath, CKeyStore* keyStore)
    : m_myself(userPath, keyStore), m_notify(userPath), m_maintain(userPath), m_repair(userPath), m_succor(userPath)
{
    std::memset(m_szUserPath, 0, sizeof(m_szUserPath));
    // A path that does not fit with its terminator is left out instead of cut, since a cut path
    // would name a different folder.
    if (userPath != nullptr && std::strlen(userPath) < sizeof(m_szUserPath)) {
        std::strcpy(m_szUserPath, userPath);
    }
    m_hMutex = SysCreateMutex();
}

CStoCtrlUser::~CStoCtrlUser()
{
    SysCloseMutex(m_hMutex);
    m_hMutex = nullptr;
}

// ---- groups -------------------------------------------------------------

CStoCtrlUserGroup* CStoCtrlUser::GetGroupCtrl(const _taguuid_t* vehicle)
{
    // The caller must hold m_hMutex, because both group lists are read and may grow here. Callers
    // turn a null result into their own fallback.
    if (vehicle == nullptr) {
        return nullptr;
    }
    int idx = m_groups.FindIdxByKey(*vehicle);
    uint32_t now = SysGetTickCount();
    if (idx >= 0) {
        *m_groupTicks.GetItemPtrByIdx(idx) = now;
        return m_groups.GetItemPtrByIdx(idx);
    }
    auto* group = new CStoCtrlUserGroup(m_szUserPath, vehicle, m_myself.GetVehicleGroupId(vehicle));
    // A non-zero result means the list did not take the controller, so it is deleted here and the
    // caller gets null.
    if (m_groups.InsertItem(m_groups.GetCount(), group) != 0) {
        delete group;
        return nullptr;
    }
    // Both inserts go to the end, which keeps entry i of m_groupTicks the last-use time of entry i
    // of m_groups. With two groups cached, the new one takes index 2 in both lists.
    m_groupTicks.InsertItem(m_groupTicks.GetCount(), now);
    return group;
}

void CStoCtrlUser::DropGroup(const _taguuid_t* vehicle)
{
    // A null or uncached vehicle gives -1 and changes nothing. Otherwise both lists lose the same
    // index; removing from only one would pair later groups with the wrong times. The folder on
    // disk is left to DeleteGroupDir.
    int idx = vehicle != nullptr ? m_groups.FindIdxByKey(*vehicle) : -1;
    if (idx >= 0) {
        m_groups.RemoveItemByIdx(idx, 0);
        m_groupTicks.RemoveItemByIdx(idx);
    }
}

void CStoCtrlUser::DeleteGroupDir(const _taguuid_t* vehicle)
{
    char dir[512];
    // Deletion depends on a successfully built path, as dir holds nothing usable otherwise. The
    // tree goes first, then the folder itself.
    if (BuildGroupDirPath(m_szUserPath, vehicle, dir) == 0) {
        SysDeleteDirTree(dir);
        SysDeleteDir(dir);
    }
}

int CStoCtrlUser::GetCachedGroupCnt()
{
    CSysAutoLock lock(m_hMutex);
    return m_groups.GetCount();
}

// Asks m_myself for the stored id, so unlike GetGroup it neither creates a group controller nor
// refreshes its last-use time.
int CStoCtrlUser::HasVehicleGroup(const _taguuid_t* id)
{
    return m_myself.GetVehicleGroupId(id) != 0 ? 1 : 0;
}

const tagOLCBNSPGroup_t* CStoCtrlUser::GetGroup(const _taguuid_t* vehicle)
{
    CSysAutoLock lock(m_hMutex);
    CStoCtrlUserGroup* g = GetGroupCtrl(vehicle);
    return g != nullptr ? g->GetGroup() : nullptr;
}

void CStoCtrlUser::SetGroup(const _taguuid_t* vehicle, const tagOLCBNSPGroup_t* group)
{
    if (vehicle == nullptr || group == nullptr) {
        return;
    }
    CSysAutoLock lock(m_hMutex);
    // The provider id serves as the group id, and 0 means no group: the cached controller is then
    // dropped instead of filled. In both cases the id is recorded in m_myself at the end, which is
    // where HasVehicleGroup looks.
    uint32_t groupId = static_cast<uint32_t>(group->providerId);
    if (groupId != 0) {
        CStoCtrlUserGroup* g = GetGroupCtrl(vehicle);
        if (g != nullptr) {
            g->SetGroup(group);
        }
    } else {
        DropGroup(vehicle);
    }
    m_myself.SetVehicleGroupId(vehicle, groupId);
}

// Forms the whole body of a group method: it locks, finds or creates the vehicle's controller, and
// returns the call's result, or fallback when there is no controller. It declares lock and g, so
// it can stand only once in a scope. As it goes through GetGroupCtrl, even a plain query can
// create a controller, and it restarts the keep time of a cached one.
#define KV_GROUP_CALL(vehicle, fallback, call)              \
    CSysAutoLock lock(m_hMutex);                            \
    CStoCtrlUserGroup* g = GetGroupCtrl(vehicle);           \
    return g != nullptr ? g->call : fallback

int CStoCtrlUser::HasGroupPic(const _taguuid_t* vehicle, const char16_t* name)
{
    KV_GROUP_CALL(vehicle, -1, HasGroupPic(name));
}

int CStoCtrlUser::SetGroupPic(const _taguuid_t* vehicle, const char* path)
{
    KV_GROUP_CALL(vehicle, -1, SetGroupPic(path));
}

const char* CStoCtrlUser::GetGroupPic(const _taguuid_t* vehicle)
{
    KV_GROUP_CALL(vehicle, nullptr, GetGroupPic());
}

int CStoCtrlUser::HasGroupPicFile(const _taguuid_t* vehicle)
{
    KV_GROUP_CALL(vehicle, 0, HasGroupPicFile());
}

int CStoCtrlUser::HasMemberPic(const _taguuid_t* vehicle, int member, const char16_t* name)
{
    KV_GROUP_CALL(vehicle, -1, HasMemberPic(member, name));
}

int CStoCtrlUser::SetMemberPic(const _taguuid_t* vehicle, int member, const char* path)
{
    KV_GROUP_CALL(vehicle, -1, SetMemberPic(member, path));
}

const char* CStoCtrlUser::GetMemberPic(const _taguuid_t* vehicle, int member)
{
    KV_GROUP_CALL(vehicle, nullptr, GetMemberPic(member));
}

int CStoCtrlUser::HasMemberPicFile(const _taguuid_t* vehicle, int member)
{
    KV_GROUP_CALL(vehicle, 0, HasMemberPicFile(member));
}

void CStoCtrlUser::SetBulletinSearchRet(const _taguuid_t* vehicle, int beginTime, int endTime, int updateTime,
                                        int count, const tagOLCBNSPBulletin_t* bulletins,
                                        const char* const* const* picPaths)
{
    // KV_GROUP_CALL returns a value, so this void method takes the same steps by hand; with no
    // controller the result is dropped.
    CSysAutoLock lock(m_hMutex);
    CStoCtrlUserGroup* g = GetGroupCtrl(vehicle);
    if (g != nullptr) {
        g->SetBulletinSearchRet(beginTime, endTime, updateTime, count, bulletins, picPaths);
    }
}

int CStoCtrlUser::HasBulletinSearchRet(const _taguuid_t* vehicle)
{
    KV_GROUP_CALL(vehicle, 0, HasBulletinSearchRet());
}

int CStoCtrlUser::GetBulletinSearchBeginTime(const _taguuid_t* vehicle)
{
    KV_GROUP_CALL(vehicle, 0, GetBulletinSearchBeginTime());
}

int CStoCtrlUser::GetBulletinSearchEndTime(const _taguuid_t* vehicle)
{
    KV_GROUP_CALL(vehicle, 0, GetBulletinSearchEndTime());
}

int CStoCtrlUser::GetBulletinSearchUpdateTime(const _taguuid_t* vehicle)
{
    KV_GROUP_CALL(vehicle, 0, GetBulletinSearchUpdateTime());
}

int CStoCtrlUser::GetBulletinCnt(const _taguuid_t* vehicle)
{
    KV_GROUP_CALL(vehicle, 0, GetBulletinCnt());
}

const tagOLCBNSPBulletin_t* CStoCtrlUser::GetBulletinAt(const _taguuid_t* vehicle, int index)
{
    KV_GROUP_CALL(vehicle, nullptr, GetBulletinAt(index));
}

int CStoCtrlUser::HasBulletinPic(const _taguuid_t* vehicle, int bulletin, int picture)
{
    KV_GROUP_CALL(vehicle, 0, HasBulletinPic(bulletin, picture));
}

const char* CStoCtrlUser::GetBulletinPic(const _taguuid_t* vehicle, int bulletin, int picture)
{
    KV_GROUP_CALL(vehicle, nullptr, GetBulletinPic(bulletin, picture));
}

#undef KV_GROUP_CALL

// ---- vehicles that touch the group cache ------------------------------------

void CStoCtrlUser::SetVehicles(int count, const tagOLCBNVehicleInfo_t* vehicles)
{
    // Count 0 with a null array is accepted as an empty list; only a negative count, or a positive
    // one without an array, is refused.
    if (count < 0 || (count > 0 && vehicles == nullptr)) {
        return;  // a list that cannot be read replaces nothing
    }
    CSysAutoLock lock(m_hMutex);
    m_groups.Clear(0);
    m_groupTicks.Clear();
    // The old list is walked before it is replaced below, because its entries tell which vehicles
    // had a group. With stored group ids 7, 0 and 9, the first and third folders are deleted and
    // the second vehicle is skipped.
    int n = m_myself.GetVehicleCnt();
    for (int i = 0; i < n; ++i) {
        const auto* v = m_myself.GetVehicleAt(i);
        if (v != nullptr && v->groupId != 0) {
            DeleteGroupDir(&v->vehicle.base.vehicleId);
        }
    }
    m_myself.SetVehicles(count, vehicles);
}

void CStoCtrlUser::RemoveVehicleGroup(int index)
{
    // Needs m_hMutex held and the vehicle still present in m_myself, since its id and group id are
    // read from the entry. The cached controller goes before its folder, and the folder is deleted
    // only when a group id was stored. An index without a vehicle does nothing.
    const auto* v = m_myself.GetVehicleAt(index);
    if (v == nullptr) {
        return;
    }
    _taguuid_t id = v->vehicle.base.vehicleId;
    DropGroup(&id);
    if (v->groupId != 0) {
        DeleteGroupDir(&id);
    }
}

void CStoCtrlUser::RemoveVehicleById(const _taguuid_t* id)
{
    if (id == nullptr) {
        return;
    }
    CSysAutoLock lock(m_hMutex);
    int n = m_myself.GetVehicleCnt();
    for (int i = 0; i < n; ++i) {
        const auto* v = m_myself.GetVehicleAt(i);
        if (SysMemCmp(&v->vehicle.base.vehicleId, id, sizeof(_taguuid_t)) == 0) {
            // The group is cleaned up first, since RemoveVehicleAt takes away the entry that
            // RemoveVehicleGroup reads. The search ends after the first match, because n and i no
            // longer fit the shortened list.
            RemoveVehicleGroup(i);
            m_myself.RemoveVehicleAt(i);
            return;
        }
    }
}

void CStoCtrlUser::RemoveVehicleAt(int index)
{
    // The lock spans both steps, so no group call on another thread can recreate the controller
    // between them.
    CSysAutoLock lock(m_hMutex);
    RemoveVehicleGroup(index);
    m_myself.RemoveVehicleAt(index);
}

// ---- own data ---------------------------------------------------------------

void CStoCtrlUser::SetPassword(const char16_t* password) { m_myself.SetPassword(password); }
const char16_t* CStoCtrlUser::GetPassword() { return m_myself.GetPassword(); }
void CStoCtrlUser::SetUserInfo(const tagOLCBNUserInfo_t* info) { m_myself.SetUserInfo(info); }
const tagOLCBNUserInfo_t* CStoCtrlUser::GetUserInfo() { return m_myself.GetUserInfo(); }
int CStoCtrlUser::SetPortraitFile(const char* path) { return m_myself.SetPortraitFile(path); }
const char* CStoCtrlUser::GetPortraitFile() { return m_myself.GetPortraitFile(); }
int CStoCtrlUser::GetVehicleCnt() { return m_myself.GetVehicleCnt(); }

int CStoCtrlUser::IsVehicleListDamaged() { return m_myself.IsDamaged(); }

const tagOLCBNVehicleInfo_t* CStoCtrlUser::GetVehicleAt(int index)
{
    const auto* v = m_myself.GetVehicleAt(index);
    // Callers get the vehicle record alone, without the group id and picture path kept beside it
    // in the entry.
    return v != nullptr ? &v->vehicle : nullptr;
}

const tagOLCBNVehicleInfo_t* CStoCtrlUser::GetVehicleById(const _taguuid_t* id)
{
    const auto* v = m_myself.GetVehicleById(id);
    return v != nullptr ? &v->vehicle : nullptr;
}

void CStoCtrlUser::UpdateVehicleAt(int index, const tagOLCBNVehicleInfo_t* vehicle)
{
    m_myself.UpdateVehicleAt(index, vehicle);
}

void CStoCtrlUser::UpdateVehicleById(const _taguuid_t* id, const tagOLCBNVehicleInfo_t* vehicle)
{
    m_myself.UpdateVehicleById(id, vehicle);
}

void CStoCtrlUser::AddVehicle(const tagOLCBNVehicleInfo_t* vehicle) { m_myself.AddVehicle(vehicle); }

void CStoCtrlUser::SetVehicleBaseInfoById(const _taguuid_t* id, const tagOLCBNVehicleBaseInfo_t* part)
{
    // Names the target as sizeof(*part) bytes starting at kBase inside the vehicle record. Offset
    // and part type must belong together, or the bytes would land on another part. sizeof does not
    // read part, so a null pointer reaches m_myself without being followed here.
    m_myself.SetVehiclePartById(id, kBase, part, sizeof(*part));
}
void CStoCtrlUser::SetVehicleMaintainInfoById(const _taguuid_t* id, const tagOLCBNVehicleMaintainInfo_t* part)
{
    m_myself.SetVehiclePartById(id, kMaintain, part, sizeof(*part));
}
void CStoCtrlUser::SetVehicleDynaInfoById(const _taguuid_t* id, const tagOLCBNVehicleDynaInfo_t* part)
{
    m_myself.SetVehiclePartById(id, kDyna, part, sizeof(*part));
}
void CStoCtrlUser::SetVehicleDeviceInfoById(const _taguuid_t* id, const tagOLCBNVehicleDeviceInfo_t* part)
{
    m_myself.SetVehiclePartById(id, kDevice, part, sizeof(*part));
}
void CStoCtrlUser::SetVehicleBaseInfoAt(int index, const tagOLCBNVehicleBaseInfo_t* part)
{
    m_myself.SetVehiclePartAt(index, kBase, part, sizeof(*part));
}
void CStoCtrlUser::SetVehicleMaintainInfoAt(int index, const tagOLCBNVehicleMaintainInfo_t* part)
{
    m_myself.SetVehiclePartAt(index, kMaintain, part, sizeof(*part));
}
void CStoCtrlUser::SetVehicleDynaInfoAt(int index, const tagOLCBNVehicleDynaInfo_t* part)
{
    m_myself.SetVehiclePartAt(index, kDyna, part, sizeof(*part));
}
void CStoCtrlUser::SetVehicleDeviceInfoAt(int index, const tagOLCBNVehicleDeviceInfo_t* part)
{
    m_myself.SetVehiclePartAt(index, kDevice, part, sizeof(*part));
}
const tagOLCBNVehicleBaseInfo_t* CStoCtrlUser::GetVehicleBaseInfoById(const _taguuid_t* id)
{
    // Uses the same offset as the setter, so it reads the part that SetVehicleBaseInfoById names.
    // An unknown id comes back as null through PartOf.
    return PartOf<tagOLCBNVehicleBaseInfo_t>(m_myself.GetVehicleById(id), kBase);
}
const tagOLCBNVehicleMaintainInfo_t* CStoCtrlUser::GetVehicleMaintainInfoById(const _taguuid_t* id)
{
    return PartOf<tagOLCBNVehicleMaintainInfo_t>(m_myself.GetVehicleById(id), kMaintain);
}
const tagOLCBNVehicleDynaInfo_t* CStoCtrlUser::GetVehicleDynaInfoById(const _taguuid_t* id)
{
    return PartOf<tagOLCBNVehicleDynaInfo_t>(m_myself.GetVehicleById(id), kDyna);
}
const tagOLCBNVehicleDeviceInfo_t* CStoCtrlUser::GetVehicleDeviceInfoById(const _taguuid_t* id)
{
    return PartOf<tagOLCBNVehicleDeviceInfo_t>(m_myself.GetVehicleById(id), kDevice);
}
const tagOLCBNVehicleBaseInfo_t* CStoCtrlUser::GetVehicleBaseInfoAt(int index)
{
    return PartOf<tagOLCBNVehicleBaseInfo_t>(m_myself.GetVehicleAt(index), kBase);
}
const tagOLCBNVehicleMaintainInfo_t* CStoCtrlUser::GetVehicleMaintainInfoAt(int index)
{
    return PartOf<tagOLCBNVehicleMaintainInfo_t>(m_myself.GetVehicleAt(index), kMaintain);
}
const tagOLCBNVehicleDynaInfo_t* CStoCtrlUser::GetVehicleDynaInfoAt(int index)
{
    return PartOf<tagOLCBNVehicleDynaInfo_t>(m_myself.GetVehicleAt(index), kDyna);
}
const tagOLCBNVehicleDeviceInfo_t* CStoCtrlUser::GetVehicleDeviceInfoAt(int index)
{
    return PartOf<tagOLCBNVehicleDeviceInfo_t>(m_myself.GetVehicleAt(index), kDevice);
}

int CStoCtrlUser::SetVehiclePicById(const _taguuid_t* id, const char* path)
{
    return m_myself.SetVehiclePicById(id, path);
}
int CStoCtrlUser::SetVehiclePicAt(int index, const char* path) { return m_myself.SetVehiclePicAt(index, path); }

const char* CStoCtrlUser::GetVehiclePicById(const _taguuid_t* id)
{
    const auto* v = m_myself.GetVehicleById(id);
    return v != nullptr ? v->picPath : nullptr;
}

const char* CStoCtrlUser::GetVehiclePicAt(int index)
{
    const auto* v = m_myself.GetVehicleAt(index);
    return v != nullptr ? v->picPath : nullptr;
}

void CStoCtrlUser::SetEncourageStatus(const int32_t* status) { m_myself.SetEncourageStatus(status); }
const int32_t* CStoCtrlUser::GetEncourageStatus() { return m_myself.GetEncourageStatus(); }
void CStoCtrlUser::SetSelectedVehicle(const _taguuid_t* id) { m_myself.SetSelectedVehicle(id); }
const _taguuid_t* CStoCtrlUser::GetSelectedVehicle() { return m_myself.GetSelectedVehicle(); }
int CStoCtrlUser::HasSelectedVehicle() { return m_myself.HasSelectedVehicle(); }
void CStoCtrlUser::SetUserDataVersion(int version) { m_myself.SetUserDataVersion(version); }
int CStoCtrlUser::GetUserDataVersion() { return m_myself.GetUserDataVersion(); }
void CStoCtrlUser::SetUserInfoModified(int flag) { m_myself.SetUserInfoModified(flag); }
int CStoCtrlUser::GetUserInfoModified() { return m_myself.GetUserInfoModified(); }
void CStoCtrlUser::SetVehiclePicModifiedById(const _taguuid_t* id, int flag)
{
    m_myself.SetVehiclePicModifiedById(id, flag);
}
int CStoCtrlUser::GetVehiclePicModifiedById(const _taguuid_t* id) { return m_myself.GetVehiclePicModifiedById(id); }
void CStoCtrlUser::SetVehicleInfoModified(int flag) { m_myself.SetVehicleInfoModified(flag); }
int CStoCtrlUser::GetVehicleInfoModified() { return m_myself.GetVehicleInfoModified(); }

// ---- notifications ------------------------------------------------------------

int CStoCtrlUser::GetNotifyCnt() { return m_notify.GetNotifyCnt(); }
int CStoCtrlUser::GetUnreadedNotifyCnt() { return m_notify.GetUnreadedNotifyCnt(); }
int CStoCtrlUser::GetNotifyByStartIdx(int start, int count, tagOLNotify_t* out)
{
    return m_notify.GetNotifyByStartIdx(start, count, out);
}
int CStoCtrlUser::DelNotify(uint32_t id) { return m_notify.DelNotify(id); }
void CStoCtrlUser::DelAllNotify() { m_notify.DelAllNotify(); }
int CStoCtrlUser::AddNotifies(int count, const tagOLNotify_t* notifies) { return m_notify.AddNotifies(count, notifies); }
void CStoCtrlUser::SetNotifyReaded(uint32_t id) { m_notify.SetNotifyReaded(id); }
uint32_t CStoCtrlUser::GetLastNotifyTime() { return m_notify.GetLastNotifyTime(); }
int CStoCtrlUser::SetNotifyPic(uint32_t id, const char16_t* name, const char* path)
{
    return m_notify.SetNotifyPic(id, name, path);
}
const char* CStoCtrlUser::GetNotifyPic(uint32_t id, const char16_t* name) { return m_notify.GetNotifyPic(id, name); }
int CStoCtrlUser::HasNotifyPic(uint32_t id, const char16_t* name) { return m_notify.HasNotifyPic(id, name); }
int CStoCtrlUser::GetMissingNotifyPic(int maxAge, uint32_t* id, char16_t* name64)
{
    return m_notify.GetMissingNotifyPic(maxAge, id, name64);
}

// ---- session searches -----------------------------------------------------------

#define KV_SESSION_SLOTS(Kind, member, Session)                                                                   \
    void CStoCtrlUser::Set##Kind##SearchRet(int spId, const _taguuid_t* vehicle, int beginTime, int endTime,      \
                                            int searchTime, int count, const Session* sessions)                  \
    {                                                                                                             \
        member.SetSearchRet(spId, vehicle, beginTime, endTime, searchTime, count, sessions);                      \
    }                                                                                                             \
    int CStoCtrlUser::Has##Kind##SearchRet() { return member.HasSearchRet(); }                                    \
    int CStoCtrlUser::Get##Kind##SearchSPID() { return member.GetSearchSPID(); }                                  \
    const _taguuid_t* CStoCtrlUser::Get##Kind##SearchVehicle() { return member.GetSearchVehicle(); }              \
    int CStoCtrlUser::Get##Kind##SearchBeginTime() { return member.GetSearchBeginTime(); }                        \
    int CStoCtrlUser::Get##Kind##SearchEndTime() { return member.GetSearchEndTime(); }                            \
    int CStoCtrlUser::Get##Kind##SearchTime() { return member.GetSearchTime(); }                                  \
    int CStoCtrlUser::Get##Kind##SearchCnt() { return member.GetSearchCnt(); }                                    \
    const Session* CStoCtrlUser::Get##Kind##SearchAt(int index) { return member.GetSearchAt(index); }

// Each use defines nine methods that forward to one member; Kind is pasted into the names, so
// Maintain gives SetMaintainSearchRet, HasMaintainSearchRet and so on. Maintain and Repair share a
// session type but have separate members, so one search does not replace the other. A new kind
// also needs its methods declared in the class.
KV_SESSION_SLOTS(Maintain, m_maintain, tagOLCBNSPMaintainSession_t)
KV_SESSION_SLOTS(Repair, m_repair, tagOLCBNSPMaintainSession_t)
KV_SESSION_SLOTS(Succor, m_succor, tagOLCBNSPSuccorSession_t)

#undef KV_SESSION_SLOTS

// ---- upkeep ------------------------------------------------------------------------

void CStoCtrlUser::Tick()
{
    m_myself.Tick();
    m_notify.Tick();
    m_maintain.Tick();
    m_repair.Tick();
    m_succor.Tick();
    // Taken only after the members have ticked, so group calls on other threads wait for the group
    // loop alone.
    CSysAutoLock lock(m_hMutex);
    uint32_t now = SysGetTickCount();
    for (int i = 0; i < m_groups.GetCount();) {
        // The age counts from the last GetGroupCtrl for the vehicle, and an age of exactly
        // kGroupKeepMs is already too old. Ticking a group here does not refresh its time, so
        // upkeep alone does not keep an unused group cached.
        if (SysTickDiff(now, *m_groupTicks.GetItemPtrByIdx(i)) < kGroupKeepMs) {
            m_groups.GetItemPtrByIdx(i)->Tick();
            ++i;
        } else {
            // i is not advanced, because the next entry moves into the freed place. With entries
            // 0, 1 and 2 and entry 1 too old, the former entry 2 becomes entry 1 and is checked
            // next.
            m_groups.RemoveItemByIdx(i, 0);
            m_groupTicks.RemoveItemByIdx(i);
        }
    }
}

void CStoCtrlUser::Pause()
{
    for (int i = 0; i < m_groups.GetCount(); ++i) {
        m_groups.GetItemPtrByIdx(i)->Pause();
    }
    m_myself.ForceSave();
}

void CStoCtrlUser::Resume()
{
    for (int i = 0; i < m_groups.GetCount(); ++i) {
        m_groups.GetItemPtrByIdx(i)->Resume();
    }
    m_myself.Resume();
}

int CStoCtrlUser::EnterBGRun()
{
    CSysAutoLock lock(m_hMutex);
    // Unlike Pause, this saves m_myself without pausing the cached groups.
    m_myself.ForceSave();
    return 0;
}
