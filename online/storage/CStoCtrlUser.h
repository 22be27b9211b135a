/*
 * Gathers what is stored for one account behind a single object, so a caller names a vehicle, an
 * index or a notification id and needs no knowledge of files or caches. Group, member and bulletin
 * calls take a vehicle first and concern that vehicle's CStoCtrlUserGroup, which reads its files
 * on first use. The three session searches are single objects shared by the account's vehicles.
 * m_groups holds the group controllers and m_groupTicks their times of last use, linked by
 * position. A group has to be set before its pictures, because picture file names come from the
 * names in the stored record.
 */
#pragma once
// The open account's user storage controller: own data and vehicles
// (CStoCtrlUserMyself), notifications (CStoCtrlUserNotify), one
// CStoCtrlUserGroup per vehicle made on demand and kept while used, and the
// maintenance, repair and rescue session searches. The online managers call
// it through IOLCBSMgrSinkUser; the storage manager creates it at OpenUser,
// ticks it from "Obd2LogicStoThread" and deletes it through this class.
#include <cstdint>

#include "core/foundation/TObjectContainer.h"
#include "core/foundation/TStructContainer.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/storage/CStoCtrlUserGroup.h"
#include "online/storage/CStoCtrlUserGroupMaintainSessionSearch.h"
#include "online/storage/CStoCtrlUserGroupRepairSessionSearch.h"
#include "online/storage/CStoCtrlUserGroupSuccorSessionSearch.h"
#include "online/storage/CStoCtrlUserMyself.h"
#include "online/storage/CStoCtrlUserNotify.h"
#include "online/storage/IStoCtrl.h"

class CKeyStore;

class CStoCtrlUser final : public IOLCBSMgrSinkUser, public IStoCtrl {
public:
    // A cached group is kept while its last use lies less than this before now.
    static constexpr uint32_t kGroupKeepMs = 60001;

    // No member of this class keeps keyStore, so code outside the constructor cannot reach it
    // through this object.
    CStoCtrlUser(const char* userPath, CKeyStore* keyStore);
    ~CStoCtrlUser();
    // A copy would hold the same mutex handle and the same group controllers as the original, so
    // copying is ruled out.
    CStoCtrlUser(const CStoCtrlUser&) = delete;
    CStoCtrlUser& operator=(const CStoCtrlUser&) = delete;

