/*
 * One abstract class through which the user interface starts the logic, logs an account in and
 * reaches the feature managers, the vehicle type catalogue, the adapter and the data-channel log.
 * Most methods return a status and write their answer through an out pointer, but some log calls
 * return the answer itself. Init comes first, since it supplies the paths, the network and storage
 * objects and the global sink that the rest works with.
 */
#pragma once
// The top interface of the online logic as the user interface reaches it.
// COLMgrCtrl implements it by forwarding every slot to its facade
// COLIFWrapperCtrl. Slots 29 to 58 are locked calls: they run under the
// interface mutex and answer -7 while the controller reloads its managers.
// "Running" below means controller phase 3. No virtual destructor.
#include "online/core/OLDeviceBT.h"

class IOLIFUserMgr;
class IOLIFVIMgr;
class IOLIFDiagMgr;
class IOLIFWarnMgr;
class IOLIFFuelMgr;
class IOLIFDRMgr;
class IOLCBNMgrSink;
class IOLCBSMgrSink;
class IOLIFGobalSink;
class IOLIFSink;
class IOLIFDeviceFileOptListenerSink;
struct tagOLUserSecondaryInfo_t;
struct tagOLVehicleTypeInfo_t;
struct tagOLDeviceTourRecordIdx_t;
struct tagOLDataChunnelLogRecord_t;

