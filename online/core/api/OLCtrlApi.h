#pragma once
// The flat interface of the controller: the plain functions through which the
// core facade starts, drives and stops the online logic. All of them are
// called on the user interface's thread.
//
// Start-up: OLGlobalInit, then wait for global event 1. Shutdown: when
// OLGlobalUninit answers 0, wait for global event 2, then OLGlobalRelease.
// Every operation function takes the controller singleton and calls the
// IOLIFCtrl slot of the same name; its answer is the slot's.
#include <cstdint>

#include "online/core/OLDeviceBT.h"
#include "online/core/api/OLIFSinkRecords.h"

struct tagOLCBNSinkMgr_t;
struct tagOLUserSecondaryInfo_t;
struct tagOLVehicleTypeInfo_t;
struct tagOLDeviceTourRecordIdx_t;
struct tagOLDataChunnelLogRecord_t;
struct tagOLMonitorValueSamples_t;
struct tagOLSPGroup_t;
struct tagOLSPBulletin_t;

// Creates the interface mutex, the controller, the wrappers and the callback
// registry and initialises the controller (no storage manager given: the
// controller makes its own; no network table: the demo back end). On a
// failure everything but the interface mutex is undone and Init's code is
// answered; -1 while the online logic is already initialised.
int OLGlobalInit(const char* workPath, const char* srcPackPath, int language, const tagOLCBNSinkMgr_t* netTable,
                 const tagOLIFGobalSink_t* globalTable);
// Uninit of the controller: 0 when shutdown begins (then wait for event 2),
// -1 before the first login has settled or when nothing is initialised.
int OLGlobalUninit();
// Stops "Obd2LogicMainThread" and frees the controller, the wrappers, every
// callback wrapper still registered and, last, the interface mutex.
void OLGlobalRelease();

int OLEnterBGRun();
int OLEnterBGPause();
int OLEnterFGRun();
int OLIsBackground(int* out);
int OLGetLocalAccountCnt(int* out);
int OLGetLocalAccount(int index, char16_t* out);
int OLRegisterAccount(const char16_t* account, const char16_t* password, const tagOLUserSecondaryInfo_t* info);
int OLLoginAccount(const char16_t* account, const char16_t* password);
int OLLogoutAccount();
int OLIsLogined(int* out);
int OLIsOnlineLogined(int* out);
int OLGetCurAccount(char16_t* out);
int OLGetVehicleTypeBrandCnt(int* out);
int OLGetVehicleTypeBrandAtIdx(int index, tagOLVehicleTypeInfo_t* out);
int OLGetVehicleTypeBrandById(int brandId, tagOLVehicleTypeInfo_t* out);
int OLGetVehicleTypeGroupCntByBrandId(int brandId, int* out);
int OLGetVehicleTypeGroupAtIdx(int brandId, int index, tagOLVehicleTypeInfo_t* out);
int OLGetVehicleTypeGroupById(int groupId, tagOLVehicleTypeInfo_t* out);
int OLGetVehicleTypeCntByGroupId(int groupId, int* out);
int OLGetVehicleTypeAtIdx(int groupId, int index, tagOLVehicleTypeInfo_t* out);
int OLGetVehicleTypeById(int typeId, tagOLVehicleTypeInfo_t* out);
int OLDeviceSelfCheck(const tagOLDeviceBT_t* device);
int OLDeviceGetVersion(const tagOLDeviceBT_t* device, char16_t* out);
int OLDeviceEnableDebug(const tagOLDeviceBT_t* device, int on);
int OLDeviceFileOptRecvStat();
int OLDeviceFileOptGetNeedSyncFileCount(int* out);
int OLDeviceFileOptGetNeedSyncFileAtIdx(int index, tagOLDeviceTourRecordIdx_t* out);
int OLDeviceFileOptGetNeedSyncFileAtID(int fileId, tagOLDeviceTourRecordIdx_t* out);
int OLDeviceFileOptGetNeedSyncFileStatus(int fileId, int* status, int* ratio);
int OLDeviceFileOptIsAllNeedSyncFileFinished(int* out);
int OLDeviceFileOptSyncFiles(int count, const int* fileIds);
int OLDeviceFileOptDelFiles(int count, const int* fileIds);
void OLDataChunnelLogEnable(int on);
int OLDataChunnelLogIsEnabled();
int OLDataChunnelLogBeginIter();
int OLDataChunnelLogEndIter();
int OLDataChunnelLogGetRecordCount();
int OLDataChunnelLogGetRecordByIdx(int index, tagOLDataChunnelLogRecord_t* out);
int OLDataChunnelLogGetRecordFilePathByIdx(int index, char* path);
int OLDataChunnelLogGetRecordFilePathByRecord(const tagOLDataChunnelLogRecord_t* record, char* path);
int OLDataChunnelLogDelRecord(const tagOLDataChunnelLogRecord_t* record);
int OLDataChunnelLogDelRecordByIdx(int index);
int OLDataChunnelLogDelAllRecord();

// Wraps the record, registers the wrapper and opens the adapter tour-file
// session with it; a refused session leaves no wrapper behind.
int OLDeviceFileOptBegin(const tagOLIFDeviceFileOptSink_t* record);
// Ends the session, then drops its wrapper.
int OLDeviceFileOptEnd();
// The wrapper id of the open adapter tour-file session, 0 when none.
unsigned OLGetDeviceFileOptSinkId();

void OLReleaseMonitorValueSamples(tagOLMonitorValueSamples_t* samples);
void OLReleaseSPGroupInfo(tagOLSPGroup_t* group);
void OLReleaseBulletinRecord(tagOLSPBulletin_t* bulletin);
// Marks field n (1 = most significant bit of byte 0) as valid: 0; -4 for n
// outside 1..254; a null bitmap does nothing and answers 0.
int OLSetPosValidBit(uint8_t* bitmap, int n);
int OLGetBaseMonitorHoldDecimalBitCnt(int itemId);
void OLIFCreateMutex();
void OLIFDestroyMutex();
