/*
 * Starts, drives and tears down the online controller through plain functions. OLGlobalInit sets
 * up the mutex, the controller, the optional wrappers and the registry before it runs Init;
 * OLGlobalRelease removes the controller first, so that what the logic calls outlives it. In
 * between, the operation functions go through OLWithCtrl, which runs a lambda on the leased
 * controller or answers a fixed fallback code when there is none. The tour-file session keeps
 * state of its own, a registered wrapper and its id, from OLDeviceFileOptBegin to
 * OLDeviceFileOptEnd.
 */
#include "online/core/api/OLCtrlApi.h"

#include "core/dashboard/DataItemOps.h"
#include "core/foundation/CommonTools.h"
#include "online/core/COLCtrlFactory.h"
#include "online/core/COLCtrlLease.h"
#include "online/core/COLIFWrapper.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/OLIFSPRecords.h"
#include "online/core/OLRecordConverters.h"
#include "online/core/api/COLDeviceFileOptSinkWrapper.h"
#include "online/core/api/COLGobalSinkWrapper.h"
#include "online/core/device/OLPosValidBits.h"
#include "online/core/api/COLSinkWrapperMgr.h"

namespace {

// Touched on the user interface's thread only.
IOLCBNMgrSink* g_netSinkWrapper = nullptr;
// Owned here while the controller holds the plain pointer from Init, so it may be deleted only
// after ReleaseOLCtrl.
COLGobalSinkWrapper* g_globalSinkWrapper = nullptr;
// Also serves as the "already initialised" mark that OLGlobalInit tests, so it must return to null
// on every teardown.
COLSinkWrapperMgr* g_sinkRegistry = nullptr;
// Wrapper ids start at 1, which leaves 0 free to mean that no session is open.
unsigned g_deviceFileSinkId = 0;

// Call it only once the controller is released. It copes with a start that made just some of the
// wrappers, and it resets each pointer so that OLGlobalInit can run again.
void FreeWrappers()
{
    // The published pointer is cleared before the delete, so a later OLRemoveSinkWrapper finds
    // null instead of a freed registry.
    OLSetSinkWrapperMgr(nullptr);
    delete g_sinkRegistry;
    g_sinkRegistry = nullptr;
    if (g_netSinkWrapper != nullptr) {
        // The factory made this wrapper, so it goes back to the factory and is not deleted here.
        OLGetCtrlFactory()->DeleteNetSinkWrapper(g_netSinkWrapper);
        g_netSinkWrapper = nullptr;
    }
    delete g_globalSinkWrapper;
    g_globalSinkWrapper = nullptr;
    g_deviceFileSinkId = 0;
}

} // namespace

int OLGlobalInit(const char* workPath, const char* srcPackPath, int language, const tagOLCBNSinkMgr_t* netTable,
                 const tagOLIFGobalSink_t* globalTable)
{
    // A second start must leave the running logic and its wrappers alone.
    if (g_sinkRegistry != nullptr) {
        // Returns before anything is created or overwritten, so the pointers to the running
        // wrappers are not lost.
        return -1;
    }
    // The logic thread changes the gate under this mutex, so it has to exist before Init sets the
    // logic going.
    OLIFCreateMutex();
    COLMgrCtrl* ctrl = GetOLCtrl();
    if (netTable != nullptr) {
        g_netSinkWrapper = OLGetCtrlFactory()->CreateNetSinkWrapper(netTable);
    }
    if (globalTable != nullptr) {
        g_globalSinkWrapper = new COLGobalSinkWrapper(globalTable);
    }
    g_sinkRegistry = new COLSinkWrapperMgr();
    // Published before Init, so that a self-removing wrapper can find the registry as soon as the
    // logic runs.
    OLSetSinkWrapperMgr(g_sinkRegistry);
    // A table that was not given reaches the controller as a null wrapper.
    int rc = ctrl->Init(workPath, srcPackPath, language, g_netSinkWrapper, nullptr, g_globalSinkWrapper);
    if (rc != 0) {
        // Init was handed the wrappers' addresses, so the controller goes before them here too.
        ReleaseOLCtrl();
        FreeWrappers();
    }
    return rc;
}

int OLGlobalUninit()
{
    // The interface mutex stays until OLGlobalRelease: the logic thread
    // still changes the gate under it until it has torn down.
    return OLWithCtrl(-1, [](COLMgrCtrl* c) { return c->Uninit(); });
}

void OLGlobalRelease()
{
    // The thread goes first: it may still be inside a call on a wrapper.
    // The release waits for the flat calls in progress on other threads
    // (their leases), and later ones find no controller, so the wrappers
    // and the interface mutex go while nothing can reach them.
    ReleaseOLCtrl();
    // Deleting the registry also deletes the request wrappers that never got their final callback.
    FreeWrappers();
    OLIFDestroyMutex();
}

