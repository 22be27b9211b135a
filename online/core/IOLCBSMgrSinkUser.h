/*
 * Abstract access to what is stored for one open account, split into blocks that differ mainly in
 * their key. Vehicles are reached by id or by index, notifications by id or by start position, and
 * groups, members and bulletins through the vehicle they belong to. The maintenance, repair and
 * rescue blocks take no key when read, so each offers a single current result. Setters take
 * records or file paths from the caller, and the modified flags are separate calls that the caller
 * sets and reads itself.
 */
#pragma once
// The open account's user storage controller (CStoCtrlUser): the account's own
// data and vehicles, its notifications, each vehicle's service-provider group
// and the last maintenance, repair and rescue searches. Pointers handed out
// point into the controller's memory and stay valid until the next call that
// changes the same data; callers copy what they keep.
#include <cstdint>

#include "online/core/OLNotifyRecord.h"
#include "online/core/net/OLCBNRecords.h"
#include "systemlib/system/systemapi.h"

// Calls are dispatched by position in the virtual table, so a method inserted in the middle would
// make callers built with the old order reach the wrong one. Add new slots after the last and
// rebuild both sides.
class IOLCBSMgrSinkUser {
public:
    virtual void SetPassword(const char16_t* password) = 0;                                       // 0
    virtual const char16_t* GetPassword() = 0;                                                    // 1
    virtual void SetUserInfo(const tagOLCBNUserInfo_t* info) = 0;                                 // 2
    virtual const tagOLCBNUserInfo_t* GetUserInfo() = 0;                                          // 3
    // Takes the path of a picture file, not its bytes, and returns a result, unlike the void
    // record setters around it. Check that result before relying on GetPortraitFile.
    virtual int SetPortraitFile(const char* path) = 0;                                            // 4
    virtual const char* GetPortraitFile() = 0;                                                    // 5
    // The callee learns the array's length only from count, so vehicles must point at that many
    // contiguous records.
    virtual void SetVehicles(int count, const tagOLCBNVehicleInfo_t* vehicles) = 0;               // 6
    virtual int GetVehicleCnt() = 0;                                                              // 7
    // An index is a position, not an identity. Read GetVehicleCnt again after an add or a removal,
    // and use the id form when a vehicle has to be remembered across such changes.
    virtual const tagOLCBNVehicleInfo_t* GetVehicleAt(int index) = 0;                             // 8
    virtual const tagOLCBNVehicleInfo_t* GetVehicleById(const _taguuid_t* id) = 0;               // 9
    // To edit a record, copy what GetVehicleAt returned, change the copy and pass that. The
    // returned pointer is const and may stop being valid through this very call.
    virtual void UpdateVehicleAt(int index, const tagOLCBNVehicleInfo_t* vehicle) = 0;            // 10
    virtual void UpdateVehicleById(const _taguuid_t* id, const tagOLCBNVehicleInfo_t* vehicle) = 0;  // 11
    virtual void AddVehicle(const tagOLCBNVehicleInfo_t* vehicle) = 0;                            // 12
    virtual void RemoveVehicleById(const _taguuid_t* id) = 0;                                     // 13
    virtual void RemoveVehicleAt(int index) = 0;                                                  // 14
    // Slots 15 to 30 repeat four parts in one order: base, maintain, dyna, device. They run as
    // setters by id, setters by index, getters by id and getters by index, so a getter sits eight
    // slots after its setter: SetVehicleBaseInfoById is 15 and its getter 23,
    // SetVehicleDeviceInfoAt is 22 and its getter 30.
    virtual void SetVehicleBaseInfoById(const _taguuid_t* id, const tagOLCBNVehicleBaseInfo_t* part) = 0;        // 15
    virtual void SetVehicleMaintainInfoById(const _taguuid_t* id, const tagOLCBNVehicleMaintainInfo_t* part) = 0;  // 16
    virtual void SetVehicleDynaInfoById(const _taguuid_t* id, const tagOLCBNVehicleDynaInfo_t* part) = 0;        // 17
    virtual void SetVehicleDeviceInfoById(const _taguuid_t* id, const tagOLCBNVehicleDeviceInfo_t* part) = 0;    // 18
    virtual void SetVehicleBaseInfoAt(int index, const tagOLCBNVehicleBaseInfo_t* part) = 0;                     // 19
    virtual void SetVehicleMaintainInfoAt(int index, const tagOLCBNVehicleMaintainInfo_t* part) = 0;             // 20
    virtual void SetVehicleDynaInfoAt(int index, const tagOLCBNVehicleDynaInfo_t* part) = 0;                     // 21
    virtual void SetVehicleDeviceInfoAt(int index, const tagOLCBNVehicleDeviceInfo_t* part) = 0;                 // 22
    // Hands out a single part, so a reader that needs only this one does not have to go through
    // the whole tagOLCBNVehicleInfo_t. The pointer follows the same lifetime rule as the full
    // record.
    virtual const tagOLCBNVehicleBaseInfo_t* GetVehicleBaseInfoById(const _taguuid_t* id) = 0;                   // 23
    virtual const tagOLCBNVehicleMaintainInfo_t* GetVehicleMaintainInfoById(const _taguuid_t* id) = 0;           // 24
    virtual const tagOLCBNVehicleDynaInfo_t* GetVehicleDynaInfoById(const _taguuid_t* id) = 0;                   // 25
    virtual const tagOLCBNVehicleDeviceInfo_t* GetVehicleDeviceInfoById(const _taguuid_t* id) = 0;               // 26
    virtual const tagOLCBNVehicleBaseInfo_t* GetVehicleBaseInfoAt(int index) = 0;                                // 27
    virtual const tagOLCBNVehicleMaintainInfo_t* GetVehicleMaintainInfoAt(int index) = 0;                        // 28
    virtual const tagOLCBNVehicleDynaInfo_t* GetVehicleDynaInfoAt(int index) = 0;                                // 29
    virtual const tagOLCBNVehicleDeviceInfo_t* GetVehicleDeviceInfoAt(int index) = 0;                            // 30
    // Paths are narrow strings here, while picture names elsewhere in this class are char16_t; the
    // two are different things and cannot be swapped.
    virtual int SetVehiclePicById(const _taguuid_t* id, const char* path) = 0;                    // 31
    virtual int SetVehiclePicAt(int index, const char* path) = 0;                                 // 32
    virtual const char* GetVehiclePicById(const _taguuid_t* id) = 0;                              // 33
    virtual const char* GetVehiclePicAt(int index) = 0;                                           // 34
    // 16 bytes: level, score, drive distance, drive time.
    virtual void SetEncourageStatus(const int32_t* status) = 0;                                   // 35
    // Points at the same four values the setter takes, 4 x 4 = 16 bytes: [0] level, [1] score, [2]
    // drive distance, [3] drive time. The type carries no length, so reading [4] runs past the
    // end.
    virtual const int32_t* GetEncourageStatus() = 0;                                              // 36
    virtual void SetSelectedVehicle(const _taguuid_t* id) = 0;                                    // 37
    virtual const _taguuid_t* GetSelectedVehicle() = 0;                                           // 38
    // Ask this before using GetSelectedVehicle, so that having no selection is told apart from a
    // real id.
    virtual int HasSelectedVehicle() = 0;                                                         // 39
    virtual void SetUserDataVersion(int version) = 0;                                             // 40
    virtual int GetUserDataVersion() = 0;                                                         // 41
    // The setters for the user's data have no parameter for marking a change, so the flag is a
    // separate step. Pass nonzero to raise it and zero to clear it.
    virtual void SetUserInfoModified(int flag) = 0;                                               // 42
    virtual int GetUserInfoModified() = 0;                                                        // 43
    // This flag is kept per vehicle and exists only in the by-id form; a caller holding an index
    // needs the vehicle's id first.
    virtual void SetVehiclePicModifiedById(const _taguuid_t* id, int flag) = 0;                   // 44
    virtual int GetVehiclePicModifiedById(const _taguuid_t* id) = 0;                              // 45
    // One flag covers the whole vehicle list. It takes no id, so it can tell that something
    // changed but not which vehicle.
    virtual void SetVehicleInfoModified(int flag) = 0;                                            // 46
    virtual int GetVehicleInfoModified() = 0;                                                     // 47
    virtual int GetNotifyCnt() = 0;                                                               // 48
    virtual int GetUnreadedNotifyCnt() = 0;                                                       // 49
    // out must have room for count records whatever start is: start 20 with count 10 needs space
    // for 10, not 30. Positions may move when entries are added or deleted between two pages, so
    // use the id to refer to one notification later.
    virtual int GetNotifyByStartIdx(int start, int count, tagOLNotify_t* out) = 0;                // 50
    virtual int DelNotify(uint32_t id) = 0;                                                       // 51
    virtual void DelAllNotify() = 0;                                                              // 52
    virtual int AddNotifies(int count, const tagOLNotify_t* notifies) = 0;                        // 53
    virtual void SetNotifyReaded(uint32_t id) = 0;                                                // 54
    virtual uint32_t GetLastNotifyTime() = 0;                                                     // 55
    // A picture is keyed by notification id and name together, so one notification can have
    // several. Storing, fetching and testing must all use the same pair.
    virtual int SetNotifyPic(uint32_t id, const char16_t* name, const char* path) = 0;            // 56
    virtual const char* GetNotifyPic(uint32_t id, const char16_t* name) = 0;                      // 57
    virtual int HasNotifyPic(uint32_t id, const char16_t* name) = 0;                              // 58
    // Reports one picture per call, as the id and name that SetNotifyPic needs to store the file
    // once it is fetched. The parameter name calls for a buffer of 64 char16_t units, which is 128
    // bytes. maxAge limits how old a notification may be to count.
    virtual int GetMissingNotifyPic(int maxAge, uint32_t* id, char16_t* name64) = 0;              // 59
    virtual int HasVehicleGroup(const _taguuid_t* id) = 0;                                        // 60
    virtual const tagOLCBNSPGroup_t* GetGroup(const _taguuid_t* vehicle) = 0;                     // 61
    // Groups are stored per vehicle, so two vehicles served by the same provider each need their
    // own call. Pointers from an earlier GetGroup for this vehicle may no longer be valid
    // afterwards.
    virtual void SetGroup(const _taguuid_t* vehicle, const tagOLCBNSPGroup_t* group) = 0;         // 62
    virtual int HasGroupPic(const _taguuid_t* vehicle, const char16_t* name) = 0;                 // 63
    // Takes no picture name, so the file can only be tied to the group the vehicle has at that
    // moment. When both change, call SetGroup first.
    virtual int SetGroupPic(const _taguuid_t* vehicle, const char* path) = 0;                     // 64
    virtual const char* GetGroupPic(const _taguuid_t* vehicle) = 0;                               // 65
    // Asks about the file alone, while HasGroupPic also takes a picture name. Use the named form
    // when the picture may have been replaced by another.
    virtual int HasGroupPicFile(const _taguuid_t* vehicle) = 0;                                   // 66
    // member is a position within the vehicle's group, not a lasting id, so it has meaning only
    // for the group currently set.
    virtual int HasMemberPic(const _taguuid_t* vehicle, int member, const char16_t* name) = 0;    // 67
    virtual int SetMemberPic(const _taguuid_t* vehicle, int member, const char* path) = 0;        // 68
    virtual const char* GetMemberPic(const _taguuid_t* vehicle, int member) = 0;                  // 69
    virtual int HasMemberPicFile(const _taguuid_t* vehicle, int member) = 0;                      // 70
    // picPaths: per bulletin an array of its pictureCount downloaded files
    // (the array or an entry may be null: not downloaded).
    virtual void SetBulletinSearchRet(const _taguuid_t* vehicle, int beginTime, int endTime, int updateTime,
                                      int count, const tagOLCBNSPBulletin_t* bulletins,
                                      const char* const* const* picPaths) = 0;                   // 71
    // Bulletin results are kept by vehicle, so each read names one. Check here first, then use the
    // times and the count.
    virtual int HasBulletinSearchRet(const _taguuid_t* vehicle) = 0;                              // 72
    virtual int GetBulletinSearchBeginTime(const _taguuid_t* vehicle) = 0;                        // 73
    virtual int GetBulletinSearchEndTime(const _taguuid_t* vehicle) = 0;                          // 74
    virtual int GetBulletinSearchUpdateTime(const _taguuid_t* vehicle) = 0;                       // 75
    virtual int GetBulletinCnt(const _taguuid_t* vehicle) = 0;                                    // 76
    virtual const tagOLCBNSPBulletin_t* GetBulletinAt(const _taguuid_t* vehicle, int index) = 0;  // 77
    // picture counts within one bulletin and must stay below its pictureCount. In the array given
    // to SetBulletinSearchRet, picPaths[2][0] is the first picture of the third bulletin, and a
    // null there means there is no file to return.
    virtual int HasBulletinPic(const _taguuid_t* vehicle, int bulletin, int picture) = 0;         // 78
    virtual const char* GetBulletinPic(const _taguuid_t* vehicle, int bulletin, int picture) = 0; // 79

