// DEZUVNetUserEntries.h - the user sub-table of the network table, entries
// 6 to 21: registration, logon and logoff, the password, the profile and
// avatar, synchronisation, and the vehicles with their adapter binding and
// avatars. Each entry makes one call of the account, vehicle or device
// service and completes once (see DEZUVNetRequest.h).
//
// Score results point to a tagOLUserEncourageStatusInfo_t filled from the
// answer's owner score, and sync times are the score's "st" in whole
// seconds since 1970 (0 without one). Every result buffer lives until the
// completion has returned.
//
// The completions of entries 10 and 13 to 18 and 20, which the online logic
// sends no request through, have the types below; their slots in the table
// are typed for the online logic's opaque requests, and the fill function
// puts slot entries there that forward to these (DEZUVNetOpaqueResults.h).
#pragma once

#include "online/core/net/OLCBNSinkMgr.h"

typedef int (*DEZUVNetScoreDone_t)(void* context, int code, const tagOLUserEncourageStatusInfo_t* scoreStatus,
                                   int syncTime);
typedef int (*DEZUVNetPortraitDone_t)(void* context, int code);
typedef int (*DEZUVNetPortraitUploadDone_t)(void* context, int code, const char16_t* picName,
                                            const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime);
typedef int (*DEZUVNetSyncTimeDone_t)(void* context, int code, int syncTime);
typedef int (*DEZUVNetDeviceScoreDone_t)(void* context, int code, const tagOLCBNVehicleDeviceInfo_t* device,
                                         const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime);

// 6: on success (0, vehicle count, the vehicles' device parts, score, sync
// time); on failure (code, 0, null, a zeroed score, 0).
int DEZUVNetRegister(void* context, const tagOLCBNUserAccount_t* account, const tagOLCBNUserInfo_t* userInfo,
                     int vehicleCount, const tagOLCBNVehicleInfo_t* vehicles, OLCBNNetRegisterDone_t done);
// 7: (0, user info, vehicle count, vehicles, score, sync time).
int DEZUVNetLogon(void* context, const tagOLCBNUserAccount_t* account, OLCBNNetLogonDone_t done);
// 8.
int DEZUVNetLogoff(void* context, OLCBNNetLogoffDone_t done);
// 9: the old password first, then the new one (zero-terminated, null: none).
int DEZUVNetUpdatePW(void* context, const char16_t* oldPW, const char16_t* newPW, OLCBNNetUpdatePWDone_t done);
// 10.
int DEZUVNetUpdateUserSecdaryInfo(void* context, const tagOLCBNUserInfo_t* userInfo, DEZUVNetScoreDone_t done);
// 11: the picture file's bytes as "image/png"; (0, new avatar id, score,
// sync time). A file that cannot be read completes -1 at once, sends nothing.
int DEZUVNetUpdateUserPortrait(void* context, const char* picFile, OLCBNNetUpdateUserPortraitDone_t done);
// 12: the picture written to dstFile (0), or -1 when it cannot be.
int DEZUVNetGetUserPortrait(void* context, const char16_t* picName, const char* dstFile,
                            OLCBNNetGetUserPortraitDone_t done);
// 13: the bytes as they came written to dstFile (0), or -1 when they cannot be.
int DEZUVNetGetVehiclePortrait(void* context, const char16_t* picName, const char* dstFile,
                               DEZUVNetPortraitDone_t done);
// 14: the base part, whose id names the vehicle.
int DEZUVNetUpdateVehicleBaseInfo(void* context, const tagOLCBNVehicleBaseInfo_t* base, DEZUVNetScoreDone_t done);
// 15: as 11, for the vehicle.
int DEZUVNetUpdateVehiclePortrait(void* context, const _taguuid_t* vehicleID, const char* picFile,
                                  DEZUVNetPortraitUploadDone_t done);
// 16: (0, the deletion's sync time).
int DEZUVNetDelVehicle(void* context, const _taguuid_t* vehicleID, DEZUVNetSyncTimeDone_t done);
// 17: (0, a copy of the vehicle's device part, score, sync time).
int DEZUVNetAddVehicle(void* context, const tagOLCBNVehicleInfo_t* vehicle, DEZUVNetDeviceScoreDone_t done);
// 18.
int DEZUVNetUpdateVehicleMaintainInfo(void* context, const _taguuid_t* vehicleID,
                                      const tagOLCBNVehicleMaintainInfo_t* maintain, DEZUVNetScoreDone_t done);
// 19.
int DEZUVNetUpdateVehicleDynaInfo(void* context, const _taguuid_t* vehicleID, const tagOLCBNVehicleDynaInfo_t* dyna,
                                  OLCBNNetUpdateVehicleDynaInfoDone_t done);
// 20: (0, the device part made again from the binding sent, score, sync time).
int DEZUVNetUpdateVehicleDeviceInfo(void* context, const _taguuid_t* vehicleID,
                                    const tagOLCBNVehicleDeviceInfo_t* device, DEZUVNetDeviceScoreDone_t done);
// 21: on success (0, the vehicles' device parts, score, sync time); on
// failure (code, null, a zeroed score, 0).
int DEZUVNetSyncUser(void* context, const tagOLCBNUserInfo_t* userInfo, int vehicleCount,
                     const tagOLCBNVehicleInfo_t* vehicles, OLCBNNetSyncUserDone_t done);