class IOLIFCtrl {
public:
    // Slots 0 to 5 return a bare pointer and have no status code to explain a failure.
    virtual IOLIFUserMgr* GetUserMgr() = 0;                                           // 0
    virtual IOLIFVIMgr* GetVIMgr() = 0;                                               // 1
    virtual IOLIFDiagMgr* GetDiagMgr() = 0;                                           // 2
    virtual IOLIFWarnMgr* GetWarnMgr() = 0;                                           // 3
    virtual IOLIFFuelMgr* GetFuelMgr() = 0;                                           // 4
    virtual IOLIFDRMgr* GetDRMgr() = 0;                                               // 5
    // -4 null work path, pack path or global sink, or an empty work path; -1 not idle.
    virtual int Init(const char* workPath, const char* srcPackPath, int language, IOLCBNMgrSink* netSink,
                     IOLCBSMgrSink* storage, IOLIFGobalSink* globalSink) = 0;         // 6
    // Init answers -1 unless the controller is idle, so a second Init with other paths has to come
    // after this.
    virtual int Uninit() = 0;                                                         // 7
    virtual int EnterBGRun() = 0;                                                     // 8
    virtual int EnterBGPause() = 0;                                                   // 9
    virtual int EnterFGRun() = 0;                                                     // 10
    // The return value is only the status; the answer is in out. The same holds for the login
    // queries below, so never test their return value as the yes or no.
    virtual int IsBackground(int* out) = 0;                                           // 11
    virtual int GetLocalAccountCnt(int* out) = 0;                                     // 12
    virtual int GetLocalAccount(int index, char16_t* out) = 0;                        // 13
    virtual int RegisterAccount(const char16_t* account, const char16_t* password,
                                const tagOLUserSecondaryInfo_t* info) = 0;            // 14
    virtual int LoginAccount(const char16_t* account, const char16_t* password) = 0;  // 15
    virtual int LogoutAccount() = 0;                                                  // 16
    virtual int IsLogined(int* out) = 0;                                              // 17
    // Asked separately from IsLogined, so being logged in must not be taken to mean being logged
    // in online.
    virtual int IsOnlineLogined(int* out) = 0;                                        // 18
    // The buffer has no length parameter; the caller must provide room for the longest account
    // name and its terminator.
    virtual int GetCurAccount(char16_t* out) = 0;                                     // 19
    // The catalogue has three levels: brand, group, type. Walk it by taking a brand id, listing
    // its groups with that id, then listing the types with a group id.
    virtual int GetVehicleTypeBrandCnt(int* out) = 0;                                 // 20
    virtual int GetVehicleTypeBrandAtIdx(int index, tagOLVehicleTypeInfo_t* out) = 0; // 21
    virtual int GetVehicleTypeBrandById(int brandId, tagOLVehicleTypeInfo_t* out) = 0; // 22
    virtual int GetVehicleTypeGroupCntByBrandId(int brandId, int* out) = 0;           // 23
    // index counts within the given brand only, so the same index under another brand means
    // another group.
    virtual int GetVehicleTypeGroupAtIdx(int brandId, int index, tagOLVehicleTypeInfo_t* out) = 0; // 24
    virtual int GetVehicleTypeGroupById(int groupId, tagOLVehicleTypeInfo_t* out) = 0; // 25
    virtual int GetVehicleTypeCntByGroupId(int groupId, int* out) = 0;                // 26
    virtual int GetVehicleTypeAtIdx(int groupId, int index, tagOLVehicleTypeInfo_t* out) = 0; // 27
    virtual int GetVehicleTypeById(int typeId, tagOLVehicleTypeInfo_t* out) = 0;      // 28
    // The first locked slot. The self checker queues a copy of the record, so the caller's record
    // may go once this returns; success means queued, not checked.
    virtual int DeviceSelfCheck(const tagOLDeviceBT_t* device) = 0;                   // 29
    virtual int DeviceGetVersion(const tagOLDeviceBT_t* device, char16_t* out) = 0;   // 30
    // The worker takes one update at a time and answers -1 while busy. The sink is kept for the
    // running work, so it must outlive it.
    virtual int DeviceSoftwareUpdate(const tagOLDeviceBT_t* device, IOLIFSink* sink) = 0; // 31
    virtual int DeviceEnableDebug(const tagOLDeviceBT_t* device, int on) = 0;         // 32
    virtual int DeviceSearchSoftwareVersionBegin(IOLIFSink* sink) = 0;                // 33
    virtual int DeviceSearchSoftwareVersionEnd() = 0;                                 // 34
    // Needs a buffer of 32 char16_t units, 64 bytes. The search worker answers -17 when the
    // version it found is empty.
    virtual int DeviceGetSearchedSoftwareVersion(char16_t* out) = 0;                  // 35
    virtual int DeviceDownloadSoftwareBegin(const char16_t* version, IOLIFSink* sink) = 0; // 36
    virtual int DeviceDownloadSoftwareEnd() = 0;                                      // 37
    // Slots 38 to 47 match the ten methods of IOLDeviceFileOpt in the same order, so a change to
    // one list has to be made in the other.
    virtual int DeviceFileOptBegin(IOLIFDeviceFileOptListenerSink* listener) = 0;     // 38
    virtual int DeviceFileOptRecvStat() = 0;                                          // 39
    virtual int DeviceFileOptGetNeedSyncFileCount(int* out) = 0;                      // 40
    virtual int DeviceFileOptGetNeedSyncFileAtIdx(int index, tagOLDeviceTourRecordIdx_t* out) = 0; // 41
    virtual int DeviceFileOptGetNeedSyncFileAtID(int fileId, tagOLDeviceTourRecordIdx_t* out) = 0; // 42
    virtual int DeviceFileOptGetNeedSyncFileStatus(int fileId, int* status, int* ratio) = 0; // 43
    virtual int DeviceFileOptIsAllNeedSyncFileFinished(int* out) = 0;                 // 44
    virtual int DeviceFileOptSyncFiles(int count, const int* fileIds) = 0;            // 45
    virtual int DeviceFileOptDelFiles(int count, const int* fileIds) = 0;             // 46
    virtual int DeviceFileOptEnd() = 0;                                               // 47
    // Returns nothing, so a call turned away during a manager reload goes unnoticed here; read the
    // state back with DataChunnelLogIsEnabled if it matters.
    virtual void DataChunnelLogEnable(int on) = 0;                                    // 48
    // The answer is the return value itself, and the reload code -7 is nonzero too. Rule out
    // negative values before reading it as on.
    virtual int DataChunnelLogIsEnabled() = 0;                                        // 49
    virtual int DataChunnelLogBeginIter() = 0;                                        // 50
    virtual int DataChunnelLogEndIter() = 0;                                          // 51
    // Check for a negative status before using this as a loop bound or an array size.
    virtual int DataChunnelLogGetRecordCount() = 0;                                   // 52
    virtual int DataChunnelLogGetRecordByIdx(int index, tagOLDataChunnelLogRecord_t* out) = 0; // 53
    virtual int DataChunnelLogGetRecordFilePathByIdx(int index, char* path) = 0;      // 54
    virtual int DataChunnelLogGetRecordFilePathByRecord(const tagOLDataChunnelLogRecord_t* record, char* path) = 0; // 55
    virtual int DataChunnelLogDelRecord(const tagOLDataChunnelLogRecord_t* record) = 0; // 56
    // Deleting by index may move later records, so delete from the highest index down or name the
    // record with DataChunnelLogDelRecord.
    virtual int DataChunnelLogDelRecordByIdx(int index) = 0;                          // 57
    virtual int DataChunnelLogDelAllRecord() = 0;                                     // 58

protected:
    ~IOLIFCtrl() = default;
};
