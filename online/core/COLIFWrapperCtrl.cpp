/*
 * Forwards the root facade's calls to the matching Do methods of the controller and hands out the
 * six sub-facades. The session, account and vehicle-type calls go straight through, with no lock
 * taken here. The device and data-channel log calls first open a COLIFCaller, which locks the
 * interface mutex, and reach the controller only if the gate is open. That keeps them out while
 * the controller rebuilds its managers.
 */
#include "online/core/COLIFWrapperCtrl.h"

#include "online/core/COLMgrCtrl.h"

// m_sub is cleared before the factory sees it, so a member that a factory leaves alone stays null
// and its getter answers null.
COLIFWrapperCtrl::COLIFWrapperCtrl(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl), m_sub{}
{
    OLGetCtrlFactory()->CreateSubFacades(ctrl, &m_sub);
}

// Asks for the factory again instead of keeping the one used in the constructor, so the same
// factory has to be registered at both times.
COLIFWrapperCtrl::~COLIFWrapperCtrl() { OLGetCtrlFactory()->DeleteSubFacades(&m_sub); }

// The six getters lend pointers that this facade owns: they stay the same for its whole life and
// end with it. A null one makes OLWithCtrlPart answer its none value.
IOLIFUserMgr* COLIFWrapperCtrl::GetUserMgr() { return m_sub.user; }

IOLIFVIMgr* COLIFWrapperCtrl::GetVIMgr() { return m_sub.vi; }

IOLIFDiagMgr* COLIFWrapperCtrl::GetDiagMgr() { return m_sub.diag; }

IOLIFWarnMgr* COLIFWrapperCtrl::GetWarnMgr() { return m_sub.warn; }

IOLIFFuelMgr* COLIFWrapperCtrl::GetFuelMgr() { return m_sub.fuel; }

IOLIFDRMgr* COLIFWrapperCtrl::GetDRMgr() { return m_sub.dr; }

// From here to GetVehicleTypeById neither the mutex nor the gate is used, so these calls are not
// turned away during a reload. Any locking or state check they need has to be in the Do method.
int COLIFWrapperCtrl::Init(const char* workPath, const char* srcPackPath, int language, IOLCBNMgrSink* netSink, IOLCBSMgrSink* storage, IOLIFGobalSink* globalSink) { return m_pCtrl->DoInit(workPath, srcPackPath, language, netSink, storage, globalSink); }

int COLIFWrapperCtrl::Uninit() { return m_pCtrl->DoUninit(); }

int COLIFWrapperCtrl::EnterBGRun() { return m_pCtrl->DoEnterBGRun(); }

int COLIFWrapperCtrl::EnterBGPause() { return m_pCtrl->DoEnterBGPause(); }

int COLIFWrapperCtrl::EnterFGRun() { return m_pCtrl->DoEnterFGRun(); }

int COLIFWrapperCtrl::IsBackground(int* out) { return m_pCtrl->DoIsBackground(out); }

int COLIFWrapperCtrl::GetLocalAccountCnt(int* out) { return m_pCtrl->DoGetLocalAccountCnt(out); }

int COLIFWrapperCtrl::GetLocalAccount(int index, char16_t* out) { return m_pCtrl->DoGetLocalAccount(index, out); }

int COLIFWrapperCtrl::RegisterAccount(const char16_t* account, const char16_t* password, const tagOLUserSecondaryInfo_t* info) { return m_pCtrl->DoRegisterAccount(account, password, info); }

int COLIFWrapperCtrl::LoginAccount(const char16_t* account, const char16_t* password) { return m_pCtrl->DoLoginAccount(account, password); }

int COLIFWrapperCtrl::LogoutAccount() { return m_pCtrl->DoLogoutAccount(); }

int COLIFWrapperCtrl::IsLogined(int* out) { return m_pCtrl->DoIsLogined(out); }

int COLIFWrapperCtrl::IsOnlineLogined(int* out) { return m_pCtrl->DoIsOnlineLogined(out); }