int OLDeviceFileOptBegin(const tagOLIFDeviceFileOptSink_t* record)
{
    // Tested before the controller is looked up, so a null record answers -4 even when nothing is
    // initialised.
    if (record == nullptr) {
        return -4;
    }
    // Under the lease: the registry goes only after the controller.
    return OLWithCtrl(-1, [&](COLMgrCtrl* c) {
        // The controller can be there without a registry, as the two are set up and torn down in
        // separate steps; no wrapper has been made yet, so there is nothing to undo.
        if (g_sinkRegistry == nullptr) {
            return -1;
        }
        auto* wrapper = new COLDeviceFileOptSinkWrapper(record);
        // Read while this function still owns the wrapper; from AddSink on the registry owns it,
        // and the clean-up below needs only the id.
        unsigned id = wrapper->GetWrapperID();
        g_sinkRegistry->AddSink(wrapper);
        int rc = c->DeviceFileOptBegin(wrapper);
        // If the wrapper got id 5 and the session opens, 5 is remembered and OLDeviceFileOptEnd
        // removes it. If the session is refused, 5 is removed here and the remembered id stays as
        // it was.
        if (rc != 0) {
            g_sinkRegistry->RemoveSink(id);
        } else {
            g_deviceFileSinkId = id;
        }
        return rc;
    });
}

int OLDeviceFileOptEnd()
{
    return OLWithCtrl(-7, [](COLMgrCtrl* c) {
        // The worker stops calling the listener before its wrapper goes.
        int rc = c->DeviceFileOptEnd();
        // The wrapper goes whatever code the controller answered. With the id at 0 the removal is
        // skipped, so a second end finds nothing to delete.
        if (g_sinkRegistry != nullptr && g_deviceFileSinkId != 0) {
            g_sinkRegistry->RemoveSink(g_deviceFileSinkId);
        }
        g_deviceFileSinkId = 0;
        return rc;
    });
}

// Reads the id without a lease, so it also answers when there is no controller: 0 after
// FreeWrappers.
unsigned OLGetDeviceFileOptSinkId() { return g_deviceFileSinkId; }

// Like the two release functions below, it takes no lease, so records can still be freed after the
// controller has gone. Null is accepted and ignored.
void OLReleaseMonitorValueSamples(tagOLMonitorValueSamples_t* samples)
{
    if (samples != nullptr) {
        OLFreeMonitorValueSamples(samples);
    }
}

void OLReleaseSPGroupInfo(tagOLSPGroup_t* group)
{
    if (group != nullptr) {
        OLFreeSPGroup(group);
    }
}

void OLReleaseBulletinRecord(tagOLSPBulletin_t* bulletin)
{
    if (bulletin != nullptr) {
        OLFreeSPBulletin(bulletin);
    }
}

int OLSetPosValidBit(uint8_t* bitmap, int n)
{
    // One helper marks and reads the bits, so the facade and the position
    // channel cannot disagree on their order.
    return OLPosSetValidBit(bitmap, n);
}

// Asks the core library directly, with no lease and no -7 fallback.
int OLGetBaseMonitorHoldDecimalBitCnt(int itemId) { return Obd2Core::GetVSItemDecimals(itemId); }

void OLIFCreateMutex() { COLIFWrapper::CreateMutex(); }

// OLGlobalRelease calls this last. Calling it earlier would take the mutex from a logic thread
// that still uses it.
void OLIFDestroyMutex() { COLIFWrapper::DestroyMutex(); }

// ---------------------------------------------------------------------------
// Operation functions
// ---------------------------------------------------------------------------

int OLEnterBGRun() { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->EnterBGRun(); }); }

// In this group -7 comes from OLWithCtrl when there is no controller; otherwise the controller's
// own code is returned unchanged.
int OLEnterBGPause() { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->EnterBGPause(); }); }

int OLEnterFGRun() { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->EnterFGRun(); }); }

// On the -7 path the lambda does not run and out is left unwritten, so look at the return code
// before reading it. The same holds for the other functions with an output pointer.
int OLIsBackground(int* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->IsBackground(out); }); }

int OLGetLocalAccountCnt(int* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->GetLocalAccountCnt(out); }); }

// No buffer size is passed along, so the caller must provide room for the longest account the
// controller can write.
int OLGetLocalAccount(int index, char16_t* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->GetLocalAccount(index, out); }); }

// The lambdas capture the parameters by reference, which works because OLWithCtrl runs them before
// it returns their answer.
int OLRegisterAccount(const char16_t* account, const char16_t* password, const tagOLUserSecondaryInfo_t* info) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->RegisterAccount(account, password, info); }); }

int OLLoginAccount(const char16_t* account, const char16_t* password) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->LoginAccount(account, password); }); }

int OLLogoutAccount() { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->LogoutAccount(); }); }

int OLIsLogined(int* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->IsLogined(out); }); }

int OLIsOnlineLogined(int* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->IsOnlineLogined(out); }); }

int OLGetCurAccount(char16_t* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->GetCurAccount(out); }); }

int OLGetVehicleTypeBrandCnt(int* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->GetVehicleTypeBrandCnt(out); }); }

int OLGetVehicleTypeBrandAtIdx(int index, tagOLVehicleTypeInfo_t* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->GetVehicleTypeBrandAtIdx(index, out); }); }

