#pragma once
// The open account's own data as the account-information manager reads and
// changes it: user information, portrait, vehicles, statistics, the cloud's
// info sync time and the account-data-modified mark, with the names and
// meanings of the account's user storage controller. The manager uses the
// controller's open user storage (COLAccountDataStoreSto); a registered source
// (OLSetAccountDataStoreSource) takes its place.
#include "online/core/net/OLCBNRecords.h"

class IOLAccountDataStore {
public:
    virtual ~IOLAccountDataStore() = default;
    virtual const tagOLCBNUserInfo_t* GetUserInfo() = 0;
    virtual void SetUserInfo(const tagOLCBNUserInfo_t* info) = 0;
    virtual const char* GetPortraitFile() = 0;  // null when none
    virtual int SetPortraitFile(const char* path) = 0;
    virtual int GetVehicleCnt() = 0;
    // 1 when the stored vehicle list is damaged (see IOLCBSMgrSinkUser).
    virtual int IsVehicleListDamaged() { return 0; }
    virtual const tagOLCBNVehicleInfo_t* GetVehicleAt(int index) = 0;  // null outside the list
    virtual const tagOLCBNVehicleInfo_t* GetVehicleById(const _taguuid_t* id) = 0;
    virtual void AddVehicle(const tagOLCBNVehicleInfo_t* vehicle) = 0;
    virtual void RemoveVehicleById(const _taguuid_t* id) = 0;
    virtual void UpdateVehicleById(const _taguuid_t* id, const tagOLCBNVehicleInfo_t* vehicle) = 0;
    virtual void SetVehicles(int count, const tagOLCBNVehicleInfo_t* vehicles) = 0;
    virtual void SetVehicleDeviceInfoAt(int index, const tagOLCBNVehicleDeviceInfo_t* device) = 0;
    virtual const int32_t* GetEncourageStatus() = 0;  // level, score, drive distance, drive time
    virtual void SetEncourageStatus(const int32_t* status) = 0;
    virtual int GetUserDataVersion() = 0;
    virtual void SetUserDataVersion(int version) = 0;
    virtual int GetUserInfoModified() = 0;
    virtual void SetUserInfoModified(int flag) = 0;
    // The portrait-modified mark (the user storage's second change flag).
    virtual int GetPortraitModified() = 0;
    virtual void SetPortraitModified(int flag) = 0;
    // The dynamic part alone; storage writes it lazily.
    virtual void SetVehicleDynaInfoById(const _taguuid_t* id, const tagOLCBNVehicleDynaInfo_t* dyna) = 0;
    // A vehicle's picture file (copied by storage; null or empty removes it),
    // its stored path (null or empty: none) and its picture-modified mark.
    virtual int SetVehiclePicById(const _taguuid_t* id, const char* path) = 0;
    virtual const char* GetVehiclePicById(const _taguuid_t* id) = 0;
    virtual void SetVehiclePicModifiedById(const _taguuid_t* id, int flag) = 0;
};

// Answers the store of the open account (null: none). Null restores the
// default: the controller's open user storage.
typedef IOLAccountDataStore* (*OLAccountDataStoreSource_t)();
void OLSetAccountDataStoreSource(OLAccountDataStoreSource_t source);
IOLAccountDataStore* OLGetAccountDataStore();