int COLIFWrapperCtrl::GetCurAccount(char16_t* out) { return m_pCtrl->DoGetCurAccount(out); }

int COLIFWrapperCtrl::GetVehicleTypeBrandCnt(int* out) { return m_pCtrl->DoGetVehicleTypeBrandCnt(out); }

int COLIFWrapperCtrl::GetVehicleTypeBrandAtIdx(int index, tagOLVehicleTypeInfo_t* out) { return m_pCtrl->DoGetVehicleTypeBrandAtIdx(index, out); }

int COLIFWrapperCtrl::GetVehicleTypeBrandById(int brandId, tagOLVehicleTypeInfo_t* out) { return m_pCtrl->DoGetVehicleTypeBrandById(brandId, out); }

int COLIFWrapperCtrl::GetVehicleTypeGroupCntByBrandId(int brandId, int* out) { return m_pCtrl->DoGetVehicleTypeGroupCntByBrandId(brandId, out); }

int COLIFWrapperCtrl::GetVehicleTypeGroupAtIdx(int brandId, int index, tagOLVehicleTypeInfo_t* out) { return m_pCtrl->DoGetVehicleTypeGroupAtIdx(brandId, index, out); }

int COLIFWrapperCtrl::GetVehicleTypeGroupById(int groupId, tagOLVehicleTypeInfo_t* out) { return m_pCtrl->DoGetVehicleTypeGroupById(groupId, out); }

int COLIFWrapperCtrl::GetVehicleTypeCntByGroupId(int groupId, int* out) { return m_pCtrl->DoGetVehicleTypeCntByGroupId(groupId, out); }

int COLIFWrapperCtrl::GetVehicleTypeAtIdx(int groupId, int index, tagOLVehicleTypeInfo_t* out) { return m_pCtrl->DoGetVehicleTypeAtIdx(groupId, index, out); }

int COLIFWrapperCtrl::GetVehicleTypeById(int typeId, tagOLVehicleTypeInfo_t* out) { return m_pCtrl->DoGetVehicleTypeById(typeId, out); }

int COLIFWrapperCtrl::DeviceSelfCheck(const tagOLDeviceBT_t* device)
{
    // The scope must be a named local: it lives until the return value has been computed, so the
    // whole Do call runs under the mutex. A temporary would unlock at the end of its own
    // statement.
    COLIFCaller caller;
    // With the gate at 1 (closing) or 2 (reloading), or with no mutex, the Do method is not called
    // and the answer is -7.
    return caller.MayPass() ? m_pCtrl->DoDeviceSelfCheck(device) : -7;
}

int COLIFWrapperCtrl::DeviceGetVersion(const tagOLDeviceBT_t* device, char16_t* out)
{
    COLIFCaller caller;
    // On a refusal out is left as it was, so the caller must look at the result before reading it.
    // The same goes for the other gated calls with out parameters.
    return caller.MayPass() ? m_pCtrl->DoDeviceGetVersion(device, out) : -7;
}

int COLIFWrapperCtrl::DeviceSoftwareUpdate(const tagOLDeviceBT_t* device, IOLIFSink* sink)
{
    COLIFCaller caller;
    return caller.MayPass() ? m_pCtrl->DoDeviceSoftwareUpdate(device, sink) : -7;
}

int COLIFWrapperCtrl::DeviceEnableDebug(const tagOLDeviceBT_t* device, int on)
{
    COLIFCaller caller;
    return caller.MayPass() ? m_pCtrl->DoDeviceEnableDebug(device, on) : -7;
}

int COLIFWrapperCtrl::DeviceSearchSoftwareVersionBegin(IOLIFSink* sink)
{
    COLIFCaller caller;
    // The lock covers this call only, not the time until DeviceSearchSoftwareVersionEnd. The gate
    // can close in between, and then the End call is answered with -7 without reaching the
    // controller.
    return caller.MayPass() ? m_pCtrl->DoDeviceSearchSoftwareVersionBegin(sink) : -7;
}