    void SetPassword(const char16_t* password) override;
    const char16_t* GetPassword() override;
    void SetUserInfo(const tagOLCBNUserInfo_t* info) override;
    const tagOLCBNUserInfo_t* GetUserInfo() override;
    int SetPortraitFile(const char* path) override;
    const char* GetPortraitFile() override;
    void SetVehicles(int count, const tagOLCBNVehicleInfo_t* vehicles) override;
    int GetVehicleCnt() override;
    // 1 when "user/mgr.db" is there but unreadable (CStoCtrlUserMyself).
    int IsVehicleListDamaged();
    const tagOLCBNVehicleInfo_t* GetVehicleAt(int index) override;
    const tagOLCBNVehicleInfo_t* GetVehicleById(const _taguuid_t* id) override;
    void UpdateVehicleAt(int index, const tagOLCBNVehicleInfo_t* vehicle) override;
    void UpdateVehicleById(const _taguuid_t* id, const tagOLCBNVehicleInfo_t* vehicle) override;
    void AddVehicle(const tagOLCBNVehicleInfo_t* vehicle) override;
    void RemoveVehicleById(const _taguuid_t* id) override;
    // An index is a position in the vehicle list, while an id stays with its vehicle; across calls
    // that change the list, the id is the steadier choice.
    void RemoveVehicleAt(int index) override;
    void SetVehicleBaseInfoById(const _taguuid_t* id, const tagOLCBNVehicleBaseInfo_t* part) override;
    void SetVehicleMaintainInfoById(const _taguuid_t* id, const tagOLCBNVehicleMaintainInfo_t* part) override;
    void SetVehicleDynaInfoById(const _taguuid_t* id, const tagOLCBNVehicleDynaInfo_t* part) override;
    void SetVehicleDeviceInfoById(const _taguuid_t* id, const tagOLCBNVehicleDeviceInfo_t* part) override;
    void SetVehicleBaseInfoAt(int index, const tagOLCBNVehicleBaseInfo_t* part) override;
    void SetVehicleMaintainInfoAt(int index, const tagOLCBNVehicleMaintainInfo_t* part) override;
    void SetVehicleDynaInfoAt(int index, const tagOLCBNVehicleDynaInfo_t* part) override;
    void SetVehicleDeviceInfoAt(int index, const tagOLCBNVehicleDeviceInfo_t* part) override;
    const tagOLCBNVehicleBaseInfo_t* GetVehicleBaseInfoById(const _taguuid_t* id) override;
    const tagOLCBNVehicleMaintainInfo_t* GetVehicleMaintainInfoById(const _taguuid_t* id) override;
    const tagOLCBNVehicleDynaInfo_t* GetVehicleDynaInfoById(const _taguuid_t* id) override;
    const tagOLCBNVehicleDeviceInfo_t* GetVehicleDeviceInfoById(const _taguuid_t* id) override;
    const tagOLCBNVehicleBaseInfo_t* GetVehicleBaseInfoAt(int index) override;
    const tagOLCBNVehicleMaintainInfo_t* GetVehicleMaintainInfoAt(int index) override;
    const tagOLCBNVehicleDynaInfo_t* GetVehicleDynaInfoAt(int index) override;
    const tagOLCBNVehicleDeviceInfo_t* GetVehicleDeviceInfoAt(int index) override;
    int SetVehiclePicById(const _taguuid_t* id, const char* path) override;
    int SetVehiclePicAt(int index, const char* path) override;
    const char* GetVehiclePicById(const _taguuid_t* id) override;
    const char* GetVehiclePicAt(int index) override;
    void SetEncourageStatus(const int32_t* status) override;
    const int32_t* GetEncourageStatus() override;
    void SetSelectedVehicle(const _taguuid_t* id) override;
    const _taguuid_t* GetSelectedVehicle() override;
    int HasSelectedVehicle() override;
    void SetUserDataVersion(int version) override;
    int GetUserDataVersion() override;
    void SetUserInfoModified(int flag) override;
    int GetUserInfoModified() override;
    void SetVehiclePicModifiedById(const _taguuid_t* id, int flag) override;
    int GetVehiclePicModifiedById(const _taguuid_t* id) override;
    void SetVehicleInfoModified(int flag) override;
    int GetVehicleInfoModified() override;
    int GetNotifyCnt() override;
    int GetUnreadedNotifyCnt() override;
    // The caller provides out with room for count entries.
    int GetNotifyByStartIdx(int start, int count, tagOLNotify_t* out) override;
    int DelNotify(uint32_t id) override;
    void DelAllNotify() override;
    int AddNotifies(int count, const tagOLNotify_t* notifies) override;
    void SetNotifyReaded(uint32_t id) override;
    uint32_t GetLastNotifyTime() override;
    int SetNotifyPic(uint32_t id, const char16_t* name, const char* path) override;
    const char* GetNotifyPic(uint32_t id, const char16_t* name) override;
    int HasNotifyPic(uint32_t id, const char16_t* name) override;
    // id and name64 are outputs; name64 needs room for 64 UTF-16 units.
    int GetMissingNotifyPic(int maxAge, uint32_t* id, char16_t* name64) override;
    int HasVehicleGroup(const _taguuid_t* id) override;
    // The group class answers with a pointer into its own cache. The hotline and member arrays
    // behind it are released by the next SetGroup or after an idle period, so copy what must last
    // longer.
    const tagOLCBNSPGroup_t* GetGroup(const _taguuid_t* vehicle) override;
    void SetGroup(const _taguuid_t* vehicle, const tagOLCBNSPGroup_t* group) override;
    // In the group class this asks three things: name equals the stored logo name, a path is
    // recorded, and the file opens. HasGroupPicFile asks only whether a path is recorded.
    int HasGroupPic(const _taguuid_t* vehicle, const char16_t* name) override;
    // The group class names the copy after the stored logo name, so SetGroup has to come first.
    int SetGroupPic(const _taguuid_t* vehicle, const char* path) override;
    const char* GetGroupPic(const _taguuid_t* vehicle) override;
    int HasGroupPicFile(const _taguuid_t* vehicle) override;
    // member is a zero-based index into the group's member array. SetGroup may reorder that array,
    // so do not carry an index across it.
    int HasMemberPic(const _taguuid_t* vehicle, int member, const char16_t* name) override;
    int SetMemberPic(const _taguuid_t* vehicle, int member, const char* path) override;
    // For an index out of range the group class gives null; for a member without a picture it
    // gives an empty string.
    const char* GetMemberPic(const _taguuid_t* vehicle, int member) override;
    int HasMemberPicFile(const _taguuid_t* vehicle, int member) override;
    // picPaths is indexed by bulletin, then by picture: picPaths[1][0] is the source file for the
    // first picture of the second bulletin. The group class accepts null at each level as "no
    // file".
    void SetBulletinSearchRet(const _taguuid_t* vehicle, int beginTime, int endTime, int updateTime, int count,
                              const tagOLCBNSPBulletin_t* bulletins, const char* const* const* picPaths) override;
    // The group class derives this from the update time being non-zero. That time is not written
    // to disk, so a list read back from its file answers 0 here although GetBulletinCnt may still
    // be above zero.
    int HasBulletinSearchRet(const _taguuid_t* vehicle) override;
    int GetBulletinSearchBeginTime(const _taguuid_t* vehicle) override;
    int GetBulletinSearchEndTime(const _taguuid_t* vehicle) override;
    int GetBulletinSearchUpdateTime(const _taguuid_t* vehicle) override;
    int GetBulletinCnt(const _taguuid_t* vehicle) override;
    const tagOLCBNSPBulletin_t* GetBulletinAt(const _taguuid_t* vehicle, int index) override;
    int HasBulletinPic(const _taguuid_t* vehicle, int bulletin, int picture) override;
    const char* GetBulletinPic(const _taguuid_t* vehicle, int bulletin, int picture) override;
    // One object, m_maintain, serves all vehicles, so the getters below take no vehicle. Compare
    // GetMaintainSearchSPID and GetMaintainSearchVehicle with the wanted pair before using the
    // rows.
    void SetMaintainSearchRet(int spId, const _taguuid_t* vehicle, int beginTime, int endTime, int searchTime,
                              int count, const tagOLCBNSPMaintainSession_t* sessions) override;
    int HasMaintainSearchRet() override;
    int GetMaintainSearchSPID() override;
    const _taguuid_t* GetMaintainSearchVehicle() override;
    int GetMaintainSearchBeginTime() override;
    int GetMaintainSearchEndTime() override;
    int GetMaintainSearchTime() override;
    int GetMaintainSearchCnt() override;
    const tagOLCBNSPMaintainSession_t* GetMaintainSearchAt(int index) override;
    // Repair results use the same record type as maintenance results but live in m_repair, so the
    // two searches do not overwrite each other.
    void SetRepairSearchRet(int spId, const _taguuid_t* vehicle, int beginTime, int endTime, int searchTime,
                            int count, const tagOLCBNSPMaintainSession_t* sessions) override;
    int HasRepairSearchRet() override;
    int GetRepairSearchSPID() override;
    const _taguuid_t* GetRepairSearchVehicle() override;
    int GetRepairSearchBeginTime() override;
    int GetRepairSearchEndTime() override;
    int GetRepairSearchTime() override;
    int GetRepairSearchCnt() override;
    const tagOLCBNSPMaintainSession_t* GetRepairSearchAt(int index) override;
    // Kept apart in m_succor, with its own record type; otherwise the same shape as the two
    // searches above.
    void SetSuccorSearchRet(int spId, const _taguuid_t* vehicle, int beginTime, int endTime, int searchTime,
                            int count, const tagOLCBNSPSuccorSession_t* sessions) override;
    int HasSuccorSearchRet() override;
    int GetSuccorSearchSPID() override;
    const _taguuid_t* GetSuccorSearchVehicle() override;
    int GetSuccorSearchBeginTime() override;
    int GetSuccorSearchEndTime() override;
    int GetSuccorSearchTime() override;
    int GetSuccorSearchCnt() override;
    const tagOLCBNSPSuccorSession_t* GetSuccorSearchAt(int index) override;

