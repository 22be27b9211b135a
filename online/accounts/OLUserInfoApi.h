#pragma once
// The flat functions of the account information (C callers). Each answers -7
// while the logic reloads its managers or has none, -1 while the account is
// closed; see IOLIFUserInfoMgr for the rest.
#include "online/accounts/OLUserInfoRecords.h"
#include "online/accounts/OLVehicleRecords.h"
#include "online/core/api/OLIFSinkRecords.h"

extern "C" {
int OLUserInfoGetSecondaryInfo(tagOLUserSecondaryInfo_t* out);
int OLUserInfoGetStatInfo(tagOLUserStatInfo_t* out);
// The caller's record is called once with 0 or -1 when this answered 0.
int OLUserInfoModifyPassword(const char16_t* newPW, const char16_t* oldPW, const tagOLIFUserModifyPWSink_t* sink);
int OLUserInfoSetSecondaryInfo(const tagOLUserSecondaryInfo_t* info);
int OLUserInfoAddVehicle(tagOLVehicleInfo_t* vehicle);
int OLUserInfoDelVehicle(const _taguuid_t* id);
int OLUserInfoModifyVehicleBaseInfo(const _taguuid_t* id, const tagOLVehicleBaseInfo_t* base);
int OLUserInfoModifyVehicleDynaInfo(const _taguuid_t* id, const tagOLVehicleDynaInfo_t* dyna);
int OLUserInfoModifyVehicleMaintainInfo(const _taguuid_t* id, const tagOLVehicleMaintainInfo_t* maintain);
int OLUserInfoModifyVehicleDeviceInfo(const _taguuid_t* id, const tagOLVehicleDeviceInfo_t* device);
int OLUserInfoGetVehicleCount(int* out);
int OLUserInfoGetVehicleAtIdx(int index, tagOLVehicleInfo_t* out);
int OLUserInfoGetVehicleById(const _taguuid_t* id, tagOLVehicleInfo_t* out);
}