int COLIFWrapperCtrl::DeviceSearchSoftwareVersionEnd()
{
    COLIFCaller caller;
    return caller.MayPass() ? m_pCtrl->DoDeviceSearchSoftwareVersionEnd() : -7;
}

int COLIFWrapperCtrl::DeviceGetSearchedSoftwareVersion(char16_t* out)
{
    COLIFCaller caller;
    return caller.MayPass() ? m_pCtrl->DoDeviceGetSearchedSoftwareVersion(out) : -7;
}

int COLIFWrapperCtrl::DeviceDownloadSoftwareBegin(const char16_t* version, IOLIFSink* sink)
{
    COLIFCaller caller;
    return caller.MayPass() ? m_pCtrl->DoDeviceDownloadSoftwareBegin(version, sink) : -7;
}

int COLIFWrapperCtrl::DeviceDownloadSoftwareEnd()
{
    COLIFCaller caller;
    return caller.MayPass() ? m_pCtrl->DoDeviceDownloadSoftwareEnd() : -7;
}

int COLIFWrapperCtrl::DeviceFileOptBegin(IOLIFDeviceFileOptListenerSink* listener)
{
    COLIFCaller caller;
    return caller.MayPass() ? m_pCtrl->DoDeviceFileOptBegin(listener) : -7;
}

int COLIFWrapperCtrl::DeviceFileOptRecvStat()
{
    COLIFCaller caller;
    return caller.MayPass() ? m_pCtrl->DoDeviceFileOptRecvStat() : -7;
}

int COLIFWrapperCtrl::DeviceFileOptGetNeedSyncFileCount(int* out)
{
    COLIFCaller caller;
    return caller.MayPass() ? m_pCtrl->DoDeviceFileOptGetNeedSyncFileCount(out) : -7;
}

int COLIFWrapperCtrl::DeviceFileOptGetNeedSyncFileAtIdx(int index, tagOLDeviceTourRecordIdx_t* out)
{
    COLIFCaller caller;
    // An index is only as good as the list at the time of this call: the mutex is released after
    // the count is read, so another call can change the list before the index is used.
    return caller.MayPass() ? m_pCtrl->DoDeviceFileOptGetNeedSyncFileAtIdx(index, out) : -7;
}

int COLIFWrapperCtrl::DeviceFileOptGetNeedSyncFileAtID(int fileId, tagOLDeviceTourRecordIdx_t* out)
{
    COLIFCaller caller;
    return caller.MayPass() ? m_pCtrl->DoDeviceFileOptGetNeedSyncFileAtID(fileId, out) : -7;
}

int COLIFWrapperCtrl::DeviceFileOptGetNeedSyncFileStatus(int fileId, int* status, int* ratio)
{
    COLIFCaller caller;
    return caller.MayPass() ? m_pCtrl->DoDeviceFileOptGetNeedSyncFileStatus(fileId, status, ratio) : -7;
}

int COLIFWrapperCtrl::DeviceFileOptIsAllNeedSyncFileFinished(int* out)
{
    COLIFCaller caller;
    return caller.MayPass() ? m_pCtrl->DoDeviceFileOptIsAllNeedSyncFileFinished(out) : -7;
}

int COLIFWrapperCtrl::DeviceFileOptSyncFiles(int count, const int* fileIds)
{
    COLIFCaller caller;
    // Count and array are passed on unchecked; fileIds must hold at least count entries for the
    // length of the call. A long run here also delays a gate change, because SetGate waits for the
    // same mutex.
    return caller.MayPass() ? m_pCtrl->DoDeviceFileOptSyncFiles(count, fileIds) : -7;
}

int COLIFWrapperCtrl::DeviceFileOptDelFiles(int count, const int* fileIds)
{
    COLIFCaller caller;
    return caller.MayPass() ? m_pCtrl->DoDeviceFileOptDelFiles(count, fileIds) : -7;
}

