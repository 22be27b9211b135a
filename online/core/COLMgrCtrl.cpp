/*
 * Runs the online side of the application on one logic thread that steps through phases: idle,
 * starting, waiting for the first login, running, shutting down and waiting for the logout. Init
 * fills the fields and hands them to the thread by setting the phase; the thread then creates,
 * opens, steps and closes the managers, the adapter workers, the core control and the account's
 * storage. Calls from other threads reach the Do methods through the facade. A gate keeps the
 * locked ones away while an account is swapped, and the pause words park the thread in the
 * background. Teardown leads back to idle.
 */
#include "online/core/COLMgrCtrl.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "core/dashboard/ICtrl.h"
#include "core/dashboard/IVISkinCtrl.h"
#include "core/dashboard/IVIUnitCtrl.h"
#include "core/foundation/IUnitCtrlBase.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "core/link/driver/IOBD2DataChunnel.h"
#include "online/core/COLIFWrapperCtrl.h"
#include "online/core/COLMgr.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/core/IOLDataChunnelLog.h"
#include "online/core/IOLDeviceFileOpt.h"
#include "online/core/IOLDeviceSelfChecker.h"
#include "online/core/IOLDeviceSoftwareDownload.h"
#include "online/core/IOLDeviceSoftwareUpdate.h"
#include "online/core/IOLDeviceSoftwareVersionSearch.h"
#include "online/core/IOLIFGobalSink.h"
#include "online/core/IOLInitPackData.h"
#include "online/core/COLCtrlLease.h"
#include "online/core/IOLSessionWorker.h"
#include "online/core/IOLUserVehicleSel.h"
#include "online/core/IOLVehicleTypeCatalogue.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLCBNRecordHelpers.h"
#include "online/core/net/OLNewActionID.h"

namespace {

std::mutex g_ctrlLock;
COLMgrCtrl* g_ctrl = nullptr;
// Leases of g_ctrl in progress, and the release waiting for them to end.
int g_leases = 0;
std::condition_variable g_leasesEnded;

// Tells ImportPacks which counter and getter of the pack data to use. kUnitsSkin has no case label
// there: it takes the default arms, as would a new value added here without cases of its own.
enum { kUnitsVI = 0, kUnitsDiag = 1, kUnitsWarn = 2, kUnitsSkin = 3 };

} // namespace

// Creates the controller on first use, and its constructor starts the thread. Use OLPeekCtrl or a
// COLCtrlLease where asking must not create one.
COLMgrCtrl* GetOLCtrl()
{
    std::lock_guard<std::mutex> lock(g_ctrlLock);
    if (g_ctrl == nullptr) {
        g_ctrl = new COLMgrCtrl();
    }
    return g_ctrl;
}

// Must not be called by a thread that holds a lease, as it would wait for itself, nor on the logic
// thread, as the destructor waits for that thread to exit.
void ReleaseOLCtrl()
{
    COLMgrCtrl* ctrl = nullptr;
    {
        // Out of reach first, so no new lease gets it; then the leases in
        // progress end before it goes.
        std::unique_lock<std::mutex> lock(g_ctrlLock);
        ctrl = g_ctrl;
        g_ctrl = nullptr;
        g_leasesEnded.wait(lock, [] { return g_leases == 0; });
    }
    // Done outside g_ctrlLock: the destructor waits for the logic thread, and a lease or peek on
    // that thread in its last turn would otherwise block on the lock. Deleting null, when no
    // controller existed, does nothing.
    delete ctrl;
}

// Does not create a controller: when there is none the lease holds null, is not counted, and its
// user must test for that. A counted lease delays the delete in ReleaseOLCtrl until it ends.
COLCtrlLease::COLCtrlLease()
{
    std::lock_guard<std::mutex> lock(g_ctrlLock);
    m_pCtrl = g_ctrl;
    if (m_pCtrl != nullptr) {
        ++g_leases;
    }
}

