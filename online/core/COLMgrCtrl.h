#pragma once
// The one controller of the online logic: a process-wide singleton
// (GetOLCtrl / ReleaseOLCtrl) that owns every other online object and runs
// all online logic on "Obd2LogicMainThread": 100 ms turns that drain the
// finished cloud requests and then run the handler of the current phase.
//
// Phases: 0 idle, 1 starting, 2 waiting for the first login to settle,
// 3 running, 4 shutdown requested, 5 waiting for the shutdown logout.
//
// Threads: Init, Uninit, the background operations and the IOLIFCtrl getters
// run on the user interface's thread; everything else on the logic thread.
// Init writes the fields while the thread idles in phase 0 and publishes them
// with the phase store. The pause words are one 64-bit atomic so that the
// thread sets "paused" and clears "requested" in one store.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "online/core/COLCtrlFactory.h"
#include "online/core/IOLIFCtrl.h"
#include "systemlib/system/systemapi.h"

class COLIFWrapperCtrl;
class COLMgr;
class COLNetActionMgr;
class IOLCBSMgrSinkUser;
class IOLSessionWorker;
class IOLInitPackData;
class IOLUserVehicleSel;
class IOLDeviceSelfChecker;
class IOLDataChunnelLog;
class IOLDeviceSoftwareUpdate;
class IOLDeviceSoftwareVersionSearch;
class IOLDeviceSoftwareDownload;
class IOLDeviceFileOpt;
struct tagOLUserLoginResult_t;

namespace Obd2Core {
class ICtrl;
class IUnitCtrlBase;
}

enum {
    OL_PHASE_IDLE = 0,
    OL_PHASE_STARTING = 1,
    OL_PHASE_WAIT_SESSION = 2,
    OL_PHASE_RUNNING = 3,
    OL_PHASE_SHUTDOWN = 4,
    OL_PHASE_WAIT_LOGOUT = 5,
};

class COLMgrCtrl final : public IOLIFCtrl {
public:
    // How long phase 5 waits for the shutdown logout (ms on the tick clock)
    // before it tears down as if offline.
    static constexpr uint32_t kShutdownLogoutLimitMs = 15000;
    // How long a log-off the user asked for waits for what the account's
    // managers still send for the session (ms on the tick clock) before it
    // goes out anyway; what did not go stays for the next sign-in.
    static constexpr uint32_t kLogoffSendLimitMs = 15000;

    COLMgrCtrl();
    ~COLMgrCtrl();
    COLMgrCtrl(const COLMgrCtrl&) = delete;
    COLMgrCtrl& operator=(const COLMgrCtrl&) = delete;

    // IOLIFCtrl: every slot goes through the facade.
    IOLIFUserMgr* GetUserMgr() override;
    IOLIFVIMgr* GetVIMgr() override;
    IOLIFDiagMgr* GetDiagMgr() override;
    IOLIFWarnMgr* GetWarnMgr() override;
    IOLIFFuelMgr* GetFuelMgr() override;
    IOLIFDRMgr* GetDRMgr() override;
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

    // The managers' operation interfaces; null while they do not exist.
    IOLIFUserMgr* GetMgrUser() const { return m_pIFUser; }
    IOLIFVIMgr* GetMgrVI() const { return m_pIFVI; }
    IOLIFDiagMgr* GetMgrDiag() const { return m_pIFDiag; }
    IOLIFWarnMgr* GetMgrWarn() const { return m_pIFWarn; }
    IOLIFFuelMgr* GetMgrFuel() const { return m_pIFFuel; }
    IOLIFDRMgr* GetMgrDR() const { return m_pIFDR; }
    // The session's current account name in phases 2 and 3, else null.
    const char16_t* GetCurAccountName();
    // The current vehicle of the user manager's vehicle selection; -1 without one.
    int GetCurSelVehicle(_taguuid_t* out);
    // 1 when the session is logged in online.
    int IsOnline();
    // The installed pack's files in phases 2 and 3, else null.
    const char* GetPackConfigFile();
    const char* GetPackDefUserFile();

    int GetPhase() const { return m_nPhase.load(); }
    const char* GetWorkPath() const { return m_szWorkPath; }
    int GetLanguage() const { return m_nLanguage; }
    IOLCBNMgrSink* GetNetSink() const { return m_pNetSink; }
    IOLCBSMgrSink* GetStorage() const { return m_pStorage; }
    IOLIFGobalSink* GetGlobalSink() const { return m_pGlobalSink; }
    COLNetActionMgr* GetNetActionMgr() const { return m_pNetActionMgr; }
    Obd2Core::ICtrl* GetCoreCtrl() const { return m_pCoreCtrl; }
    int IsPaused() const;
    // Turns that ran the managers and workers of an open account. Whoever
    // must know that the logic has looked at something again (a watch, a
    // queue) waits for this to move on rather than for time to pass.
    uint32_t GetWorkerTurnCount() const { return m_nWorkerTurns.load(); }