int COLIFWrapperCtrl::DeviceFileOptEnd()
{
    COLIFCaller caller;
    return caller.MayPass() ? m_pCtrl->DoDeviceFileOptEnd() : -7;
}

void COLIFWrapperCtrl::DataChunnelLogEnable(int on)
{
    COLIFCaller caller;
    // There is no result to carry a refusal, so a switch made while the gate is not open is
    // dropped silently; DataChunnelLogIsEnabled can be asked afterwards.
    if (caller.MayPass()) {
        m_pCtrl->DoDataChunnelLogEnable(on);
    }
}

int COLIFWrapperCtrl::DataChunnelLogIsEnabled()
{
    COLIFCaller caller;
    // Refusal is 0 here and not -7, because a caller that tests for nonzero would take -7 as
    // enabled. A 0 can thus mean either off or turned away.
    return caller.MayPass() ? m_pCtrl->DoDataChunnelLogIsEnabled() : 0;
}

int COLIFWrapperCtrl::DataChunnelLogBeginIter()
{
    COLIFCaller caller;
    // The mutex is not held from here to DataChunnelLogEndIter; each call of the iteration locks
    // and tests the gate anew, so any of them may answer -7 midway.
    return caller.MayPass() ? m_pCtrl->DoDataChunnelLogBeginIter() : -7;
}

int COLIFWrapperCtrl::DataChunnelLogEndIter()
{
    COLIFCaller caller;
    return caller.MayPass() ? m_pCtrl->DoDataChunnelLogEndIter() : -7;
}

int COLIFWrapperCtrl::DataChunnelLogGetRecordCount()
{
    COLIFCaller caller;
    // Count and refusal share the return value: a caller must test for a negative number before
    // using it as a loop limit or a size.
    return caller.MayPass() ? m_pCtrl->DoDataChunnelLogGetRecordCount() : -7;
}

int COLIFWrapperCtrl::DataChunnelLogGetRecordByIdx(int index, tagOLDataChunnelLogRecord_t* out)
{
    COLIFCaller caller;
    return caller.MayPass() ? m_pCtrl->DoDataChunnelLogGetRecordByIdx(index, out) : -7;
}

int COLIFWrapperCtrl::DataChunnelLogGetRecordFilePathByIdx(int index, char* path)
{
    COLIFCaller caller;
    // No buffer size is passed along, so path must already be large enough for what the controller
    // writes.
    return caller.MayPass() ? m_pCtrl->DoDataChunnelLogGetRecordFilePathByIdx(index, path) : -7;
}

int COLIFWrapperCtrl::DataChunnelLogGetRecordFilePathByRecord(const tagOLDataChunnelLogRecord_t* record, char* path)
{
    COLIFCaller caller;
    return caller.MayPass() ? m_pCtrl->DoDataChunnelLogGetRecordFilePathByRecord(record, path) : -7;
}

int COLIFWrapperCtrl::DataChunnelLogDelRecord(const tagOLDataChunnelLogRecord_t* record)
{
    COLIFCaller caller;
    return caller.MayPass() ? m_pCtrl->DoDataChunnelLogDelRecord(record) : -7;
}

int COLIFWrapperCtrl::DataChunnelLogDelRecordByIdx(int index)
{
    COLIFCaller caller;
    // Where deleting moves later records down, a loop over indexes has to run from the last to the
    // first; the index goes to the controller unchanged.
    return caller.MayPass() ? m_pCtrl->DoDataChunnelLogDelRecordByIdx(index) : -7;
}

int COLIFWrapperCtrl::DataChunnelLogDelAllRecord()
{
    COLIFCaller caller;
    // The deletion runs under one hold of the mutex, so no other gated call on another thread can
    // see the log half emptied.
    return caller.MayPass() ? m_pCtrl->DoDataChunnelLogDelAllRecord() : -7;
}