    // The query (provider, vehicle and time span) is stored along with the sessions, so a reader
    // can tell which question the result answers.
    virtual void SetMaintainSearchRet(int spId, const _taguuid_t* vehicle, int beginTime, int endTime, int searchTime,
                                      int count, const tagOLCBNSPMaintainSession_t* sessions) = 0;  // 80
    // Kept apart from the count so that a finished search with zero sessions can be told from no
    // search at all.
    virtual int HasMaintainSearchRet() = 0;                                                       // 81
    virtual int GetMaintainSearchSPID() = 0;                                                      // 82
    // Only the last search is held, for one vehicle. Compare this, the provider id and the time
    // span with the wanted query before showing the sessions.
    virtual const _taguuid_t* GetMaintainSearchVehicle() = 0;                                     // 83
    virtual int GetMaintainSearchBeginTime() = 0;                                                 // 84
    virtual int GetMaintainSearchEndTime() = 0;                                                   // 85
    virtual int GetMaintainSearchTime() = 0;                                                      // 86
    virtual int GetMaintainSearchCnt() = 0;                                                       // 87
    virtual const tagOLCBNSPMaintainSession_t* GetMaintainSearchAt(int index) = 0;                // 88
    // Repair results use the maintenance session type, so the compiler will not notice if the two
    // blocks are mixed up. Each block has nine slots in the same order: HasMaintainSearchRet is
    // 81, HasRepairSearchRet 90 and HasSuccorSearchRet 99.
    virtual void SetRepairSearchRet(int spId, const _taguuid_t* vehicle, int beginTime, int endTime, int searchTime,
                                    int count, const tagOLCBNSPMaintainSession_t* sessions) = 0;    // 89
    virtual int HasRepairSearchRet() = 0;                                                         // 90
    virtual int GetRepairSearchSPID() = 0;                                                        // 91
    virtual const _taguuid_t* GetRepairSearchVehicle() = 0;                                       // 92
    virtual int GetRepairSearchBeginTime() = 0;                                                   // 93
    virtual int GetRepairSearchEndTime() = 0;                                                     // 94
    virtual int GetRepairSearchTime() = 0;                                                        // 95
    virtual int GetRepairSearchCnt() = 0;                                                         // 96
    virtual const tagOLCBNSPMaintainSession_t* GetRepairSearchAt(int index) = 0;                  // 97
    // Same layout as the two blocks above, but with its own session type, so these records cannot
    // be passed to the other setters.
    virtual void SetSuccorSearchRet(int spId, const _taguuid_t* vehicle, int beginTime, int endTime, int searchTime,
                                    int count, const tagOLCBNSPSuccorSession_t* sessions) = 0;      // 98
    virtual int HasSuccorSearchRet() = 0;                                                         // 99
    virtual int GetSuccorSearchSPID() = 0;                                                        // 100
    virtual const _taguuid_t* GetSuccorSearchVehicle() = 0;                                       // 101
    virtual int GetSuccorSearchBeginTime() = 0;                                                   // 102
    virtual int GetSuccorSearchEndTime() = 0;                                                     // 103
    virtual int GetSuccorSearchTime() = 0;                                                        // 104
    virtual int GetSuccorSearchCnt() = 0;                                                         // 105
    virtual const tagOLCBNSPSuccorSession_t* GetSuccorSearchAt(int index) = 0;                    // 106

protected:
    // Protected and not virtual, so deleting through this interface does not compile; the
    // implementing class controls its lifetime.
    ~IOLCBSMgrSinkUser() = default;
};