    // Implementations of the IOLIFCtrl slots 6 to 58 (the facade calls them).
    int DoInit(const char* workPath, const char* srcPackPath, int language, IOLCBNMgrSink* netSink, IOLCBSMgrSink* storage, IOLIFGobalSink* globalSink);
    int DoUninit();
    int DoEnterBGRun();
    int DoEnterBGPause();
    int DoEnterFGRun();
    int DoIsBackground(int* out);
    int DoGetLocalAccountCnt(int* out);
    int DoGetLocalAccount(int index, char16_t* out);
    int DoRegisterAccount(const char16_t* account, const char16_t* password, const tagOLUserSecondaryInfo_t* info);
    int DoLoginAccount(const char16_t* account, const char16_t* password);
    int DoLogoutAccount();
    int DoIsLogined(int* out);
    int DoIsOnlineLogined(int* out);
    int DoGetCurAccount(char16_t* out);
    int DoGetVehicleTypeBrandCnt(int* out);
    int DoGetVehicleTypeBrandAtIdx(int index, tagOLVehicleTypeInfo_t* out);
    int DoGetVehicleTypeBrandById(int brandId, tagOLVehicleTypeInfo_t* out);
    int DoGetVehicleTypeGroupCntByBrandId(int brandId, int* out);
    int DoGetVehicleTypeGroupAtIdx(int brandId, int index, tagOLVehicleTypeInfo_t* out);
    int DoGetVehicleTypeGroupById(int groupId, tagOLVehicleTypeInfo_t* out);
    int DoGetVehicleTypeCntByGroupId(int groupId, int* out);
    int DoGetVehicleTypeAtIdx(int groupId, int index, tagOLVehicleTypeInfo_t* out);
    int DoGetVehicleTypeById(int typeId, tagOLVehicleTypeInfo_t* out);
    int DoDeviceSelfCheck(const tagOLDeviceBT_t* device);
    int DoDeviceGetVersion(const tagOLDeviceBT_t* device, char16_t* out);
    int DoDeviceSoftwareUpdate(const tagOLDeviceBT_t* device, IOLIFSink* sink);
    int DoDeviceEnableDebug(const tagOLDeviceBT_t* device, int on);
    int DoDeviceSearchSoftwareVersionBegin(IOLIFSink* sink);
    int DoDeviceSearchSoftwareVersionEnd();
    int DoDeviceGetSearchedSoftwareVersion(char16_t* out);
    int DoDeviceDownloadSoftwareBegin(const char16_t* version, IOLIFSink* sink);
    int DoDeviceDownloadSoftwareEnd();
    int DoDeviceFileOptBegin(IOLIFDeviceFileOptListenerSink* listener);
    int DoDeviceFileOptRecvStat();
    int DoDeviceFileOptGetNeedSyncFileCount(int* out);
    int DoDeviceFileOptGetNeedSyncFileAtIdx(int index, tagOLDeviceTourRecordIdx_t* out);
    int DoDeviceFileOptGetNeedSyncFileAtID(int fileId, tagOLDeviceTourRecordIdx_t* out);
    int DoDeviceFileOptGetNeedSyncFileStatus(int fileId, int* status, int* ratio);
    int DoDeviceFileOptIsAllNeedSyncFileFinished(int* out);
    int DoDeviceFileOptSyncFiles(int count, const int* fileIds);
    int DoDeviceFileOptDelFiles(int count, const int* fileIds);
    int DoDeviceFileOptEnd();
    void DoDataChunnelLogEnable(int on);
    int DoDataChunnelLogIsEnabled();
    int DoDataChunnelLogBeginIter();
    int DoDataChunnelLogEndIter();
    int DoDataChunnelLogGetRecordCount();
    int DoDataChunnelLogGetRecordByIdx(int index, tagOLDataChunnelLogRecord_t* out);
    int DoDataChunnelLogGetRecordFilePathByIdx(int index, char* path);
    int DoDataChunnelLogGetRecordFilePathByRecord(const tagOLDataChunnelLogRecord_t* record, char* path);
    int DoDataChunnelLogDelRecord(const tagOLDataChunnelLogRecord_t* record);
    int DoDataChunnelLogDelRecordByIdx(int index);
    int DoDataChunnelLogDelAllRecord();

private:
    static void LogicMainThreadProc(void* arg);
    void Turn();
    void RunPhaseStart();
    void RunPhaseWaitSession();
    void RunPhaseRunning();
    void StepHeldLogoff();
    void RunPhaseShutdown();
    void RunPhaseWaitLogout();
    void Teardown();