int OLGetVehicleTypeBrandById(int brandId, tagOLVehicleTypeInfo_t* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->GetVehicleTypeBrandById(brandId, out); }); }

// Groups are counted and indexed within one brand, and types within one group, so an index means
// something only together with the parent id it was counted for. The ById functions need no
// parent.
int OLGetVehicleTypeGroupCntByBrandId(int brandId, int* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->GetVehicleTypeGroupCntByBrandId(brandId, out); }); }

int OLGetVehicleTypeGroupAtIdx(int brandId, int index, tagOLVehicleTypeInfo_t* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->GetVehicleTypeGroupAtIdx(brandId, index, out); }); }

int OLGetVehicleTypeGroupById(int groupId, tagOLVehicleTypeInfo_t* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->GetVehicleTypeGroupById(groupId, out); }); }

int OLGetVehicleTypeCntByGroupId(int groupId, int* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->GetVehicleTypeCntByGroupId(groupId, out); }); }

int OLGetVehicleTypeAtIdx(int groupId, int index, tagOLVehicleTypeInfo_t* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->GetVehicleTypeAtIdx(groupId, index, out); }); }

int OLGetVehicleTypeById(int typeId, tagOLVehicleTypeInfo_t* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->GetVehicleTypeById(typeId, out); }); }

int OLDeviceSelfCheck(const tagOLDeviceBT_t* device) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DeviceSelfCheck(device); }); }

int OLDeviceGetVersion(const tagOLDeviceBT_t* device, char16_t* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DeviceGetVersion(device, out); }); }

int OLDeviceEnableDebug(const tagOLDeviceBT_t* device, int on) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DeviceEnableDebug(device, on); }); }

int OLDeviceFileOptRecvStat() { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DeviceFileOptRecvStat(); }); }

int OLDeviceFileOptGetNeedSyncFileCount(int* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DeviceFileOptGetNeedSyncFileCount(out); }); }

int OLDeviceFileOptGetNeedSyncFileAtIdx(int index, tagOLDeviceTourRecordIdx_t* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DeviceFileOptGetNeedSyncFileAtIdx(index, out); }); }

int OLDeviceFileOptGetNeedSyncFileAtID(int fileId, tagOLDeviceTourRecordIdx_t* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DeviceFileOptGetNeedSyncFileAtID(fileId, out); }); }

int OLDeviceFileOptGetNeedSyncFileStatus(int fileId, int* status, int* ratio) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DeviceFileOptGetNeedSyncFileStatus(fileId, status, ratio); }); }

int OLDeviceFileOptIsAllNeedSyncFileFinished(int* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DeviceFileOptIsAllNeedSyncFileFinished(out); }); }

// The array carries no length of its own, so count must not exceed the number of ids behind
// fileIds.
int OLDeviceFileOptSyncFiles(int count, const int* fileIds) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DeviceFileOptSyncFiles(count, fileIds); }); }

int OLDeviceFileOptDelFiles(int count, const int* fileIds) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DeviceFileOptDelFiles(count, fileIds); }); }

// Uses the form of OLWithCtrl without a fallback: with no controller the request is dropped and
// the caller is not told.
void OLDataChunnelLogEnable(int on) { OLWithCtrl([&](COLMgrCtrl* c) { c->DataChunnelLogEnable(on); }); }

// The fallback is 0, not -7, because the answer is read as a flag and any nonzero value would look
// like "enabled".
int OLDataChunnelLogIsEnabled() { return OLWithCtrl(0, [](COLMgrCtrl* c) { return c->DataChunnelLogIsEnabled(); }); }

int OLDataChunnelLogBeginIter() { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DataChunnelLogBeginIter(); }); }

int OLDataChunnelLogEndIter() { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DataChunnelLogEndIter(); }); }

// The count and the error code share the return value, so test for a negative answer before using
// it as a loop bound.
int OLDataChunnelLogGetRecordCount() { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DataChunnelLogGetRecordCount(); }); }

int OLDataChunnelLogGetRecordByIdx(int index, tagOLDataChunnelLogRecord_t* out) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DataChunnelLogGetRecordByIdx(index, out); }); }

// As with the account buffer, path comes without a size, so the caller must make it large enough.
int OLDataChunnelLogGetRecordFilePathByIdx(int index, char* path) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DataChunnelLogGetRecordFilePathByIdx(index, path); }); }

int OLDataChunnelLogGetRecordFilePathByRecord(const tagOLDataChunnelLogRecord_t* record, char* path) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DataChunnelLogGetRecordFilePathByRecord(record, path); }); }

int OLDataChunnelLogDelRecord(const tagOLDataChunnelLogRecord_t* record) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DataChunnelLogDelRecord(record); }); }

int OLDataChunnelLogDelRecordByIdx(int index) { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DataChunnelLogDelRecordByIdx(index); }); }

int OLDataChunnelLogDelAllRecord() { return OLWithCtrl(-7, [&](COLMgrCtrl* c) { return c->DataChunnelLogDelAllRecord(); }); }
