/*
 * Gives the user interface one object to call while the controller opens, swaps and closes
 * accounts behind it. COLMgrCtrl builds it in its constructor, sends its own IOLIFCtrl calls to
 * it, and deletes it in its destructor once the logic thread has ended. IOLIFCtrl gives the slots;
 * COLIFWrapper gives the gate and the count of callers, which COLMgrCtrl uses to hold calls off
 * while it closes and opens managers. The work behind slots 6 to 58 is in the Do methods of
 * COLMgrCtrl.
 */
#pragma once
// The controller's facade: the one IOLIFCtrl the user interface talks to.
// Slots 0 to 5 hand out the sub-facades of the domain managers; slots 6 to 28
// call the controller directly (they read fields the session worker guards
// itself); slots 29 to 58 are locked calls that answer -7 at once while the
// gate is not open (slot 48 then does nothing, slot 49 answers 0).
#include "online/core/COLCtrlFactory.h"
#include "online/core/COLIFWrapper.h"
#include "online/core/IOLIFCtrl.h"

class COLIFWrapperCtrl : public IOLIFCtrl, public COLIFWrapper {
public:
    // COLMgrCtrl passes itself while its own constructor is still running and before its thread
    // exists, so the pointer may be kept here but the controller not yet called.
    explicit COLIFWrapperCtrl(COLMgrCtrl* ctrl);
    ~COLIFWrapperCtrl() override;

    IOLIFUserMgr* GetUserMgr() override;
    IOLIFVIMgr* GetVIMgr() override;
    IOLIFDiagMgr* GetDiagMgr() override;
    IOLIFWarnMgr* GetWarnMgr() override;
    IOLIFFuelMgr* GetFuelMgr() override;
    IOLIFDRMgr* GetDRMgr() override;
    // Slot 6, counting GetUserMgr as 0. Up to GetVehicleTypeById, slot 28, the gate turns no call
    // away; the phase tests in the Do methods decide instead.
    int Init(const char* workPath, const char* srcPackPath, int language, IOLCBNMgrSink* netSink, IOLCBSMgrSink* storage, IOLIFGobalSink* globalSink) override;
    int Uninit() override;
    int EnterBGRun() override;
    int EnterBGPause() override;
    int EnterFGRun() override;
    int IsBackground(int* out) override;
    int GetLocalAccountCnt(int* out) override;
    int GetLocalAccount(int index, char16_t* out) override;
    int RegisterAccount(const char16_t* account, const char16_t* password, const tagOLUserSecondaryInfo_t* info) override;
    int LoginAccount(const char16_t* account, const char16_t* password) override;
    int LogoutAccount() override;
    int IsLogined(int* out) override;
    int IsOnlineLogined(int* out) override;
    int GetCurAccount(char16_t* out) override;
    int GetVehicleTypeBrandCnt(int* out) override;
    int GetVehicleTypeBrandAtIdx(int index, tagOLVehicleTypeInfo_t* out) override;
    int GetVehicleTypeBrandById(int brandId, tagOLVehicleTypeInfo_t* out) override;
    int GetVehicleTypeGroupCntByBrandId(int brandId, int* out) override;
    int GetVehicleTypeGroupAtIdx(int brandId, int index, tagOLVehicleTypeInfo_t* out) override;
    int GetVehicleTypeGroupById(int groupId, tagOLVehicleTypeInfo_t* out) override;
    int GetVehicleTypeCntByGroupId(int groupId, int* out) override;
    int GetVehicleTypeAtIdx(int groupId, int index, tagOLVehicleTypeInfo_t* out) override;
    int GetVehicleTypeById(int typeId, tagOLVehicleTypeInfo_t* out) override;
    // Slot 29, the first of the locked calls. The adapter workers and the core control they reach
    // are deleted only behind a closed gate.
    int DeviceSelfCheck(const tagOLDeviceBT_t* device) override;
    int DeviceGetVersion(const tagOLDeviceBT_t* device, char16_t* out) override;
    int DeviceSoftwareUpdate(const tagOLDeviceBT_t* device, IOLIFSink* sink) override;
    int DeviceEnableDebug(const tagOLDeviceBT_t* device, int on) override;
    int DeviceSearchSoftwareVersionBegin(IOLIFSink* sink) override;
    int DeviceSearchSoftwareVersionEnd() override;
    int DeviceGetSearchedSoftwareVersion(char16_t* out) override;
    int DeviceDownloadSoftwareBegin(const char16_t* version, IOLIFSink* sink) override;
    int DeviceDownloadSoftwareEnd() override;
    int DeviceFileOptBegin(IOLIFDeviceFileOptListenerSink* listener) override;
    int DeviceFileOptRecvStat() override;
    int DeviceFileOptGetNeedSyncFileCount(int* out) override;
    int DeviceFileOptGetNeedSyncFileAtIdx(int index, tagOLDeviceTourRecordIdx_t* out) override;
    int DeviceFileOptGetNeedSyncFileAtID(int fileId, tagOLDeviceTourRecordIdx_t* out) override;
    int DeviceFileOptGetNeedSyncFileStatus(int fileId, int* status, int* ratio) override;
    int DeviceFileOptIsAllNeedSyncFileFinished(int* out) override;
    int DeviceFileOptSyncFiles(int count, const int* fileIds) override;
    int DeviceFileOptDelFiles(int count, const int* fileIds) override;
    int DeviceFileOptEnd() override;
    // Slot 48 has no return value that could carry -7. Slot 49 returns a flag, where -7 would read
    // as switched on.
    void DataChunnelLogEnable(int on) override;
    int DataChunnelLogIsEnabled() override;
    int DataChunnelLogBeginIter() override;
    int DataChunnelLogEndIter() override;
    int DataChunnelLogGetRecordCount() override;
    int DataChunnelLogGetRecordByIdx(int index, tagOLDataChunnelLogRecord_t* out) override;
    int DataChunnelLogGetRecordFilePathByIdx(int index, char* path) override;
    int DataChunnelLogGetRecordFilePathByRecord(const tagOLDataChunnelLogRecord_t* record, char* path) override;
    int DataChunnelLogDelRecord(const tagOLDataChunnelLogRecord_t* record) override;
    int DataChunnelLogDelRecordByIdx(int index) override;
    int DataChunnelLogDelAllRecord() override;

private:
    tagOLSubFacades_t m_sub;
};