    void CreateManagers();
    void DeleteManagers();
    void CreateAdapterWorkers();
    void DeleteAdapterWorkers();
    void OpenAccount(int code);
    void CloseAccount();
    void SetAccountOnline();
    void ImportPackUnits();
    void ImportPackSkins();
    // Lists every pack of one kind as a unit and gives each vehicle each unit.
    void ImportPacks(Obd2Core::IUnitCtrlBase* ctrl, int kind, int vehicleCount, const _taguuid_t* vehicles);
    // The ids of every vehicle of the core control; the caller frees the array.
    int CollectVehicles(_taguuid_t** out);
    void ReopenBehindGate(bool reopen);
    // Tells the screens the session state of the managers now open.
    void PublishSessionState();
    void CloseGate();
    void OpenGate();
    bool IsPauseRequested() const;
    // The core vehicle with that id when it is connected, else null.
    void* ConnectedVehicle(const _taguuid_t* id);

    // Pause words: low half paused, high half requested.
    static constexpr uint64_t kPaused = 1;
    static constexpr uint64_t kRequested = uint64_t(1) << 32;

    COLCtrlFactory* m_pFactory;
    std::atomic<int> m_nPhase;
    // The session state of the account whose managers are open, as the
    // screens are told it: the session flips to a new account inside its
    // step, a moment before the controller has reopened the managers for it,
    // and a caller told "signed in" then would read the account before.
    // Published at the end of each turn of the logic thread.
    std::atomic<int> m_nOpenedSessionState{0};
    char m_szWorkPath[512];
    int m_nLanguage;
    IOLCBNMgrSink* m_pNetSink;
    IOLCBSMgrSink* m_pStorage;
    IOLIFGobalSink* m_pGlobalSink;
    int m_bOwnsStorage;
    COLNetActionMgr* m_pNetActionMgr;
    Obd2Core::ICtrl* m_pCoreCtrl;
    COLMgr* m_pMgrUser;
    COLMgr* m_pMgrVI;
    COLMgr* m_pMgrDiag;
    COLMgr* m_pMgrWarn;
    COLMgr* m_pMgrDR;
    COLMgr* m_pMgrFuel;
    IOLIFUserMgr* m_pIFUser;
    IOLIFVIMgr* m_pIFVI;
    IOLIFDiagMgr* m_pIFDiag;
    IOLIFWarnMgr* m_pIFWarn;
    IOLIFDRMgr* m_pIFDR;
    IOLIFFuelMgr* m_pIFFuel;
    IOLUserVehicleSel* m_pVehicleSel;
    IOLSessionWorker* m_pUsersMgr;
    IOLInitPackData* m_pInitPackData;
    IOLDeviceSoftwareUpdate* m_pSoftwareUpdate;
    IOLDeviceSoftwareVersionSearch* m_pVersionSearch;
    IOLDeviceSoftwareDownload* m_pSoftwareDownload;
    IOLDeviceFileOpt* m_pDeviceFileOpt;
    sysHandle m_hStop;
    sysHandle m_hExited;
    sysHandle m_hPauseAck;
    std::atomic<uint64_t> m_nPauseWords;
    sysHandle m_hThread;
    IOLDataChunnelLog* m_pDataChunnelLog;
    IOLDeviceSelfChecker* m_pSelfChecker;
    COLIFWrapperCtrl* m_pFacade;
    std::atomic<int> m_bBackground;
    uint32_t m_nLogoutStartTick;
    // A held log-off: the managers were asked to send what they had, at this tick.
    int m_bLogoffSending = 0;
    uint32_t m_nLogoffSendTick = 0;
    // Keeps the session worker alive for IsOnlineLogined during shutdown.
    std::mutex m_sessionLock;
    std::atomic<std::thread::id> m_logicThreadId;
    std::atomic<uint32_t> m_nWorkerTurns{0};
};

// The singleton, created with its thread on first use.
COLMgrCtrl* GetOLCtrl();
// Stops and joins "Obd2LogicMainThread" and destroys the singleton; nothing
// when none exists. Expects the controller to be idle (after Teardown).
void ReleaseOLCtrl();
// The singleton without creating it (null when none exists).
COLMgrCtrl* OLPeekCtrl();
