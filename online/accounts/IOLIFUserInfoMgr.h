/*
 * Offers reading and editing of the account's details and its vehicles through one abstract
 * interface. Vehicles are reached by position for listing or by id for changes, and an edit sends
 * one part of the vehicle record at a time.
 */
#pragma once
// The account-information operations as the screens reach them (through the
// facade COLIFWrapperUserMgrInfo and the OLUserInfo* flat functions).
#include "online/accounts/OLUserInfoRecords.h"
#include "online/accounts/OLVehicleRecords.h"

class IOLIFUserModifyPWSink;

class IOLIFUserInfoMgr {
public:
    virtual int GetSecondaryInfo(tagOLUserSecondaryInfo_t* out) = 0;                                       // 0
    virtual int GetStatInfo(tagOLUserStatInfo_t* out) = 0;                                                 // 1
    // The new password comes first. Both are plain char16_t pointers, so swapped arguments compile
    // unnoticed.
    virtual int ModifyPassword(const char16_t* newPW, const char16_t* oldPW, IOLIFUserModifyPWSink* sink) = 0;  // 2
    virtual int SetSecondaryInfo(const tagOLUserSecondaryInfo_t* info) = 0;                                // 3
    // The record is non-const, unlike in the Modify calls, so an implementation may write to it;
    // do not pass data that must stay unchanged.
    virtual int AddVehicle(tagOLVehicleInfo_t* vehicle) = 0;                                               // 4
    virtual int DelVehicle(const _taguuid_t* id) = 0;                                                      // 5
    virtual int ModifyVehicleBaseInfo(const _taguuid_t* id, const tagOLVehicleBaseInfo_t* base) = 0;       // 6
    virtual int ModifyVehicleDynaInfo(const _taguuid_t* id, const tagOLVehicleDynaInfo_t* dyna) = 0;       // 7
    virtual int ModifyVehicleMaintainInfo(const _taguuid_t* id, const tagOLVehicleMaintainInfo_t* m) = 0;  // 8
    virtual int ModifyVehicleDeviceInfo(const _taguuid_t* id, const tagOLVehicleDeviceInfo_t* device) = 0; // 9
    virtual int ClearVehicleDeviceInfo(const _taguuid_t* id) = 0;                                          // 10
    virtual int GetVehicleDeviceInfo(const _taguuid_t* id, tagOLVehicleDeviceInfo_t* out) = 0;             // 11
    // The yes or no arrives through out, so the return value must not be read as the answer.
    virtual int HasVehicleDeviceInfo(const _taguuid_t* id, int* out) = 0;                                  // 12
    virtual int GetVehicleCount(int* out) = 0;                                                             // 13
    // A position is only good for walking the list against GetVehicleCount; the editing calls need
    // the id.
    virtual int GetVehicleAtIdx(int index, tagOLVehicleInfo_t* out) = 0;                                   // 14
    virtual int GetVehicleById(const _taguuid_t* id, tagOLVehicleInfo_t* out) = 0;                         // 15

protected:
    // Protected, so holders of this interface cannot delete the manager through it.
    ~IOLIFUserInfoMgr() = default;
};
