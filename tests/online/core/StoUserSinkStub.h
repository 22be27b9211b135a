/*
 * Gives tests a do-nothing base for the user storage interface, so that a fake writes only the
 * slots its test cares about. No slot calls another and there is no data member, so nothing passed
 * to a setter can come back from a getter, and calls may come in whatever order. Setters drop
 * their arguments; getters return a null pointer or 0.
 */
#pragma once
// A user storage controller that stores nothing: every slot answers empty.
// Test fakes derive from it and override the slots they watch.
#include "online/core/IOLCBSMgrSinkUser.h"

// The parameters are unnamed because no body reads them: a null pointer or a negative index gets
// the same answer as a valid one. A fake should mark its own slots override as well. With a
// slightly different signature it would otherwise declare a new function, and calls through the
// interface would still land on the empty body here.
class CStoUserSinkStub : public IOLCBSMgrSinkUser {
public:
    // Virtual, so deleting a fake through a pointer to this class also runs the fake's own
    // destructor.
    virtual ~CStoUserSinkStub() = default;
    void SetPassword(const char16_t*) override {}
    const char16_t* GetPassword() override { return nullptr; }
    void SetUserInfo(const tagOLCBNUserInfo_t*) override {}
    const tagOLCBNUserInfo_t* GetUserInfo() override { return nullptr; }
    // The 0 comes back whatever the path is, and GetPortraitFile still returns null afterwards.
    int SetPortraitFile(const char*) override { return 0; }
    const char* GetPortraitFile() override { return nullptr; }
    void SetVehicles(int, const tagOLCBNVehicleInfo_t*) override {}
    // Agrees with GetVehicleAt: a loop from 0 up to this count runs no round. A fake that serves
    // vehicles by index has to override both, or such a loop never asks for them.
    int GetVehicleCnt() override { return 0; }
    const tagOLCBNVehicleInfo_t* GetVehicleAt(int) override { return nullptr; }
    const tagOLCBNVehicleInfo_t* GetVehicleById(const _taguuid_t*) override { return nullptr; }
    void UpdateVehicleAt(int, const tagOLCBNVehicleInfo_t*) override {}
    // Not forwarded to UpdateVehicleAt, nor the other way round. A fake that must see every update
    // has to override both forms.
    void UpdateVehicleById(const _taguuid_t*, const tagOLCBNVehicleInfo_t*) override {}
    void AddVehicle(const tagOLCBNVehicleInfo_t*) override {}
    void RemoveVehicleById(const _taguuid_t*) override {}
    void RemoveVehicleAt(int) override {}
    // The setters for a part of a vehicle do not pass through the UpdateVehicle slots, so a fake
    // watching only those misses these changes.
    void SetVehicleBaseInfoById(const _taguuid_t*, const tagOLCBNVehicleBaseInfo_t*) override {}
    void SetVehicleMaintainInfoById(const _taguuid_t*, const tagOLCBNVehicleMaintainInfo_t*) override {}
    void SetVehicleDynaInfoById(const _taguuid_t*, const tagOLCBNVehicleDynaInfo_t*) override {}
    void SetVehicleDeviceInfoById(const _taguuid_t*, const tagOLCBNVehicleDeviceInfo_t*) override {}
    void SetVehicleBaseInfoAt(int, const tagOLCBNVehicleBaseInfo_t*) override {}
    void SetVehicleMaintainInfoAt(int, const tagOLCBNVehicleMaintainInfo_t*) override {}
    void SetVehicleDynaInfoAt(int, const tagOLCBNVehicleDynaInfo_t*) override {}
    void SetVehicleDeviceInfoAt(int, const tagOLCBNVehicleDeviceInfo_t*) override {}
    const tagOLCBNVehicleBaseInfo_t* GetVehicleBaseInfoById(const _taguuid_t*) override { return nullptr; }
    const tagOLCBNVehicleMaintainInfo_t* GetVehicleMaintainInfoById(const _taguuid_t*) override { return nullptr; }
    const tagOLCBNVehicleDynaInfo_t* GetVehicleDynaInfoById(const _taguuid_t*) override { return nullptr; }
    const tagOLCBNVehicleDeviceInfo_t* GetVehicleDeviceInfoById(const _taguuid_t*) override { return nullptr; }
    const tagOLCBNVehicleBaseInfo_t* GetVehicleBaseInfoAt(int) override { return nullptr; }
    const tagOLCBNVehicleMaintainInfo_t* GetVehicleMaintainInfoAt(int) override { return nullptr; }
    const tagOLCBNVehicleDynaInfo_t* GetVehicleDynaInfoAt(int) override { return nullptr; }
    const tagOLCBNVehicleDeviceInfo_t* GetVehicleDeviceInfoAt(int) override { return nullptr; }
    // Returns 0 without keeping the path; GetVehiclePicById goes on returning null.
    int SetVehiclePicById(const _taguuid_t*, const char*) override { return 0; }
    int SetVehiclePicAt(int, const char*) override { return 0; }
    const char* GetVehiclePicById(const _taguuid_t*) override { return nullptr; }
    const char* GetVehiclePicAt(int) override { return nullptr; }
    void SetEncourageStatus(const int32_t*) override {}
    // The answer is a null pointer, not a pointer to a status of 0, so code that dereferences it
    // needs a fake with a real value behind it.
    const int32_t* GetEncourageStatus() override { return nullptr; }
    void SetSelectedVehicle(const _taguuid_t*) override {}
    const _taguuid_t* GetSelectedVehicle() override { return nullptr; }
    // Matches the null from GetSelectedVehicle. A fake that overrides one of the two should
    // override the other, or they contradict each other.
    int HasSelectedVehicle() override { return 0; }
    void SetUserDataVersion(int) override {}
    // Stays 0 after a set: SetUserDataVersion(5) followed by this call gives 0, not 5. The
    // modified flags below behave alike.
    int GetUserDataVersion() override { return 0; }
    void SetUserInfoModified(int) override {}
    int GetUserInfoModified() override { return 0; }
    void SetVehiclePicModifiedById(const _taguuid_t*, int) override {}
    int GetVehiclePicModifiedById(const _taguuid_t*) override { return 0; }
    void SetVehicleInfoModified(int) override {}
    int GetVehicleInfoModified() override { return 0; }
    int GetNotifyCnt() override { return 0; }
    int GetUnreadedNotifyCnt() override { return 0; }
    // The tagOLNotify_t buffer is left unwritten, so after the 0 it still holds whatever the
    // caller had in it.
    int GetNotifyByStartIdx(int, int, tagOLNotify_t*) override { return 0; }
    int DelNotify(uint32_t) override { return 0; }
    void DelAllNotify() override {}
    // AddNotifies(3, list) returns 0, and GetNotifyCnt is still 0 afterwards.
    int AddNotifies(int, const tagOLNotify_t*) override { return 0; }
    void SetNotifyReaded(uint32_t) override {}
    uint32_t GetLastNotifyTime() override { return 0; }
    int SetNotifyPic(uint32_t, const char16_t*, const char*) override { return 0; }
    const char* GetNotifyPic(uint32_t, const char16_t*) override { return nullptr; }
    int HasNotifyPic(uint32_t, const char16_t*) override { return 0; }
    // Neither output pointer is written; only the returned 0 carries an answer.
    int GetMissingNotifyPic(int, uint32_t*, char16_t*) override { return 0; }
    int HasVehicleGroup(const _taguuid_t*) override { return 0; }
    const tagOLCBNSPGroup_t* GetGroup(const _taguuid_t*) override { return nullptr; }
    void SetGroup(const _taguuid_t*, const tagOLCBNSPGroup_t*) override {}
    int HasGroupPic(const _taguuid_t*, const char16_t*) override { return 0; }
    int SetGroupPic(const _taguuid_t*, const char*) override { return 0; }
    const char* GetGroupPic(const _taguuid_t*) override { return nullptr; }
    int HasGroupPicFile(const _taguuid_t*) override { return 0; }
    int HasMemberPic(const _taguuid_t*, int, const char16_t*) override { return 0; }
    int SetMemberPic(const _taguuid_t*, int, const char*) override { return 0; }
    const char* GetMemberPic(const _taguuid_t*, int) override { return nullptr; }
    int HasMemberPicFile(const _taguuid_t*, int) override { return 0; }
    void SetBulletinSearchRet(const _taguuid_t*, int, int, int, int, const tagOLCBNSPBulletin_t*, const char* const* const*) override {}
    // A fake that answers 1 here should also override the times and the count, since they would
    // otherwise still report 0 for a result said to exist.
    int HasBulletinSearchRet(const _taguuid_t*) override { return 0; }
    int GetBulletinSearchBeginTime(const _taguuid_t*) override { return 0; }
    int GetBulletinSearchEndTime(const _taguuid_t*) override { return 0; }
    int GetBulletinSearchUpdateTime(const _taguuid_t*) override { return 0; }
    int GetBulletinCnt(const _taguuid_t*) override { return 0; }
    const tagOLCBNSPBulletin_t* GetBulletinAt(const _taguuid_t*, int) override { return nullptr; }
    int HasBulletinPic(const _taguuid_t*, int, int) override { return 0; }
    const char* GetBulletinPic(const _taguuid_t*, int, int) override { return nullptr; }
    void SetMaintainSearchRet(int, const _taguuid_t*, int, int, int, int, const tagOLCBNSPMaintainSession_t*) override {}
    int HasMaintainSearchRet() override { return 0; }
    int GetMaintainSearchSPID() override { return 0; }
    const _taguuid_t* GetMaintainSearchVehicle() override { return nullptr; }
    int GetMaintainSearchBeginTime() override { return 0; }
    int GetMaintainSearchEndTime() override { return 0; }
    int GetMaintainSearchTime() override { return 0; }
    int GetMaintainSearchCnt() override { return 0; }
    const tagOLCBNSPMaintainSession_t* GetMaintainSearchAt(int) override { return nullptr; }
    // Takes the same parameter types as SetMaintainSearchRet, down to the session record, so the
    // compiler does not notice when a fake or a caller mixes up the two.
    void SetRepairSearchRet(int, const _taguuid_t*, int, int, int, int, const tagOLCBNSPMaintainSession_t*) override {}
    int HasRepairSearchRet() override { return 0; }
    int GetRepairSearchSPID() override { return 0; }
    const _taguuid_t* GetRepairSearchVehicle() override { return nullptr; }
    int GetRepairSearchBeginTime() override { return 0; }
    int GetRepairSearchEndTime() override { return 0; }
    int GetRepairSearchTime() override { return 0; }
    int GetRepairSearchCnt() override { return 0; }
    const tagOLCBNSPMaintainSession_t* GetRepairSearchAt(int) override { return nullptr; }
    // Uses its own session record, unlike the maintain and repair searches, so their sessions
    // cannot be passed here.
    void SetSuccorSearchRet(int, const _taguuid_t*, int, int, int, int, const tagOLCBNSPSuccorSession_t*) override {}
    int HasSuccorSearchRet() override { return 0; }
    int GetSuccorSearchSPID() override { return 0; }
    const _taguuid_t* GetSuccorSearchVehicle() override { return nullptr; }
    int GetSuccorSearchBeginTime() override { return 0; }
    int GetSuccorSearchEndTime() override { return 0; }
    int GetSuccorSearchTime() override { return 0; }
    int GetSuccorSearchCnt() override { return 0; }
    const tagOLCBNSPSuccorSession_t* GetSuccorSearchAt(int) override { return nullptr; }
};