    // Upkeep has two levels: a group controller's own Tick frees its loaded data after an idle
    // time and keeps the object, while kGroupKeepMs limits how long the object itself stays
    // cached.
    void Tick() override;
    void Pause() override;
    void Resume() override;
    // The application goes to the background: save the own data now. 0.
    int EnterBGRun();

    // Upkeep and test views.
    int GetCachedGroupCnt();
    // Hands out the member itself without taking m_hMutex; the reference is good as long as this
    // object lives.
    CStoCtrlUserMyself& Myself() { return m_myself; }
    CStoCtrlUserNotify& Notify() { return m_notify; }

private:
    // The controller stays owned by m_groups, so use the pointer within the call and do not store
    // it: DropGroup can end its life.
    CStoCtrlUserGroup* GetGroupCtrl(const _taguuid_t* vehicle);
    void DropGroup(const _taguuid_t* vehicle);
    void DeleteGroupDir(const _taguuid_t* vehicle);
    void RemoveVehicleGroup(int index);

    // Never matches, so a tick cannot be looked up by key; entries of m_groupTicks are reached by
    // position.
    struct CTickCompare {
        static bool IsMatch(const uint32_t&, const int&) { return false; }
    };

    // The group class is also its own comparer: the third argument supplies the IsMatch that tests
    // a group against a vehicle id.
    Obd2Core::TObjectContainer<CStoCtrlUserGroup, _taguuid_t, CStoCtrlUserGroup> m_groups;
    // A tick holds no vehicle, so its position is the only link to its group; insert and remove in
    // both containers together. With kGroupKeepMs at 60001, a group last used 60000 ms ago is
    // still kept and one last used 60001 ms ago is not.
    Obd2Core::TStructContainer<uint32_t, int, CTickCompare> m_groupTicks;
    CStoCtrlUserMyself m_myself;
    CStoCtrlUserNotify m_notify;
    CStoCtrlUserGroupMaintainSessionSearch m_maintain;
    CStoCtrlUserGroupRepairSessionSearch m_repair;
    CStoCtrlUserGroupSuccorSessionSearch m_succor;
    // Holds at most 511 characters and the terminator.
    char m_szUserPath[512];
    sysHandle m_hMutex;
};
