#pragma once
// The manager of one vehicle: its six sub-managers, its settings and tool
// box and, while started, the worker thread "Obd2CoreThread" with the
// vehicle's connection (CVDAMgr). The worker alone chooses and runs OBD
// requests: one-shot requests from the instant queue first, else the fast and
// slow periodic lists built from what the sub-managers ask for; it also runs
// the device-file exchange and reports every change of the connection state.
#include <atomic>
#include <cstdint>

#include "core/foundation/TStructContainer.h"
#include "core/link/CVehicleToolBox.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVDAKestrovaneCallback.h"
#include "core/link/IVehicleSubMgrFactory.h"
#include "core/link/VSDAContentRequest.h"

namespace Obd2Core {

class CToolBox;
class CVDAMgr;
class CVehicleSetting;

class CKestrovane : public IKestrovane, public IObd2DeviceTourFileTransferListener, public IVDAKestrovaneCallback {
public:
    class CInstantCmdCompare {
    public:
        static bool IsMatch(const _tagVSDAContentRequest_t& item, const _tagVSDAContentRequest_t& key);
    };
    class CComCmdCompare {
    public:
        static bool IsMatch(int32_t item, int32_t key) { return item == key; }
    };

    // Codes of the periodic lists: 1-78 a mode-01 PID, 79-85 the kinds 2-8.
    static constexpr int32_t kMaxPidCode = 78;
    static constexpr int32_t kFirstKindCode = 79;
    static constexpr int32_t kLastKindCode = 85;

    // How the worker thread is started; tests replace it to see Start fail.
    typedef sysHandle (*PFNCreateThread)(SysThreadProc proc, void* arg, int32_t priority, const char* name);
    static void SetThreadCreator(PFNCreateThread creator);

    CKestrovane(const _taguuid_t* uuid, CToolBox* coreTools);
    virtual ~CKestrovane();
    CKestrovane(const CKestrovane&) = delete;
    CKestrovane& operator=(const CKestrovane&) = delete;

    // IKestrovane
    int GetUuid(_taguuid_t* out) override;
    int SetConnectListen(IVehicleConnectListen* listener) override;
    int ClearConnectListen() override;
    int Start(IPSChunnel* ps, IOSChunnel* os, IOBD2DataChunnel* chunnel) override;
    int Stop() override;
    int DeviceSetX28() override;
    int DeviceGetID(char out[32]) override;
    int DeviceUpdateSoftware(IObd2DevicesoftWareUpdateListener* listener, const char* path) override;
    int DeviceSetSwitchX08(int32_t flag) override;
    int DeviceFileOptBegin(IVehicleDeviceFileOptListener* listener) override;
    int DeviceFileOptList() override;
    int DeviceFileOptDownload(const tagOBD2DeviceTourRecordIdx_t* record) override;
    int DeviceFileOptDelete(const tagOBD2DeviceTourRecordIdx_t* record) override;
    int DeviceFileOptEnd() override;
    int GetConnectState() override;
    int GetConnectStateText(char16_t* out) override;
    int GetSampleMgr(IKestrovanePrototal** out) override;
    int GetVIMgr(IKestrovanePrototal** out) override;
    int GetWarningMgr(IKestrovanePrototal** out) override;
    int GetDiagnoseMgr(IKestrovanePrototal** out) override;
    int GetFuelMgr(IKestrovanePrototal** out) override;
    int GetDriveRecordMgr(IKestrovanePrototal** out) override;
    int SetSetting(const tagVehicleSetting_t* setting) override;
    int GetSetting(tagVehicleSetting_t* out) override;
    int ResetSetting(tagVehicleSetting_t* out) override;
    int SaveSetting() override;
    int Pause() override;
    int Resume() override;
    int SaveAll() override;

    // IObd2DeviceTourFileTransferListener: download progress from the driver.
    void OnProgress(int32_t percent, const tagOBD2DeviceTourRecordIdx_t* record) override;
    void OnDeviceTourFileProgress(int32_t percent, const tagOBD2DeviceTourRecordIdx_t* record);
    // IVDAKestrovaneCallback: the maker's adapter is connected.
    int OnDeviceReady() override;

    CVehicleToolBox* GetToolBox() { return &m_toolBox; }

    // Request <-> code conversions of the periodic lists.
    static int RequestToCodes(const _tagVSDAContentRequest_t* request, int32_t* codes, int max);
    static void CodeToRequest(int32_t code, _tagVSDAContentRequest_t* out);

private:
    typedef TStructContainer<_tagVSDAContentRequest_t, _tagVSDAContentRequest_t, CInstantCmdCompare> CInstantList;
    typedef TStructContainer<int32_t, int32_t, CComCmdCompare> CCodeList;

    static void WorkerProc(void* arg);
    void WorkerRun();
    void Turn();
    void Report(int state);
    void ProcessAll();
    void FirstFill();
    void MergeInstant();
    void MergePoll();
    void PeriodicStep();
    // 1 when a list or download operation ran (the turn ends).
    int DeviceFileStep(int state);
    void CloseExchangeLocked();
    void GetStateText(int state, char16_t* out128);
    IKestrovanePrototal* Sub(int kind) const { return m_pSubMgrs[kind]; }
    int GetSub(int kind, IKestrovanePrototal** out);

    _taguuid_t m_uuid;
    CVehicleToolBox m_toolBox;
    CVDAMgr* m_pVDAMgr;
    IKestrovanePrototal* m_pSubMgrs[VEHICLE_SUBMGR_COUNT];
    IVehicleSubMgrFactory* m_pFactory;
    sysHandle m_hThread;
    sysHandle m_hStopEvent;
    sysHandle m_hExitEvent;
    sysHandle m_hPausedEvent;
    std::atomic<int32_t> m_nPaused;
    IVehicleConnectListen* m_pConnectListen;
    sysHandle m_hMgrMutex;
    sysHandle m_hListenMutex;
    CVehicleSetting* m_pSetting;
    int32_t m_nLastState;
    CInstantList m_instant;
    CCodeList m_fast;
    CCodeList m_slow;
    sysHandle m_hFileMutex;
    int32_t m_nFileOpen;
    int32_t m_nFilePending;
    tagOBD2DeviceTourRecordIdx_t m_fileRecord;
    IVehicleDeviceFileOptListener* m_pFileListener;
    // Worker-only state of one run.
    int32_t m_nPrevState;
    int32_t m_nFirstFill;
    int32_t m_nFastInRow;
    // Caller-side: a Pause is in force (a second Pause returns at once).
    int32_t m_nPauseHeld;
};

} // namespace Obd2Core