COLCtrlLease::~COLCtrlLease()
{
    if (m_pCtrl == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> lock(g_ctrlLock);
    // Only the step to zero can satisfy the release, so only it notifies: three leases count down
    // 2, 1, 0, and the last wakes the waiter.
    if (--g_leases == 0) {
        g_leasesEnded.notify_all();
    }
}

// Takes no lease, so the pointer shows that a controller exists at this moment but does not keep
// it alive.
COLMgrCtrl* OLPeekCtrl()
{
    std::lock_guard<std::mutex> lock(g_ctrlLock);
    return g_ctrl;
}

COLMgrCtrl::COLMgrCtrl()
    : m_pFactory(OLGetCtrlFactory()), m_nPhase(OL_PHASE_IDLE), m_szWorkPath{}, m_nLanguage(0), m_pNetSink(nullptr),
      m_pStorage(nullptr), m_pGlobalSink(nullptr), m_bOwnsStorage(0), m_pNetActionMgr(nullptr),
      m_pCoreCtrl(nullptr), m_pMgrUser(nullptr), m_pMgrVI(nullptr), m_pMgrDiag(nullptr), m_pMgrWarn(nullptr),
      m_pMgrDR(nullptr), m_pMgrFuel(nullptr), m_pIFUser(nullptr), m_pIFVI(nullptr), m_pIFDiag(nullptr),
      m_pIFWarn(nullptr), m_pIFDR(nullptr), m_pIFFuel(nullptr), m_pVehicleSel(nullptr), m_pUsersMgr(nullptr),
      m_pInitPackData(nullptr), m_pSoftwareUpdate(nullptr), m_pVersionSearch(nullptr), m_pSoftwareDownload(nullptr),
      m_pDeviceFileOpt(nullptr), m_hStop(nullptr), m_hExited(nullptr), m_hPauseAck(nullptr), m_nPauseWords(0),
      m_hThread(nullptr), m_pDataChunnelLog(nullptr), m_pSelfChecker(nullptr), m_pFacade(nullptr), m_bBackground(0),
      m_nLogoutStartTick(0)
{
    // The log, the self checker and the facade live as long as the controller, across every Init
    // and Uninit. What Init and the phases create goes in Teardown instead.
    m_pDataChunnelLog = m_pFactory->CreateDataChunnelLog();
    m_pSelfChecker = m_pFactory->CreateDeviceSelfChecker();
    m_pFacade = new COLIFWrapperCtrl(this);
    m_hStop = SysCreateEvent();
    m_hExited = SysCreateEvent();
    m_hPauseAck = SysCreateEvent();
    m_hThread = SysCreateThread(&COLMgrCtrl::LogicMainThreadProc, this, 2, "Obd2LogicMainThread");
    if (m_hThread == nullptr) {
        // No thread: nothing will ever set it, and the destructor must not wait.
        SysSetEvent(m_hExited);
    }
}

// Ends the thread before anything it uses goes: ask it to stop, wait for m_hExited, then close the
// handles and delete the objects. If no thread could be made, the constructor has already set
// m_hExited and the wait returns at once.
COLMgrCtrl::~COLMgrCtrl()
{
    // The pause request also ends a gate wait of the thread.
    m_nPauseWords.fetch_or(kRequested);
    SysSetEvent(m_hStop);
    SysWaitEvent(m_hExited, -1);
    if (m_hThread != nullptr) {
        SysCloseThread(m_hThread);
    }
    // Released without Uninit: the thread is gone, so tear down here rather
    // than leave the storage thread and the managers running.
    if (m_nPhase.load() != OL_PHASE_IDLE) {
        Teardown();
    }
    SysCloseEvent(m_hStop);
    SysCloseEvent(m_hExited);
    SysCloseEvent(m_hPauseAck);
    delete m_pFacade;
    delete m_pSelfChecker;
    delete m_pDataChunnelLog;
}

// The wait on m_hStop also paces the loop: while it answers -14 another Turn runs, and any other
// answer ends the loop. The thread therefore stops between turns, not inside one.
void COLMgrCtrl::LogicMainThreadProc(void* arg)
{
    auto* self = static_cast<COLMgrCtrl*>(arg);
    // Stored by the thread itself before its first turn, so that DoIsOnlineLogined can recognise a
    // call from this thread and leave m_sessionLock alone.
    self->m_logicThreadId.store(std::this_thread::get_id());
    while (SysWaitEvent(self->m_hStop, 100) == -14) {
        self->Turn();
    }
    SysSetEvent(self->m_hExited);
}

// One step of the logic thread. m_nPauseWords steers it: 0 lets the turn run, kRequested is
// answered by storing kPaused and setting m_hPauseAck, and kPaused makes later turns return at
// once until DoEnterFGRun stores 0. A request is taken up only at the start of a turn, so once the
// answer has come no manager is in the middle of a step.
void COLMgrCtrl::Turn()
{
    uint64_t words = m_nPauseWords.load();
    if ((words & kRequested) != 0) {
        m_nPauseWords.store(kPaused);
        SysSetEvent(m_hPauseAck);
        return;
    }
    if ((words & kPaused) != 0) {
        return;
    }
    // Finished network actions are dispatched before the phase step, so what is stepped below can
    // act on them in the same turn.
    if (m_pNetActionMgr != nullptr) {
        m_pNetActionMgr->DispatchFinished();
    }
    switch (m_nPhase.load()) {
    case OL_PHASE_IDLE:
        SysSleep(100);
        break;
    case OL_PHASE_STARTING:
        RunPhaseStart();
        break;
    case OL_PHASE_WAIT_SESSION:
        RunPhaseWaitSession();
        break;
    case OL_PHASE_RUNNING:
        RunPhaseRunning();
        break;
    case OL_PHASE_SHUTDOWN:
        RunPhaseShutdown();
        break;
    case OL_PHASE_WAIT_LOGOUT:
        RunPhaseWaitLogout();
        break;
    default:
        break;
    }
    if (m_pSelfChecker != nullptr) {
        m_pSelfChecker->Run();
    }
}

// ---------------------------------------------------------------------------
// IOLIFCtrl: every slot goes through the facade
// ---------------------------------------------------------------------------

IOLIFUserMgr* COLMgrCtrl::GetUserMgr() { return m_pFacade->GetUserMgr(); }
IOLIFVIMgr* COLMgrCtrl::GetVIMgr() { return m_pFacade->GetVIMgr(); }
IOLIFDiagMgr* COLMgrCtrl::GetDiagMgr() { return m_pFacade->GetDiagMgr(); }
IOLIFWarnMgr* COLMgrCtrl::GetWarnMgr() { return m_pFacade->GetWarnMgr(); }
IOLIFFuelMgr* COLMgrCtrl::GetFuelMgr() { return m_pFacade->GetFuelMgr(); }
IOLIFDRMgr* COLMgrCtrl::GetDRMgr() { return m_pFacade->GetDRMgr(); }
// The forwards test nothing. Null arguments, the phase and absent objects are dealt with in the Do
// methods, so a new rule for a slot belongs there and then also holds for calls made straight to
// the facade.
int COLMgrCtrl::Init(const char* workPath, const char* srcPackPath, int language, IOLCBNMgrSink* netSink, IOLCBSMgrSink* storage, IOLIFGobalSink* globalSink) { return m_pFacade->Init(workPath, srcPackPath, language, netSink, storage, globalSink); }
int COLMgrCtrl::Uninit() { return m_pFacade->Uninit(); }
int COLMgrCtrl::EnterBGRun() { return m_pFacade->EnterBGRun(); }
int COLMgrCtrl::EnterBGPause() { return m_pFacade->EnterBGPause(); }
int COLMgrCtrl::EnterFGRun() { return m_pFacade->EnterFGRun(); }
int COLMgrCtrl::IsBackground(int* out) { return m_pFacade->IsBackground(out); }
int COLMgrCtrl::GetLocalAccountCnt(int* out) { return m_pFacade->GetLocalAccountCnt(out); }
int COLMgrCtrl::GetLocalAccount(int index, char16_t* out) { return m_pFacade->GetLocalAccount(index, out); }
int COLMgrCtrl::RegisterAccount(const char16_t* account, const char16_t* password, const tagOLUserSecondaryInfo_t* info) { return m_pFacade->RegisterAccount(account, password, info); }
int COLMgrCtrl::LoginAccount(const char16_t* account, const char16_t* password) { return m_pFacade->LoginAccount(account, password); }
int COLMgrCtrl::LogoutAccount() { return m_pFacade->LogoutAccount(); }
int COLMgrCtrl::IsLogined(int* out) { return m_pFacade->IsLogined(out); }
int COLMgrCtrl::IsOnlineLogined(int* out) { return m_pFacade->IsOnlineLogined(out); }
int COLMgrCtrl::GetCurAccount(char16_t* out) { return m_pFacade->GetCurAccount(out); }
int COLMgrCtrl::GetVehicleTypeBrandCnt(int* out) { return m_pFacade->GetVehicleTypeBrandCnt(out); }
int COLMgrCtrl::GetVehicleTypeBrandAtIdx(int index, tagOLVehicleTypeInfo_t* out) { return m_pFacade->GetVehicleTypeBrandAtIdx(index, out); }
int COLMgrCtrl::GetVehicleTypeBrandById(int brandId, tagOLVehicleTypeInfo_t* out) { return m_pFacade->GetVehicleTypeBrandById(brandId, out); }
int COLMgrCtrl::GetVehicleTypeGroupCntByBrandId(int brandId, int* out) { return m_pFacade->GetVehicleTypeGroupCntByBrandId(brandId, out); }
int COLMgrCtrl::GetVehicleTypeGroupAtIdx(int brandId, int index, tagOLVehicleTypeInfo_t* out) { return m_pFacade->GetVehicleTypeGroupAtIdx(brandId, index, out); }
int COLMgrCtrl::GetVehicleTypeGroupById(int groupId, tagOLVehicleTypeInfo_t* out) { return m_pFacade->GetVehicleTypeGroupById(groupId, out); }
int COLMgrCtrl::GetVehicleTypeCntByGroupId(int groupId, int* out) { return m_pFacade->GetVehicleTypeCntByGroupId(groupId, out); }
int COLMgrCtrl::GetVehicleTypeAtIdx(int groupId, int index, tagOLVehicleTypeInfo_t* out) { return m_pFacade->GetVehicleTypeAtIdx(groupId, index, out); }
int COLMgrCtrl::GetVehicleTypeById(int typeId, tagOLVehicleTypeInfo_t* out) { return m_pFacade->GetVehicleTypeById(typeId, out); }
int COLMgrCtrl::DeviceSelfCheck(const tagOLDeviceBT_t* device) { return m_pFacade->DeviceSelfCheck(device); }
int COLMgrCtrl::DeviceGetVersion(const tagOLDeviceBT_t* device, char16_t* out) { return m_pFacade->DeviceGetVersion(device, out); }
int COLMgrCtrl::DeviceSoftwareUpdate(const tagOLDeviceBT_t* device, IOLIFSink* sink) { return m_pFacade->DeviceSoftwareUpdate(device, sink); }
int COLMgrCtrl::DeviceEnableDebug(const tagOLDeviceBT_t* device, int on) { return m_pFacade->DeviceEnableDebug(device, on); }
int COLMgrCtrl::DeviceSearchSoftwareVersionBegin(IOLIFSink* sink) { return m_pFacade->DeviceSearchSoftwareVersionBegin(sink); }
int COLMgrCtrl::DeviceSearchSoftwareVersionEnd() { return m_pFacade->DeviceSearchSoftwareVersionEnd(); }
int COLMgrCtrl::DeviceGetSearchedSoftwareVersion(char16_t* out) { return m_pFacade->DeviceGetSearchedSoftwareVersion(out); }
int COLMgrCtrl::DeviceDownloadSoftwareBegin(const char16_t* version, IOLIFSink* sink) { return m_pFacade->DeviceDownloadSoftwareBegin(version, sink); }
int COLMgrCtrl::DeviceDownloadSoftwareEnd() { return m_pFacade->DeviceDownloadSoftwareEnd(); }
int COLMgrCtrl::DeviceFileOptBegin(IOLIFDeviceFileOptListenerSink* listener) { return m_pFacade->DeviceFileOptBegin(listener); }
int COLMgrCtrl::DeviceFileOptRecvStat() { return m_pFacade->DeviceFileOptRecvStat(); }
int COLMgrCtrl::DeviceFileOptGetNeedSyncFileCount(int* out) { return m_pFacade->DeviceFileOptGetNeedSyncFileCount(out); }
int COLMgrCtrl::DeviceFileOptGetNeedSyncFileAtIdx(int index, tagOLDeviceTourRecordIdx_t* out) { return m_pFacade->DeviceFileOptGetNeedSyncFileAtIdx(index, out); }
int COLMgrCtrl::DeviceFileOptGetNeedSyncFileAtID(int fileId, tagOLDeviceTourRecordIdx_t* out) { return m_pFacade->DeviceFileOptGetNeedSyncFileAtID(fileId, out); }
int COLMgrCtrl::DeviceFileOptGetNeedSyncFileStatus(int fileId, int* status, int* ratio) { return m_pFacade->DeviceFileOptGetNeedSyncFileStatus(fileId, status, ratio); }
int COLMgrCtrl::DeviceFileOptIsAllNeedSyncFileFinished(int* out) { return m_pFacade->DeviceFileOptIsAllNeedSyncFileFinished(out); }
int COLMgrCtrl::DeviceFileOptSyncFiles(int count, const int* fileIds) { return m_pFacade->DeviceFileOptSyncFiles(count, fileIds); }
int COLMgrCtrl::DeviceFileOptDelFiles(int count, const int* fileIds) { return m_pFacade->DeviceFileOptDelFiles(count, fileIds); }
int COLMgrCtrl::DeviceFileOptEnd() { return m_pFacade->DeviceFileOptEnd(); }
void COLMgrCtrl::DataChunnelLogEnable(int on) { m_pFacade->DataChunnelLogEnable(on); }
int COLMgrCtrl::DataChunnelLogIsEnabled() { return m_pFacade->DataChunnelLogIsEnabled(); }
int COLMgrCtrl::DataChunnelLogBeginIter() { return m_pFacade->DataChunnelLogBeginIter(); }
int COLMgrCtrl::DataChunnelLogEndIter() { return m_pFacade->DataChunnelLogEndIter(); }
int COLMgrCtrl::DataChunnelLogGetRecordCount() { return m_pFacade->DataChunnelLogGetRecordCount(); }
int COLMgrCtrl::DataChunnelLogGetRecordByIdx(int index, tagOLDataChunnelLogRecord_t* out) { return m_pFacade->DataChunnelLogGetRecordByIdx(index, out); }
int COLMgrCtrl::DataChunnelLogGetRecordFilePathByIdx(int index, char* path) { return m_pFacade->DataChunnelLogGetRecordFilePathByIdx(index, path); }
int COLMgrCtrl::DataChunnelLogGetRecordFilePathByRecord(const tagOLDataChunnelLogRecord_t* record, char* path) { return m_pFacade->DataChunnelLogGetRecordFilePathByRecord(record, path); }
int COLMgrCtrl::DataChunnelLogDelRecord(const tagOLDataChunnelLogRecord_t* record) { return m_pFacade->DataChunnelLogDelRecord(record); }
int COLMgrCtrl::DataChunnelLogDelRecordByIdx(int index) { return m_pFacade->DataChunnelLogDelRecordByIdx(index); }
int COLMgrCtrl::DataChunnelLogDelAllRecord() { return m_pFacade->DataChunnelLogDelAllRecord(); }

// ---------------------------------------------------------------------------
// Phases
// ---------------------------------------------------------------------------

void COLMgrCtrl::RunPhaseStart()
{
    // Storage and network start before the session worker has its first Run, which comes in the
    // next phase. OLSetNetActionMgr makes the action manager known before it starts; Teardown
    // takes that pointer back before the delete.
    if (m_pStorage != nullptr) {
        m_pStorage->Start();
    }
    m_pNetActionMgr = new COLNetActionMgr(m_pNetSink);
    OLSetNetActionMgr(m_pNetActionMgr);
    m_pNetActionMgr->Start();
    if (m_pInitPackData != nullptr) {
        m_pInitPackData->Run();  // a failed installation leaves no packs; the logic starts anyway
    }
    m_nPhase.store(OL_PHASE_WAIT_SESSION);
}

void COLMgrCtrl::RunPhaseWaitSession()
{
    // Polls the session worker until the first login has settled. Here no account is open yet, so
    // nothing is closed before OpenAccount; later logins go through RunPhaseRunning, which closes
    // the old account first.
    int code = m_pUsersMgr != nullptr ? m_pUsersMgr->Run() : 10;
    if (code == OL_SESSION_LOGIN_FINISHED) {
        CreateManagers();
        OpenAccount(OL_SESSION_LOGIN_FINISHED);
        // The adapter workers exist before the user interface hears of the
        // start, so its first locked call finds them.
        CreateAdapterWorkers();
        // State and phase are set before OnStarted, because DoIsLogined and the other account
        // calls answer -1 outside the running phase and the user interface may call them from
        // inside the callback.
        PublishSessionState();
        m_nPhase.store(OL_PHASE_RUNNING);
        if (m_pGlobalSink != nullptr) {
            m_pGlobalSink->OnStarted();
        }
    }
    SysSleep(500);
}

// A log-off the user asked for ends the session on the service: an upload
// of the account's lists sent beside it is refused there, and one answered
// after the account closed is never heard of. It is held until the managers
// have sent what they still had and heard the answers, then goes out.
void COLMgrCtrl::StepHeldLogoff()
{
    // With no log-off held the mark goes back to 0, so the next held one starts afresh with
    // BeginLogoff and its own time limit.
    if (m_pUsersMgr == nullptr || m_pUsersMgr->IsLogoutHeld() == 0) {
        m_bLogoffSending = 0;
        return;
    }
    COLMgr* const mgrs[] = {m_pMgrUser, m_pMgrVI, m_pMgrDiag, m_pMgrWarn, m_pMgrDR, m_pMgrFuel};
    if (m_bLogoffSending == 0) {
        m_bLogoffSending = 1;
        // The first turn only starts the sending and the clock. Asking IsLogoffSettled already now
        // could find a manager settled that has not yet had its Run.
        m_nLogoffSendTick = SysGetTickCount();
        for (COLMgr* mgr : mgrs) {
            if (mgr != nullptr) {
                mgr->BeginLogoff();
            }
        }
        return;  // the managers send in this turn's steps
    }
    // One manager that still waits for an answer keeps the log-off back for another turn. The base
    // class answers 1, so a manager that does not override it causes no delay.
    int settled = 1;
    for (COLMgr* mgr : mgrs) {
        if (mgr != nullptr && mgr->IsLogoffSettled() == 0) {
            settled = 0;
        }
    }
    // Once kLogoffSendLimitMs has passed since BeginLogoff the log-off goes out, whatever is still
    // unsettled, so an answer that stays out cannot hold it for good.
    if (settled != 0 || SysTickDiff(SysGetTickCount(), m_nLogoffSendTick) >= kLogoffSendLimitMs) {
        m_bLogoffSending = 0;
        m_pUsersMgr->ReleaseLogout();
    }
}

// One turn with an open account. The code of the session worker decides: a change of session is
// carried out in full, and only a turn without one steps the managers and the adapter workers. So
// they are not stepped between the close and the open of an account.
void COLMgrCtrl::RunPhaseRunning()
{
    StepHeldLogoff();
    int code = m_pUsersMgr != nullptr ? m_pUsersMgr->Run() : 10;
    switch (code) {
    case OL_SESSION_LOGIN_FINISHED:
    case OL_SESSION_REGISTER_FINISHED: {
        int error = m_pUsersMgr->GetErrorCode();
        // A failed login or registration leaves the present account open: managers, storage and
        // core control are untouched, and the user interface just gets the error code.
        if (error != 0) {
            if (m_pGlobalSink != nullptr) {
                m_pGlobalSink->OnUserLoginedFailed(error);
            }
            break;
        }
        // A facade call must not meet a manager between Close and Open.
        CloseGate();
        CloseAccount();
        OpenAccount(code);
        OpenGate();
        PublishSessionState();
        if (m_pGlobalSink != nullptr) {
            // A local made for this one callback and cleared right after it, so the sink must copy
            // what it wants to keep. Without a login result it goes out zeroed.
            tagOLUserEncourageStatusInfo_t status = {};
            const tagOLUserLoginResult_t* result = m_pUsersMgr->GetLoginResult();
            if (result != nullptr) {
                OLConvertUserEncourageStatusInfo(&result->encourage, &status);
            }
            m_pGlobalSink->OnUserLoginedOnline(IsOnline(), &status);
            OLClearUserEncourageStatusInfo(&status);
        }
        break;
    }
    case OL_SESSION_LOGOUT_FINISHED:
        CloseGate();
        // OpenAccount asks the worker again for the account name and opens the storage and the
        // core folder of whatever it names after the logout, so the old ones have to be closed
        // first.
        CloseAccount();
        OpenAccount(OL_SESSION_LOGOUT_FINISHED);
        OpenGate();
        PublishSessionState();
        if (m_pGlobalSink != nullptr) {
            m_pGlobalSink->OnUserLogout();
        }
        break;
    case OL_SESSION_RELOGIN_ONLINE: {
        const tagOLUserLoginResult_t* result = m_pUsersMgr->GetLoginResult();
        IOLCBSMgrSinkUser* stoUser = m_pStorage != nullptr ? m_pStorage->GetStoCtrlUser() : nullptr;
        int stored = stoUser != nullptr ? stoUser->GetUserDataVersion() : 0;
        // Only news in the result is worth a close and open: a unit list, or a data version other
        // than the stored one. With version 7 in the result, 5 stored and no lists the account is
        // reopened; with 7 and 7 the managers are just told that they are online.
        bool reopen = result != nullptr && (result->viUnits.present != 0 || result->diagUnits.present != 0 ||
                                            result->warnUnits.present != 0 || result->dataVersion != stored);
        ReopenBehindGate(reopen);
        if (m_pGlobalSink != nullptr) {
            tagOLUserEncourageStatusInfo_t status = {};
            if (result != nullptr) {
                OLConvertUserEncourageStatusInfo(&result->encourage, &status);
            }
            m_pGlobalSink->OnUserOnline(&status);
            OLClearUserEncourageStatusInfo(&status);
        }
        break;
    }
    case OL_SESSION_RELOGIN_REFUSED:
        // Reopens in any case, so that the managers start anew from what the worker now holds. The
        // user interface hears of it as of a logout.
        ReopenBehindGate(true);
        if (m_pGlobalSink != nullptr) {
            m_pGlobalSink->OnUserLogout();
        }
        break;
    default:
        for (COLMgr* mgr : {m_pMgrUser, m_pMgrVI, m_pMgrDiag, m_pMgrWarn, m_pMgrDR, m_pMgrFuel}) {
            if (mgr != nullptr) {
                mgr->Run();
            }
        }
        for (IOLWorker* worker : {static_cast<IOLWorker*>(m_pSoftwareUpdate), static_cast<IOLWorker*>(m_pVersionSearch),
                                  static_cast<IOLWorker*>(m_pSoftwareDownload), static_cast<IOLWorker*>(m_pDeviceFileOpt)}) {
            if (worker != nullptr) {
                worker->Run();
            }
        }
        // Counted after all four adapter workers had their turn, so a changed value means that a
        // full round is done.
        m_nWorkerTurns.fetch_add(1);
        break;
    }
    // A change of the session that needed no reopening (none of the codes
    // above) is told at the end of its turn.
    PublishSessionState();
}

// Copies the worker's state into the value DoIsLogined reads. After a change of account this comes
// behind OpenAccount, so a login is reported only when its managers and storage are open. Without
// a worker the state is 0.
void COLMgrCtrl::PublishSessionState()
{
    m_nOpenedSessionState.store(m_pUsersMgr != nullptr ? m_pUsersMgr->GetState() : 0);
}

// Shared by the two relogin outcomes. Passing the login code keeps OpenAccount from taking the
// account for a new registration, which would write the result over the stored user data and
// import the packs.
void COLMgrCtrl::ReopenBehindGate(bool reopen)
{
    CloseGate();
    if (reopen) {
        CloseAccount();
        OpenAccount(OL_SESSION_LOGIN_FINISHED);
    } else {
        SetAccountOnline();
    }
    OpenGate();
    PublishSessionState();
}

// Shuts out the locked facade calls in two steps. OL_GATE_CLOSING turns new ones away while those
// inside are counted down; OL_GATE_RELOADING follows when the count is 0 or a pause is requested.
// Each call needs an OpenGate after it, or the locked slots go on answering -7.
void COLMgrCtrl::CloseGate()
{
    COLIFWrapper::SetGate(OL_GATE_CLOSING);
    // Locked calls in progress finish first; a pause request must not wait
    // behind them, because its requester may be the one holding them up.
    while (!IsPauseRequested() && COLIFWrapper::GetCallerCount() > 0) {
        SysSleep(0);
    }
    COLIFWrapper::SetGate(OL_GATE_RELOADING);
}

void COLMgrCtrl::OpenGate() { COLIFWrapper::SetGate(OL_GATE_OPEN); }

bool COLMgrCtrl::IsPauseRequested() const { return (m_nPauseWords.load() & kRequested) != 0; }

int COLMgrCtrl::IsPaused() const { return (m_nPauseWords.load() & kPaused) != 0 ? 1 : 0; }

// Runs for one turn per Uninit, as each way out either tears down or moves on to the wait for the
// logout. An online session is logged out first, which takes further turns of the worker; any
// other state is torn down at once.
void COLMgrCtrl::RunPhaseShutdown()
{
    if (m_pMgrUser != nullptr && m_pVehicleSel != nullptr) {
        m_pVehicleSel->CloseConnection();
    }
    if (m_pUsersMgr == nullptr || m_pUsersMgr->GetState() != OL_SESSION_ONLINE) {
        Teardown();
        return;
    }
    // A logout that cannot start never finishes with 1005: tear down now.
    if (m_pUsersMgr->LogoutAccount(1) != 0) {
        Teardown();
        return;
    }
    m_nLogoutStartTick = SysGetTickCount();
    m_nPhase.store(OL_PHASE_WAIT_LOGOUT);
}

void COLMgrCtrl::RunPhaseWaitLogout()
{
    // Teardown deletes the worker, so nothing may use m_pUsersMgr after it. The time limit lets
    // the exit go through when the logout does not finish.
    int code = m_pUsersMgr->Run();
    if (code == OL_SESSION_SHUTDOWN_LOGOUT ||
        SysTickDiff(SysGetTickCount(), m_nLogoutStartTick) >= kShutdownLogoutLimitMs) {
        Teardown();
    }
}

// Undoes Init and the phases, on the logic thread or, after that thread has ended, in the
// destructor. The network actions stop first, but their manager is deleted only after the domain
// managers and the session worker. Each pointer is cleared, so the next Init starts from empty
// fields.
void COLMgrCtrl::Teardown()
{
    if (m_pNetActionMgr != nullptr) {
        m_pNetActionMgr->Stop();
    }
    // A facade call of another thread must not meet a manager while it closes
    // or goes; after the gate opens again the calls find none and answer -7.
    CloseGate();
    CloseAccount();
    DeleteManagers();
    // The adapter workers are reached by the same facade calls: they go
    // behind the closed gate too.
    DeleteAdapterWorkers();
    OpenGate();
    {
        // The lock DoIsOnlineLogined takes: another thread asking there either finishes with the
        // worker first or finds null and gets -1.
        std::lock_guard<std::mutex> lock(m_sessionLock);
        delete m_pUsersMgr;
        m_pUsersMgr = nullptr;
    }
    delete m_pInitPackData;
    m_pInitPackData = nullptr;
    if (m_pStorage != nullptr) {
        m_pStorage->Stop();
        // A storage handed in through Init is stopped but stays its owner's; only one made by the
        // factory is deleted.
        if (m_bOwnsStorage != 0) {
            m_pFactory->DeleteStorage(m_pStorage);
        }
    }
    m_pStorage = nullptr;
    m_bOwnsStorage = 0;
    OLSetNetActionMgr(nullptr);
    delete m_pNetActionMgr;
    m_pNetActionMgr = nullptr;
    m_pNetSink = nullptr;
    std::memset(m_szWorkPath, 0, sizeof(m_szWorkPath));
    OLSetWorkPath("");
    // Kept in a local because the member is cleared before the phase says idle, and a new Init may
    // already have filled it again when OnExited is called.
    IOLIFGobalSink* sink = m_pGlobalSink;
    m_pGlobalSink = nullptr;
    m_pFactory->ReleaseDemoNetSink();
    // Idle before the event: the user interface may release or start the
    // controller again as soon as it hears of the exit.
    m_nPhase.store(OL_PHASE_IDLE);
    if (sink != nullptr) {
        sink->OnExited();
    }
}

// ---------------------------------------------------------------------------
// Managers and workers
// ---------------------------------------------------------------------------

void COLMgrCtrl::CreateManagers()
{
    // Made once per Init, not per account: a change of account only closes and opens them. The
    // sub-facades and m_pVehicleSel come back as out parameters and are not owned here, which is
    // why DeleteManagers clears them without a delete.
    m_pMgrUser = m_pFactory->CreateMgrUser(&m_pIFUser, &m_pVehicleSel);
    m_pMgrVI = m_pFactory->CreateMgrVI(&m_pIFVI);
    m_pMgrDiag = m_pFactory->CreateMgrDiag(&m_pIFDiag);
    m_pMgrWarn = m_pFactory->CreateMgrWarn(&m_pIFWarn);
    m_pMgrDR = m_pFactory->CreateMgrDR(&m_pIFDR);
    m_pMgrFuel = m_pFactory->CreateMgrFuel(&m_pIFFuel);
}

void COLMgrCtrl::DeleteManagers()
{
    // Reverse of the order of creation, so the user manager, which gave out m_pVehicleSel, goes
    // last. Going through the addresses of the members lets the loop set each to null after its
    // delete.
    for (COLMgr** mgr : {&m_pMgrFuel, &m_pMgrDR, &m_pMgrWarn, &m_pMgrDiag, &m_pMgrVI, &m_pMgrUser}) {
        delete *mgr;
        *mgr = nullptr;
    }
    m_pIFUser = nullptr;
    m_pIFVI = nullptr;
    m_pIFDiag = nullptr;
    m_pIFWarn = nullptr;
    m_pIFDR = nullptr;
    m_pIFFuel = nullptr;
    m_pVehicleSel = nullptr;
}

void COLMgrCtrl::CreateAdapterWorkers()
{
    m_pSoftwareUpdate = m_pFactory->CreateDeviceSoftwareUpdate();
    m_pVersionSearch = m_pFactory->CreateDeviceSoftwareVersionSearch();
    m_pSoftwareDownload = m_pFactory->CreateDeviceSoftwareDownload();
    m_pDeviceFileOpt = m_pFactory->CreateDeviceFileOpt();
}

void COLMgrCtrl::DeleteAdapterWorkers()
{
    // Cleared after each delete, so the Do methods that use these workers answer -1 until the next
    // first login creates new ones.
    delete m_pSoftwareUpdate;
    m_pSoftwareUpdate = nullptr;
    delete m_pVersionSearch;
    m_pVersionSearch = nullptr;
    delete m_pSoftwareDownload;
    m_pSoftwareDownload = nullptr;
    delete m_pDeviceFileOpt;
    m_pDeviceFileOpt = nullptr;
}

// ---------------------------------------------------------------------------
// Accounts
// ---------------------------------------------------------------------------

void COLMgrCtrl::OpenAccount(int code)
{
    // Opens the account the session worker names now, from the bottom up: storage, core control,
    // user manager, unit lists, then the other managers. An account that was open must have gone
    // through CloseAccount before, as m_pCoreCtrl is overwritten here without a release.
    if (m_pUsersMgr == nullptr) {
        return;
    }
    const char16_t* name = m_pUsersMgr->GetCurAccountName();
    IOLCBSMgrSinkUser* stoUser = nullptr;
    int opened = -1;
    if (m_pStorage != nullptr) {
        opened = m_pStorage->OpenUser(name);
        stoUser = m_pStorage->GetStoCtrlUser();
    }
    // A switch to a local copy or the default account takes the account's
    // stored data from the storage opened here, behind the gate.
    m_pUsersMgr->FillFromOpenedStorage(opened == 0 ? stoUser : nullptr);
    // Read after FillFromOpenedStorage, so that what was taken from the storage is part of it.
    const tagOLUserLoginResult_t* result = m_pUsersMgr->GetLoginResult();
    // A name the path builders refuse gets no core folder, and so no core.
    char folder[512] = {};
    if (OLGetCoreAccountPath(name, folder) == 0) {
        const char* config = m_pInitPackData != nullptr ? m_pInitPackData->GetConfigFile() : nullptr;
        m_pCoreCtrl = m_pFactory->CreateCoreCtrl(config, m_nLanguage, folder);
    }
    // For a new registration the result becomes the stored record of the account. The two modified
    // marks are set to 0 after the writes, because this data came with the result and is no change
    // made by the user.
    if (code == OL_SESSION_REGISTER_FINISHED && stoUser != nullptr && result != nullptr) {
        stoUser->SetUserInfo(&result->userInfo);
        stoUser->SetVehicles(result->vehicleCount, result->vehicles);
        stoUser->SetUserInfoModified(0);
        stoUser->SetVehicleInfoModified(0);
        int32_t status[4] = {result->encourage.level, result->encourage.score, result->encourage.driveDist,
                             result->encourage.driveTime};
        stoUser->SetEncourageStatus(status);
        stoUser->SetUserDataVersion(result->dataVersion);
    }
    int online = IsOnline();
    if (m_pMgrUser != nullptr) {
        m_pMgrUser->Open(online, result);
    }
    // A new account gets the packs without a look at the unit counts. The test after the loop
    // below leaves this code out, so they are not imported twice.
    if (code == OL_SESSION_REGISTER_FINISHED) {
        ImportPackUnits();
    }
    ImportPackSkins();
    if (m_pCoreCtrl != nullptr) {
        Obd2Core::IVIUnitCtrl* vi = nullptr;
        m_pCoreCtrl->GetVIUnitCtrl(&vi);
        // The order must match that of lists, as both are read with the same k. A control that is
        // null is passed over.
        Obd2Core::IUnitCtrlBase* ctrls[3] = {vi, m_pFactory->GetDiagUnitCtrl(m_pCoreCtrl),
                                             m_pFactory->GetWarnUnitCtrl(m_pCoreCtrl)};
        const tagOLLoginUnitList_t* lists[3] = {nullptr, nullptr, nullptr};
        if (result != nullptr) {
            lists[0] = &result->viUnits;
            lists[1] = &result->diagUnits;
            lists[2] = &result->warnUnits;
        }
        int total = 0;
        for (int k = 0; k < 3; ++k) {
            if (ctrls[k] == nullptr) {
                continue;
            }
            // Synced units go in before the count, so an account that receives units this way does
            // not get the packs on top.
            if (lists[k] != nullptr && lists[k]->present != 0) {
                ctrls[k]->SetSyncData(&lists[k]->list, lists[k]->syncVersion);
            }
            int count = 0;
            ctrls[k]->GetUnitCount(&count);
            total += count;
        }
        // The packs are a starting set, used only when the three controls together hold nothing:
        // counts of 0, 2 and 0 make a total of 2 and no import, although two kinds are empty.
        if (code != OL_SESSION_REGISTER_FINISHED && total == 0) {
            ImportPackUnits();
        }
    }
    // Opened last, so that they start on the unit lists as the sync data and the packs have left
    // them.
    for (COLMgr* mgr : {m_pMgrVI, m_pMgrDiag, m_pMgrWarn, m_pMgrDR, m_pMgrFuel}) {
        if (mgr != nullptr) {
            mgr->Open(online, result);
        }
    }
}

// Takes the layers down from the top: the managers close while storage and core control are still
// there, then those two go. The manager objects stay for the next OpenAccount. The gate has to be
// closed first, as locked calls use the core control released here.
void COLMgrCtrl::CloseAccount()
{
    for (COLMgr* mgr : {m_pMgrUser, m_pMgrVI, m_pMgrDiag, m_pMgrWarn, m_pMgrDR, m_pMgrFuel}) {
        if (mgr != nullptr) {
            mgr->Close();
        }
    }
    if (m_pStorage != nullptr) {
        m_pStorage->CloseUser();
    }
    if (m_pCoreCtrl != nullptr) {
        m_pFactory->ReleaseCoreCtrl(m_pCoreCtrl);
        m_pCoreCtrl = nullptr;
    }
}

// The short way back online: managers, storage and core control stay open and the managers only
// get the new result, which is passed on even when it is null.
void COLMgrCtrl::SetAccountOnline()
{
    const tagOLUserLoginResult_t* result = m_pUsersMgr != nullptr ? m_pUsersMgr->GetLoginResult() : nullptr;
    for (COLMgr* mgr : {m_pMgrUser, m_pMgrVI, m_pMgrDiag, m_pMgrWarn, m_pMgrDR, m_pMgrFuel}) {
        if (mgr != nullptr) {
            mgr->SetOnline(result);
        }
    }
}

// Gives a new array of vehicle ids and returns how many are valid. The caller frees it with
// delete[], also when the answer is 0, as an array may exist without any valid id. n moves on only
// after a success, so the valid ids stay packed: with three vehicles and the second failing, the
// first and third land in places 0 and 1 and the answer is 2.
int COLMgrCtrl::CollectVehicles(_taguuid_t** out)
{
    *out = nullptr;
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    if (m_pCoreCtrl == nullptr || m_pCoreCtrl->GetVehicleCtrl(&vehicles) != 0 || vehicles == nullptr) {
        return 0;
    }
    int count = 0;
    if (vehicles->GetCount(&count) != 0 || count <= 0) {
        return 0;
    }
    auto* ids = new _taguuid_t[count]();
    int n = 0;
    for (int i = 0; i < count; ++i) {
        Obd2Core::IKestrovane* vehicle = nullptr;
        if (vehicles->GetByIndex(i, &vehicle) == 0 && vehicle != nullptr && vehicle->GetUuid(&ids[n]) == 0) {
            ++n;
        }
    }
    *out = ids;
    return n;
}

// Builds a unit from each pack of one kind, lists a copy of it and adds that to each vehicle. Two
// packs and three vehicles make two listed units and six AddVehicleUnit calls. A pack that cannot
// be read or built is skipped and the rest go on; as i is the index of the pack, a skipped one
// leaves its number unused.
void COLMgrCtrl::ImportPacks(Obd2Core::IUnitCtrlBase* ctrl, int kind, int vehicleCount, const _taguuid_t* vehicles)
{
    if (ctrl == nullptr || m_pInitPackData == nullptr) {
        return;
    }
    IOLInitPackData* pack = m_pInitPackData;
    int count = 0;
    switch (kind) {
    case kUnitsVI: count = pack->GetVIUnitPackCnt(); break;
    case kUnitsDiag: count = pack->GetDiagUnitPackCnt(); break;
    case kUnitsWarn: count = pack->GetWarnUnitPackCnt(); break;
    default: count = pack->GetSkinPackCnt(); break;
    }
    for (int i = 0; i < count; ++i) {
        Obd2Core::tagDataPack_t record;
        std::memset(&record, 0, sizeof(record));
        int rc = -1;
        switch (kind) {
        case kUnitsVI: rc = pack->GetVIUnitPackAt(i, &record); break;
        case kUnitsDiag: rc = pack->GetDiagUnitPackAt(i, &record); break;
        case kUnitsWarn: rc = pack->GetWarnUnitPackAt(i, &record); break;
        default: rc = pack->GetSkinPackAt(i, &record); break;
        }
        if (rc != 0) {
            continue;
        }
        Obd2Core::IUnitBase* source = nullptr;
        if (ctrl->CreateUnitFromPack(&record, &source) != 0 || source == nullptr) {
            continue;
        }
        // source only serves as the model for the listed copy. Both references are released here,
        // listed after its id has been read and used.
        Obd2Core::IUnitBase* listed = nullptr;
        if (ctrl->AddCopyUnit(i, source, &listed) == 0 && listed != nullptr) {
            _taguuid_t id = {};
            if (listed->GetUuid(&id) == 0) {
                for (int v = 0; v < vehicleCount; ++v) {
                    ctrl->AddVehicleUnit(vehicles[v], id, i);
                }
            }
            listed->Release();
        }
        source->Release();
    }
}

// The vehicles are collected once for all three imports. ImportPacks passes over a null control,
// so none is tested here.
void COLMgrCtrl::ImportPackUnits()
{
    if (m_pCoreCtrl == nullptr) {
        return;
    }
    _taguuid_t* vehicles = nullptr;
    int n = CollectVehicles(&vehicles);
    Obd2Core::IVIUnitCtrl* vi = nullptr;
    m_pCoreCtrl->GetVIUnitCtrl(&vi);
    ImportPacks(vi, kUnitsVI, n, vehicles);
    ImportPacks(m_pFactory->GetDiagUnitCtrl(m_pCoreCtrl), kUnitsDiag, n, vehicles);
    ImportPacks(m_pFactory->GetWarnUnitCtrl(m_pCoreCtrl), kUnitsWarn, n, vehicles);
    delete[] vehicles;
}

// Called for each account that is opened, but it adds the packs only while the core control lists
// no skin, so later openings do not add them again.
void COLMgrCtrl::ImportPackSkins()
{
    if (m_pCoreCtrl == nullptr) {
        return;
    }
    Obd2Core::IVISkinCtrl* skins = nullptr;
    if (m_pCoreCtrl->GetVISkinCtrl(&skins) != 0 || skins == nullptr) {
        return;
    }
    int count = 0;
    skins->GetUnitCount(&count);
    if (count != 0) {
        return;
    }
    _taguuid_t* vehicles = nullptr;
    int n = CollectVehicles(&vehicles);
    ImportPacks(skins, kUnitsSkin, n, vehicles);
    delete[] vehicles;
}

// ---------------------------------------------------------------------------
// Getters for the other online objects
// ---------------------------------------------------------------------------

const char16_t* COLMgrCtrl::GetCurAccountName()
{
    // Answers only while the first login is awaited or an account is running. In the starting
    // phase the worker exists but has not run; during shutdown it is about to be deleted. The
    // string comes from the worker, so it must not be used after Teardown.
    int phase = m_nPhase.load();
    if ((phase != OL_PHASE_WAIT_SESSION && phase != OL_PHASE_RUNNING) || m_pUsersMgr == nullptr) {
        return nullptr;
    }
    return m_pUsersMgr->GetCurAccountName();
}

int COLMgrCtrl::GetCurSelVehicle(_taguuid_t* out)
{
    if (m_pVehicleSel == nullptr) {
        return -1;
    }
    return m_pVehicleSel->GetCurSelVehicle(out);
}

// Reads the state of the worker itself, so it can be ahead of DoIsLogined, whose published value
// follows only when the account has been opened.
int COLMgrCtrl::IsOnline()
{
    return m_pUsersMgr != nullptr && m_pUsersMgr->GetState() == OL_SESSION_ONLINE ? 1 : 0;
}

const char* COLMgrCtrl::GetPackConfigFile()
{
    int phase = m_nPhase.load();
    if ((phase != OL_PHASE_WAIT_SESSION && phase != OL_PHASE_RUNNING) || m_pInitPackData == nullptr) {
        return nullptr;
    }
    return m_pInitPackData->GetConfigFile();
}

const char* COLMgrCtrl::GetPackDefUserFile()
{
    int phase = m_nPhase.load();
    if ((phase != OL_PHASE_WAIT_SESSION && phase != OL_PHASE_RUNNING) || m_pInitPackData == nullptr) {
        return nullptr;
    }
    return m_pInitPackData->GetDefUserFile();
}

// ---------------------------------------------------------------------------
// Implementations of the IOLIFCtrl slots
// ---------------------------------------------------------------------------

int COLMgrCtrl::DoInit(const char* workPath, const char* srcPackPath, int language, IOLCBNMgrSink* netSink,
                       IOLCBSMgrSink* storage, IOLIFGobalSink* globalSink)
{
    if (workPath == nullptr || srcPackPath == nullptr || globalSink == nullptr) {
        return -4;
    }
    // Only the idle phase accepts an Init, so a second one before the exit is complete gets -1.
    // The members are first written after the path has passed its checks, so a refused call leaves
    // the controller as it was.
    if (m_nPhase.load() != OL_PHASE_IDLE) {
        return -1;
    }
    char path[512] = {};
    SysStrCpy(path, sizeof(path), workPath);  // a path of 512 bytes or more stays empty
    size_t len = std::strlen(path);
    if (len == 0) {
        return -4;
    }
    // The stored path has to end in a separator: /data/app becomes /data/app/, and one that ends
    // in either slash stays as it is. A path of 511 characters without one fills the buffer, the
    // append leaves its length unchanged, and the answer is -4.
    if (path[len - 1] != '/' && path[len - 1] != '\\') {
        SysStrCat(path, sizeof(path), "/");
        if (std::strlen(path) == len) {
            return -4;  // no room for the separator
        }
    }
    std::memcpy(m_szWorkPath, path, sizeof(m_szWorkPath));
    OLSetWorkPath(m_szWorkPath);
    m_nLanguage = language;
    m_pNetSink = netSink;
    if (m_pNetSink == nullptr) {
        m_pNetSink = m_pFactory->GetDemoNetSink();
    }
    m_pStorage = storage;
    m_bOwnsStorage = 0;
    if (m_pStorage == nullptr) {
        m_pStorage = m_pFactory->CreateStorage();
        // Remembers who made the storage, as Teardown deletes only one that the factory made.
        m_bOwnsStorage = m_pStorage != nullptr ? 1 : 0;
    }
    m_pGlobalSink = globalSink;
    IOLSessionWorker* session = m_pFactory->CreateSessionWorker();
    {
        std::lock_guard<std::mutex> lock(m_sessionLock);
        m_pUsersMgr = session;
    }
    m_pInitPackData = m_pFactory->CreateInitPackData(srcPackPath, language);
    m_nPhase.store(OL_PHASE_STARTING);  // publishes the fields to the thread
    return 0;
}

// Only asks for the exit; the logic thread does the work and OnExited reports the end. The
// exchange lets one of two simultaneous callers succeed. The other finds OL_PHASE_SHUTDOWN and
// gets -1, as does a call made before the first login has settled.
int COLMgrCtrl::DoUninit()
{
    int running = OL_PHASE_RUNNING;
    return m_nPhase.compare_exchange_strong(running, OL_PHASE_SHUTDOWN) ? 0 : -1;
}

int COLMgrCtrl::DoEnterBGRun()
{
    if (m_nPhase.load() != OL_PHASE_RUNNING) {
        return -1;
    }
    // Set even when the save below is skipped, because DoEnterBGPause refuses without it.
    m_bBackground.store(1);
    // The logic thread releases and replaces the core control and the
    // account's storage only behind the gate: holding a place in it keeps
    // them for the length of the save. While the gate is shut an account is
    // being closed, which writes both out, and the next one has just been read.
    COLIFWrapper::COLIFCaller caller;
    if (!caller.MayPass()) {
        return 0;
    }
    if (m_pCoreCtrl != nullptr) {
        m_pCoreCtrl->ForceSaveToFileSys();
    }
    if (m_pStorage != nullptr) {
        m_pStorage->EnterBGRun();
    }
    return 0;
}

// Needs DoEnterBGRun first. Network and managers pause, then the logic thread, and only after its
// answer the core control, the storage and the log, which a turn in progress could still be using.
// Must not be called on the logic thread, which would wait for its own answer.
int COLMgrCtrl::DoEnterBGPause()
{
    if (m_bBackground.load() == 0) {
        return -1;
    }
    if (m_nPauseWords.load() != 0) {
        return 0;  // paused already, or a pause is on its way
    }
    if (m_nPhase.load() != OL_PHASE_RUNNING) {
        return -1;
    }
    if (m_pNetSink != nullptr) {
        m_pNetSink->Pause();
    }
    for (COLMgr* mgr : {m_pMgrUser, m_pMgrVI, m_pMgrDiag, m_pMgrWarn, m_pMgrDR, m_pMgrFuel}) {
        if (mgr != nullptr) {
            mgr->EnterBGPause();
        }
    }
    m_nPauseWords.fetch_or(kRequested);
    if (m_hThread != nullptr) {
        SysWaitEvent(m_hPauseAck, -1);
    } else {
        // Without a thread nobody would set m_hPauseAck, so the paused state is stored here
        // directly.
        m_nPauseWords.store(kPaused);
    }
    if (m_pCoreCtrl != nullptr) {
        m_pCoreCtrl->Pause();
    }
    if (m_pStorage != nullptr) {
        m_pStorage->Pause();
    }
    if (m_pDataChunnelLog != nullptr) {
        m_pDataChunnelLog->Pause();
    }
    return 0;
}

// Wakes the parts while the logic thread still stands: core control, managers and storage have
// resumed before the words go to 0 and the next turn uses them.
int COLMgrCtrl::DoEnterFGRun()
{
    if (m_bBackground.load() == 0) {
        return 0;
    }
    m_bBackground.store(0);
    // In the background but not paused: clearing the mark was all there was to undo.
    if ((m_nPauseWords.load() & kPaused) == 0) {
        return 0;
    }
    if (m_pCoreCtrl != nullptr) {
        m_pCoreCtrl->Resume();
    }
    for (COLMgr* mgr : {m_pMgrUser, m_pMgrVI, m_pMgrDiag, m_pMgrWarn, m_pMgrDR, m_pMgrFuel}) {
        if (mgr != nullptr) {
            mgr->EnterFGRun();
        }
    }
    if (m_pStorage != nullptr) {
        m_pStorage->Resume();
    }
    m_nPauseWords.store(0);  // the thread resumes on its next turn
    if (m_pNetSink != nullptr) {
        m_pNetSink->Resume();
    }
    if (m_pDataChunnelLog != nullptr) {
        m_pDataChunnelLog->Resume();
    }
    return 0;
}

int COLMgrCtrl::DoIsBackground(int* out)
{
    if (out == nullptr) {
        return -4;
    }
    *out = m_bBackground.load();
    return 0;
}

int COLMgrCtrl::DoGetLocalAccountCnt(int* out)
{
    if (out == nullptr) {
        return -4;
    }
    if (m_nPhase.load() != OL_PHASE_RUNNING || m_pStorage == nullptr) {
        return -1;
    }
    // The first record is the default account, which is not listed.
    int count = m_pStorage->GetUserCnt() - 1;
    // With no records the subtraction gives -1, which is raised to 0; with three records the
    // answer is 2. The count goes out through the pointer and as the return value, so a positive
    // answer is not an error.
    if (count < 0) {
        count = 0;
    }
    *out = count;
    return count;
}

int COLMgrCtrl::DoGetLocalAccount(int index, char16_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    if (m_nPhase.load() != OL_PHASE_RUNNING || m_pStorage == nullptr) {
        return -1;
    }
    // Shifts past the default account in record 0. With three records, index 0 reads record 1,
    // index 1 reads record 2, and index 2 becomes record 3 and gets -17.
    int record = index + 1;
    if (record < 0 || record >= m_pStorage->GetUserCnt()) {
        return -17;
    }
    const char16_t* name = m_pStorage->GetUserAccountAt(record);
    if (name == nullptr) {
        return -17;
    }
    SysWcsCpy(out, 64, name);
    return 0;
}

// Hands the request to the session worker. The outcome comes later as a code of its Run in
// RunPhaseRunning, which opens the new account or reports the error.
int COLMgrCtrl::DoRegisterAccount(const char16_t* account, const char16_t* password,
                                  const tagOLUserSecondaryInfo_t* info)
{
    if (account == nullptr || password == nullptr) {
        return -4;
    }
    if (m_nPhase.load() != OL_PHASE_RUNNING || m_pUsersMgr == nullptr) {
        return -1;
    }
    return m_pUsersMgr->RegisterAccount(account, password, info);
}

int COLMgrCtrl::DoLoginAccount(const char16_t* account, const char16_t* password)
{
    if (account == nullptr || password == nullptr) {
        return -4;
    }
    if (m_nPhase.load() != OL_PHASE_RUNNING || m_pUsersMgr == nullptr) {
        return -1;
    }
    return m_pUsersMgr->LoginAccount(account, password);
}

int COLMgrCtrl::DoLogoutAccount()
{
    if (m_nPhase.load() != OL_PHASE_RUNNING || m_pUsersMgr == nullptr) {
        return -1;
    }
    // The 0 marks a logout the user asked for; RunPhaseShutdown passes 1. The worker can hold this
    // one until StepHeldLogoff releases it.
    return m_pUsersMgr->LogoutAccount(0);
}

int COLMgrCtrl::DoIsLogined(int* out)
{
    if (out == nullptr) {
        return -4;
    }
    if (m_nPhase.load() != OL_PHASE_RUNNING || m_pUsersMgr == nullptr) {
        return -1;
    }
    // The published state, not the worker's own, so the answer changes only when the account
    // behind it is open. A local copy counts as logged in here, but not in DoIsOnlineLogined.
    const int state = m_nOpenedSessionState.load();
    *out = state == OL_SESSION_ONLINE || state == OL_SESSION_LOCAL_COPY ? 1 : 0;
    return 0;
}

int COLMgrCtrl::DoIsOnlineLogined(int* out)
{
    if (out == nullptr) {
        return -4;
    }
    int phase = m_nPhase.load();
    if (phase != OL_PHASE_RUNNING && phase != OL_PHASE_SHUTDOWN && phase != OL_PHASE_WAIT_LOGOUT) {
        return -1;
    }
    // Allowed during shutdown, when the logic thread may be deleting the
    // worker: other threads hold it alive. The logic thread itself (the
    // logout request asks from there, maybe under the worker's own mutex)
    // takes no lock, so no lock order arises with the worker's.
    std::unique_lock<std::mutex> lock(m_sessionLock, std::defer_lock);
    if (std::this_thread::get_id() != m_logicThreadId.load()) {
        lock.lock();
    }
    if (m_pUsersMgr == nullptr) {
        return -1;
    }
    *out = m_pUsersMgr->GetState() == OL_SESSION_ONLINE ? 1 : 0;
    return 0;
}

int COLMgrCtrl::DoGetCurAccount(char16_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    if (m_nPhase.load() != OL_PHASE_RUNNING || m_pUsersMgr == nullptr) {
        return -1;
    }
    return m_pUsersMgr->GetCurAccount(out);
}

// The catalogue of the running controller, else null.
#define OL_CATALOGUE_OR_FAIL(out)                                                                 \
    if ((out) == nullptr) {                                                                       \
        return -4;                                                                                \
    }                                                                                             \
    IOLVehicleTypeCatalogue* cat = m_nPhase.load() == OL_PHASE_RUNNING && m_pInitPackData != nullptr \
                                       ? m_pInitPackData->GetVTInfo()                             \
                                       : nullptr;                                                 \
    if (cat == nullptr) {                                                                         \
        return -1;                                                                                \
    }

// The macro returns -4 for a null out and -1 outside the running phase or without a catalogue;
// after it, cat is set and not null. As it declares cat, it can stand only once in a method and
// must come before the first use. The other catalogue methods follow the same pattern.
int COLMgrCtrl::DoGetVehicleTypeBrandCnt(int* out)
{
    OL_CATALOGUE_OR_FAIL(out);
    *out = cat->GetBrandCnt();
    return 0;
}

int COLMgrCtrl::DoGetVehicleTypeBrandAtIdx(int index, tagOLVehicleTypeInfo_t* out)
{
    OL_CATALOGUE_OR_FAIL(out);
    return cat->GetBrandAtIdx(index, out);
}

int COLMgrCtrl::DoGetVehicleTypeBrandById(int brandId, tagOLVehicleTypeInfo_t* out)
{
    OL_CATALOGUE_OR_FAIL(out);
    return cat->GetBrandById(brandId, out);
}

int COLMgrCtrl::DoGetVehicleTypeGroupCntByBrandId(int brandId, int* out)
{
    OL_CATALOGUE_OR_FAIL(out);
    *out = cat->GetGroupCntByBrandId(brandId);
    return 0;
}

int COLMgrCtrl::DoGetVehicleTypeGroupAtIdx(int brandId, int index, tagOLVehicleTypeInfo_t* out)
{
    OL_CATALOGUE_OR_FAIL(out);
    return cat->GetGroupAtIdx(brandId, index, out);
}

int COLMgrCtrl::DoGetVehicleTypeGroupById(int groupId, tagOLVehicleTypeInfo_t* out)
{
    OL_CATALOGUE_OR_FAIL(out);
    return cat->GetGroupById(groupId, out);
}

int COLMgrCtrl::DoGetVehicleTypeCntByGroupId(int groupId, int* out)
{
    OL_CATALOGUE_OR_FAIL(out);
    *out = cat->GetTypeCntByGroupId(groupId);
    return 0;
}

int COLMgrCtrl::DoGetVehicleTypeAtIdx(int groupId, int index, tagOLVehicleTypeInfo_t* out)
{
    OL_CATALOGUE_OR_FAIL(out);
    return cat->GetTypeAtIdx(groupId, index, out);
}

int COLMgrCtrl::DoGetVehicleTypeById(int typeId, tagOLVehicleTypeInfo_t* out)
{
    OL_CATALOGUE_OR_FAIL(out);
    return cat->GetTypeById(typeId, out);
}

#undef OL_CATALOGUE_OR_FAIL

// Needs no phase test: the checker is made in the constructor and Turn steps it in every phase
// unless paused.
int COLMgrCtrl::DoDeviceSelfCheck(const tagOLDeviceBT_t* device)
{
    if (device == nullptr) {
        return -4;
    }
    return m_pSelfChecker != nullptr ? m_pSelfChecker->AddDevice(device) : -1;
}

// Answers null unless the core control lists the vehicle and it is connected. The result is an
// IKestrovane pointer carried as void*, and callers must cast it back to exactly that type, since
// a void pointer keeps no class to convert from.
void* COLMgrCtrl::ConnectedVehicle(const _taguuid_t* id)
{
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    if (m_pCoreCtrl == nullptr || m_pCoreCtrl->GetVehicleCtrl(&vehicles) != 0 || vehicles == nullptr) {
        return nullptr;
    }
    Obd2Core::IKestrovane* vehicle = nullptr;
    if (vehicles->GetByUuid(id, &vehicle) != 0 || vehicle == nullptr || vehicle->GetConnectState() == 0) {
        return nullptr;
    }
    return vehicle;
}

namespace {

// The adapter's 32-character identification into 32 UTF-16 units.
void IdentToWide(const char* ident, char16_t* out)
{
    // One byte more than the 32 copied, so the text ends in a zero even when the identification
    // fills all 32. ident must have 32 readable bytes, as memcpy does not stop at a zero.
    char text[33] = {};
    std::memcpy(text, ident, 32);
    std::memset(out, 0, 32 * sizeof(char16_t));
    SysMbToWc(out, text, 32);
}

} // namespace

// Has two ways to the adapter. If the selected vehicle is connected it is asked itself and device
// is not used; otherwise a channel to device is made for this one question. When the selection
// gives an error, that is returned and no channel is tried. out must hold 32 units and is written
// only on success.
int COLMgrCtrl::DoDeviceGetVersion(const tagOLDeviceBT_t* device, char16_t* out)
{
    if (device == nullptr || out == nullptr) {
        return -4;
    }
    if (m_pVehicleSel == nullptr) {
        return -1;
    }
    _taguuid_t id = {};
    int rc = m_pVehicleSel->GetCurSelVehicle(&id);
    if (rc != 0) {
        return rc;
    }
    char ident[33] = {};
    if (auto* vehicle = static_cast<Obd2Core::IKestrovane*>(ConnectedVehicle(&id))) {
        rc = vehicle->DeviceGetID(ident);
        if (rc == 0) {
            IdentToWide(ident, out);
        }
        return rc;
    }
    if (m_pCoreCtrl == nullptr) {
        return -1;
    }
    const _taguuid_t none = {};
    IOBD2DataChunnel* channel = m_pFactory->CreateBTChannel(device, &none);
    if (channel == nullptr) {
        return -1;
    }
    rc = channel->Open();
    // Close is for a channel that did open, the delete below for both cases. rc carries the
    // failure of the open or else the result of the query.
    if (rc == 0) {
        rc = m_pCoreCtrl->DeviceGetATX03Info(channel, ident);
        if (rc == 0) {
            IdentToWide(ident, out);
        }
        channel->Close();
    }
    delete channel;
    return rc;
}

// Goes the same two ways as DoDeviceGetVersion. The way through the connected vehicle answers 0,
// while the temporary channel passes on the result of the open or of the command.
int COLMgrCtrl::DoDeviceEnableDebug(const tagOLDeviceBT_t* device, int on)
{
    if (device == nullptr) {
        return -4;
    }
    if (m_pVehicleSel == nullptr) {
        return -1;
    }
    _taguuid_t id = {};
    int rc = m_pVehicleSel->GetCurSelVehicle(&id);
    if (rc != 0) {
        return rc;
    }
    if (auto* vehicle = static_cast<Obd2Core::IKestrovane*>(ConnectedVehicle(&id))) {
        vehicle->DeviceSetSwitchX08(on);
        return 0;
    }
    if (m_pCoreCtrl == nullptr) {
        return -1;
    }
    const _taguuid_t none = {};
    IOBD2DataChunnel* channel = m_pFactory->CreateBTChannel(device, &none);
    if (channel == nullptr) {
        return -1;
    }
    rc = channel->Open();
    if (rc == 0) {
        rc = m_pCoreCtrl->DeviceSetATX08(channel, on);
        channel->Close();
    }
    delete channel;
    return rc;
}

// Only arms the worker, whose steps run in RunPhaseRunning on the logic thread. It is null before
// the first login has settled and after Teardown, hence the -1. sink goes on untested, as it does
// in the two Begin slots that take one.
int COLMgrCtrl::DoDeviceSoftwareUpdate(const tagOLDeviceBT_t* device, IOLIFSink* sink)
{
    if (device == nullptr) {
        return -4;
    }
    return m_pSoftwareUpdate != nullptr ? m_pSoftwareUpdate->Arm(device, sink) : -1;
}

int COLMgrCtrl::DoDeviceSearchSoftwareVersionBegin(IOLIFSink* sink)
{
    return m_pVersionSearch != nullptr ? m_pVersionSearch->Begin(sink) : -1;
}

int COLMgrCtrl::DoDeviceSearchSoftwareVersionEnd() { return m_pVersionSearch != nullptr ? m_pVersionSearch->End() : -1; }

int COLMgrCtrl::DoDeviceGetSearchedSoftwareVersion(char16_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    return m_pVersionSearch != nullptr ? m_pVersionSearch->GetSearchedVersion(out) : -1;
}

int COLMgrCtrl::DoDeviceDownloadSoftwareBegin(const char16_t* version, IOLIFSink* sink)
{
    if (version == nullptr) {
        return -4;
    }
    return m_pSoftwareDownload != nullptr ? m_pSoftwareDownload->Begin(version, sink) : -1;
}

int COLMgrCtrl::DoDeviceDownloadSoftwareEnd() { return m_pSoftwareDownload != nullptr ? m_pSoftwareDownload->End() : -1; }

int COLMgrCtrl::DoDeviceFileOptBegin(IOLIFDeviceFileOptListenerSink* listener)
{
    return m_pDeviceFileOpt != nullptr ? m_pDeviceFileOpt->Begin(listener) : -1;
}

int COLMgrCtrl::DoDeviceFileOptRecvStat() { return m_pDeviceFileOpt != nullptr ? m_pDeviceFileOpt->RecvStat() : -1; }

int COLMgrCtrl::DoDeviceFileOptGetNeedSyncFileCount(int* out)
{
    if (out == nullptr) {
        return -4;
    }
    return m_pDeviceFileOpt != nullptr ? m_pDeviceFileOpt->GetNeedSyncFileCount(out) : -1;
}

int COLMgrCtrl::DoDeviceFileOptGetNeedSyncFileAtIdx(int index, tagOLDeviceTourRecordIdx_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    return m_pDeviceFileOpt != nullptr ? m_pDeviceFileOpt->GetNeedSyncFileAtIdx(index, out) : -1;
}

int COLMgrCtrl::DoDeviceFileOptGetNeedSyncFileAtID(int fileId, tagOLDeviceTourRecordIdx_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    return m_pDeviceFileOpt != nullptr ? m_pDeviceFileOpt->GetNeedSyncFileAtID(fileId, out) : -1;
}

int COLMgrCtrl::DoDeviceFileOptGetNeedSyncFileStatus(int fileId, int* status, int* ratio)
{
    if (status == nullptr || ratio == nullptr) {
        return -4;
    }
    return m_pDeviceFileOpt != nullptr ? m_pDeviceFileOpt->GetNeedSyncFileStatus(fileId, status, ratio) : -1;
}

int COLMgrCtrl::DoDeviceFileOptIsAllNeedSyncFileFinished(int* out)
{
    if (out == nullptr) {
        return -4;
    }
    return m_pDeviceFileOpt != nullptr ? m_pDeviceFileOpt->IsAllNeedSyncFileFinished(out) : -1;
}

int COLMgrCtrl::DoDeviceFileOptSyncFiles(int count, const int* fileIds)
{
    // A count of 0 passes even with a null list, since there is nothing to read; a count of 2 with
    // a null list gets -4.
    if (count < 0 || (count > 0 && fileIds == nullptr)) {
        return -4;
    }
    return m_pDeviceFileOpt != nullptr ? m_pDeviceFileOpt->SyncFiles(count, fileIds) : -1;
}

int COLMgrCtrl::DoDeviceFileOptDelFiles(int count, const int* fileIds)
{
    if (count < 0 || (count > 0 && fileIds == nullptr)) {
        return -4;
    }
    return m_pDeviceFileOpt != nullptr ? m_pDeviceFileOpt->DelFiles(count, fileIds) : -1;
}

int COLMgrCtrl::DoDeviceFileOptEnd() { return m_pDeviceFileOpt != nullptr ? m_pDeviceFileOpt->End() : -1; }

// The log is made in the constructor and kept across Init and Uninit, so its slots test no phase.
// Without a log, enabling does nothing, the flag reads 0 and the other slots answer -1.
void COLMgrCtrl::DoDataChunnelLogEnable(int on)
{
    if (m_pDataChunnelLog != nullptr) {
        m_pDataChunnelLog->Enable(on);
    }
}

int COLMgrCtrl::DoDataChunnelLogIsEnabled() { return m_pDataChunnelLog != nullptr ? m_pDataChunnelLog->IsEnabled() : 0; }

int COLMgrCtrl::DoDataChunnelLogBeginIter() { return m_pDataChunnelLog != nullptr ? m_pDataChunnelLog->BeginIter() : -1; }

int COLMgrCtrl::DoDataChunnelLogEndIter() { return m_pDataChunnelLog != nullptr ? m_pDataChunnelLog->EndIter() : -1; }

int COLMgrCtrl::DoDataChunnelLogGetRecordCount()
{
    // The -1 for an absent log shares the return value with the count, so callers must test the
    // sign before using it as a loop bound.
    return m_pDataChunnelLog != nullptr ? m_pDataChunnelLog->GetRecordCount() : -1;
}

int COLMgrCtrl::DoDataChunnelLogGetRecordByIdx(int index, tagOLDataChunnelLogRecord_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    return m_pDataChunnelLog != nullptr ? m_pDataChunnelLog->GetRecordByIdx(index, out) : -1;
}

// path comes without a length, so the caller has to know how much room the log needs for a file
// path.
int COLMgrCtrl::DoDataChunnelLogGetRecordFilePathByIdx(int index, char* path)
{
    if (path == nullptr) {
        return -4;
    }
    return m_pDataChunnelLog != nullptr ? m_pDataChunnelLog->GetRecordFilePathByIdx(index, path) : -1;
}

int COLMgrCtrl::DoDataChunnelLogGetRecordFilePathByRecord(const tagOLDataChunnelLogRecord_t* record, char* path)
{
    if (record == nullptr || path == nullptr) {
        return -4;
    }
    return m_pDataChunnelLog != nullptr ? m_pDataChunnelLog->GetRecordFilePathByRecord(record, path) : -1;
}

int COLMgrCtrl::DoDataChunnelLogDelRecord(const tagOLDataChunnelLogRecord_t* record)
{
    if (record == nullptr) {
        return -4;
    }
    return m_pDataChunnelLog != nullptr ? m_pDataChunnelLog->DelRecord(record) : -1;
}

int COLMgrCtrl::DoDataChunnelLogDelRecordByIdx(int index)
{
    return m_pDataChunnelLog != nullptr ? m_pDataChunnelLog->DelRecordByIdx(index) : -1;
}

int COLMgrCtrl::DoDataChunnelLogDelAllRecord()
{
    return m_pDataChunnelLog != nullptr ? m_pDataChunnelLog->DelAllRecord() : -1;
}
