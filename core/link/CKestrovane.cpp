/*
 * Runs the link to one vehicle's OBD adapter on a worker thread and shares it among six
 * sub-managers. On a connected turn the worker pumps the CVDAMgr, merges what the sub-managers
 * want into an instant, a fast and a slow queue, and executes at most one queued request, after
 * which they are told of the new content. Other threads start, stop and pause the worker, change
 * settings or post a device-file operation for it to carry out. Separate mutexes guard the manager
 * and setting, the connect listener, and the device-file exchange. The CVDAMgr exists only between
 * Start and Stop.
 */
#include "core/link/CKestrovane.h"

#include <cstring>

#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CGlobalSetting.h"
#include "core/foundation/CToolBox.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAMgr.h"
#include "core/link/CVehicleSetting.h"
#include "core/link/CVehicleSubMgrSeam.h"
#include "core/link/driver/Obd2Lib.h"

namespace Obd2Core {

namespace {

// Holds a mutex for the length of a scope, so the many early returns below release it too. Copying
// is deleted because a copy would unlock the same mutex a second time.
class CMutexLock {
public:
    explicit CMutexLock(sysHandle h) : m_h(h) { SysLockMutex(m_h); }
    ~CMutexLock() { SysUnlockMutex(m_h); }
    CMutexLock(const CMutexLock&) = delete;
    CMutexLock& operator=(const CMutexLock&) = delete;

private:
    sysHandle m_h;
};

// The orders in which the six sub-managers are called.
const int kMergeOrder[VEHICLE_SUBMGR_COUNT] = {VEHICLE_SUBMGR_WARNING, VEHICLE_SUBMGR_VI,
                                               VEHICLE_SUBMGR_SAMPLE,  VEHICLE_SUBMGR_DIAGNOSE,
                                               VEHICLE_SUBMGR_FUEL,    VEHICLE_SUBMGR_DRIVE_RECORD};
// Used for Process and also for OnContentUpdated and IsNeedUpdate. It differs from the merge
// order, where position matters in another way: new requests are appended and taken from the
// front, so an earlier sub-manager's new request is read first.
const int kProcessOrder[VEHICLE_SUBMGR_COUNT] = {VEHICLE_SUBMGR_SAMPLE,  VEHICLE_SUBMGR_VI,
                                                 VEHICLE_SUBMGR_DIAGNOSE, VEHICLE_SUBMGR_WARNING,
                                                 VEHICLE_SUBMGR_FUEL,    VEHICLE_SUBMGR_DRIVE_RECORD};
// Resume and the forced save in SaveAll follow this order as well.
const int kPauseOrder[VEHICLE_SUBMGR_COUNT] = {VEHICLE_SUBMGR_SAMPLE,  VEHICLE_SUBMGR_VI,
                                               VEHICLE_SUBMGR_DIAGNOSE, VEHICLE_SUBMGR_WARNING,
                                               VEHICLE_SUBMGR_DRIVE_RECORD, VEHICLE_SUBMGR_FUEL};

// Sizes the code buffers and also the wanted tables in MergePoll, which are indexed by the code
// itself. It must stay above the largest code RequestToCodes can give.
constexpr int kCodeSlots = 300;
// The limit itself still counts as small: a file of 1023 bytes is deleted while listing, one of
// 1024 is kept.
constexpr uint32_t kSmallTourFileBytes = 1023;

// Shared by all CKestrovane objects, and atomic so that it can be replaced while another thread is
// in Start.
std::atomic<CKestrovane::PFNCreateThread> g_threadCreator{&SysCreateThread};

// PID 1 is the top bit of byte 0. PID 0x0D, for example, is 13: (13 - 1) / 8 gives byte 1 and 0x80
// >> 4 gives mask 0x08. The PID must be at least 1, since 0 would lead to a negative shift.
bool BitOf(const uint8_t* bitmap, int pid) { return (bitmap[(pid - 1) / 8] & (0x80 >> ((pid - 1) % 8))) != 0; }
void SetBit(uint8_t* bitmap, int pid) { bitmap[(pid - 1) / 8] |= static_cast<uint8_t>(0x80 >> ((pid - 1) % 8)); }
void ClearBit(uint8_t* bitmap, int pid) { bitmap[(pid - 1) / 8] &= static_cast<uint8_t>(~(0x80 >> ((pid - 1) % 8))); }

// The PIDs a mode-01 read can ask for: 0x01-0x4E without the support PIDs
// 0x20 and 0x40, which answer the support bitmaps and are never requested.
bool IsRequestablePid(int pid) { return pid >= 1 && pid <= 0x4E && pid != 0x20 && pid != 0x40; }

} // namespace

// Compares the raw bytes, so unused fields and padding count as well. Two equal requests match
// only if both were zeroed before being filled, which is why the callers memset a request before
// handing it to a sub-manager.
bool CKestrovane::CInstantCmdCompare::IsMatch(const _tagVSDAContentRequest_t& item,
                                              const _tagVSDAContentRequest_t& key)
{
    return std::memcmp(&item, &key, sizeof(item)) == 0;
}

// Null brings back the system's own thread function. A worker that is already running is not
// affected, because the value is read only in Start.
void CKestrovane::SetThreadCreator(PFNCreateThread creator)
{
    g_threadCreator.store(creator != nullptr ? creator : &SysCreateThread);
}

// Flattens a request into queue codes: a PID set gives one code per set bit in ascending order, so
// bits 0x0C and 0x0D give 12 and 13, while another valid kind gives a single code. Returns the
// number written, at most max, and 0 for null pointers or a kind outside these.
int CKestrovane::RequestToCodes(const _tagVSDAContentRequest_t* request, int32_t* codes, int max)
{
    if (request == nullptr || codes == nullptr) {
        return 0;
    }
    int n = 0;
    if (request->nKind == VSDA_REQ_PIDS) {
        // Bits above PID 0x4E cannot be read and would collide with the
        // codes of the other kinds: they give no code.
        for (int pid = 1; pid <= kMaxPidCode && n < max; ++pid) {
            if (BitOf(request->ucPids, pid)) {
                codes[n++] = pid;
            }
        }
    } else if (request->nKind >= VSDA_REQ_FREEZE_FRAME && request->nKind <= VSDA_REQ_VEHICLE_INFO && max > 0) {
        // CodeToRequest subtracts the same 77, so the two must change together.
        codes[n++] = 77 + request->nKind;
    }
    return n;
}

// Turns one code back into a request that can be executed. A PID set that was split by
// RequestToCodes therefore comes back as one request per PID, not as the original set.
void CKestrovane::CodeToRequest(int32_t code, _tagVSDAContentRequest_t* out)
{
    if (out == nullptr) {
        return;
    }
    std::memset(out, 0, sizeof(*out));
    if (code >= kFirstKindCode && code <= kLastKindCode) {
        out->nKind = code - 77;
        return;
    }
    out->nKind = VSDA_REQ_PIDS;
    // Kind codes were handled above, so the remaining numbers are taken as PIDs. A code outside
    // this range leaves a PID request with an empty bitmap.
    if (code >= 1 && code <= 254) {
        SetBit(out->ucPids, code);
    }
}

// Builds the sub-managers and the setting but no connection; until Start succeeds the object
// counts as stopped, with m_nPaused at 1. A null uuid leaves m_uuid zeroed.
CKestrovane::CKestrovane(const _taguuid_t* uuid, CToolBox* coreTools)
    : m_uuid{}, m_pVDAMgr(nullptr), m_pSubMgrs{}, m_pFactory(nullptr), m_hThread(nullptr), m_hStopEvent(nullptr),
      m_hExitEvent(nullptr), m_hPausedEvent(nullptr), m_nPaused(1), m_pConnectListen(nullptr), m_hMgrMutex(nullptr),
      m_hListenMutex(nullptr), m_pSetting(nullptr), m_nLastState(0), m_hFileMutex(nullptr), m_nFileOpen(0),
      m_nFilePending(0), m_fileRecord{}, m_pFileListener(nullptr), m_nPrevState(0), m_nFirstFill(0), m_nFastInRow(0),
      m_nPauseHeld(0)
{
    if (uuid != nullptr) {
        std::memcpy(&m_uuid, uuid, sizeof(m_uuid));
    }
    m_toolBox.SetCoreTools(coreTools);
    m_toolBox.SetUuid(&m_uuid);
    m_hMgrMutex = SysCreateMutex();
    m_hListenMutex = SysCreateMutex();

    // Construction order: warning, dashboard, sample, diagnosis, fuel, drive record.
    m_pFactory = CVehicleSubMgrSeam::GetFactory();
    if (m_pFactory != nullptr) {
        for (int kind : kMergeOrder) {
            m_pSubMgrs[kind] = m_pFactory->CreateSubMgr(kind);
        }
    }
    m_toolBox.m_pSampleMgr = m_pSubMgrs[VEHICLE_SUBMGR_SAMPLE];
    m_toolBox.m_pVIMgr = m_pSubMgrs[VEHICLE_SUBMGR_VI];

    char path[SYS_MAX_PATH] = {0};
    if (m_toolBox.GetVehicleDir()[0] != 0) {
        SysStrCpy(path, SYS_MAX_PATH, m_toolBox.GetVehicleDir());
        // The file name is appended without a separator, so the vehicle directory has to end with
        // one.
        SysStrCat(path, SYS_MAX_PATH, "setting.db");
    }
    m_pSetting = new CVehicleSetting(path);
    // The toolbox gets its copy of the setting before the Init loop, so a sub-manager can already
    // read it there.
    m_pSetting->Get(&m_toolBox.m_setting);
    CGlobalSetting* global = coreTools != nullptr ? coreTools->GetGlobalSetting() : nullptr;
    m_toolBox.m_nKeepDays = global != nullptr ? global->GetKeepDays() : CGlobalSetting::kDefaultKeepDays;

    // Runs only after all creations, when the sample and VI pointers are in the toolbox, so Init
    // can reach those two whatever its place in the order.
    for (int kind : kMergeOrder) {
        if (Sub(kind) != nullptr) {
            Sub(kind)->Init(&m_toolBox);
        }
    }
    m_hFileMutex = SysCreateMutex();
}

// The worker must be gone first, because it uses the setting, the sub-managers and the mutexes
// released below.
CKestrovane::~CKestrovane()
{
    Stop();
    delete m_pSetting;
    m_pSetting = nullptr;
    // Kept apart from the deleting loop, so that no sub-manager is deleted while another still has
    // its Uninit ahead.
    for (int kind : kMergeOrder) {
        if (Sub(kind) != nullptr) {
            Sub(kind)->Uninit();
        }
    }
    for (int kind : kMergeOrder) {
        if (Sub(kind) != nullptr && m_pFactory != nullptr) {
            m_pFactory->DeleteSubMgr(kind, Sub(kind));
        }
        m_pSubMgrs[kind] = nullptr;
    }
    m_toolBox.m_pSampleMgr = nullptr;
    m_toolBox.m_pVIMgr = nullptr;
    SysCloseMutex(m_hFileMutex);
    SysCloseMutex(m_hListenMutex);
    SysCloseMutex(m_hMgrMutex);
}

int CKestrovane::GetUuid(_taguuid_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    std::memcpy(out, &m_uuid, sizeof(m_uuid));
    return 0;
}

// Report calls the listener under this same mutex. Once this returns, the previous listener gets
// no further call.
int CKestrovane::SetConnectListen(IVehicleConnectListen* listener)
{
    CMutexLock lock(m_hListenMutex);
    m_pConnectListen = listener;
    return 0;
}

// Waits for a callback in progress to finish, so the caller may destroy its listener after this
// returns.
int CKestrovane::ClearConnectListen()
{
    CMutexLock lock(m_hListenMutex);
    m_pConnectListen = nullptr;
    return 0;
}

// Creates the CVDAMgr and the events, then the worker. Returns -4 for a null argument and -1 when
// a worker already runs or could not be created; in the second case the object is as stopped as
// before.
int CKestrovane::Start(IPSChunnel* ps, IOSChunnel* os, IOBD2DataChunnel* chunnel)
{
    if (ps == nullptr || os == nullptr || chunnel == nullptr) {
        return -4;
    }
    {
        CMutexLock lock(m_hMgrMutex);
        // Early check, to avoid opening a second transport when a worker is already running.
        if (m_hThread != nullptr) {
            return -1;
        }
    }
    CToolBox* core = m_toolBox.GetCoreTools();
    // Opening the transport can take long: done before the manager lock.
    CVDAMgr* vda = new CVDAMgr(core != nullptr ? core->GetConfigCtrl() : nullptr, chunnel, this);
    CMutexLock lock(m_hMgrMutex);
    // The lock was free while the transport was opened, so another Start may have won. The loser
    // deletes only its own CVDAMgr and leaves the running one alone.
    if (m_hThread != nullptr) {
        delete vda;
        return -1;
    }
    m_hStopEvent = SysCreateEvent();
    m_hExitEvent = SysCreateEvent();
    m_hPausedEvent = SysCreateEvent();
    // From here to the thread creation everything the worker reads is put in place. WorkerRun uses
    // m_pVDAMgr in its first statement and reads the counters and queues without a lock, so none
    // of this may move below the creation.
    m_nPaused.store(0);
    m_nPauseHeld = 0;
    m_pVDAMgr = vda;
    m_toolBox.m_pVDAMgr = vda;
    m_toolBox.m_pPSChunnel = ps;
    m_toolBox.m_pOSChunnel = os;
    m_nLastState = 0;
    m_nPrevState = 0;
    m_nFirstFill = 0;
    m_nFastInRow = 0;
    m_instant.Clear();
    m_fast.Clear();
    m_slow.Clear();
    if (m_hStopEvent != nullptr && m_hExitEvent != nullptr && m_hPausedEvent != nullptr) {
        m_hThread = g_threadCreator.load()(&CKestrovane::WorkerProc, this, 2, "Obd2CoreThread");
    }
    if (m_hThread == nullptr) {
        // No worker: undo everything, so that Stop has nothing to wait for
        // and a later Start can try again.
        m_toolBox.m_pVDAMgr = nullptr;
        m_toolBox.m_pPSChunnel = nullptr;
        m_toolBox.m_pOSChunnel = nullptr;
        m_pVDAMgr = nullptr;
        delete vda;
        // Some of the three may be missing if creating an event was what failed.
        for (sysHandle* ev : {&m_hStopEvent, &m_hExitEvent, &m_hPausedEvent}) {
            if (*ev != nullptr) {
                SysCloseEvent(*ev);
                *ev = nullptr;
            }
        }
        m_nPaused.store(1);
        return -1;
    }
    return 0;
}

// Ends the worker, lets the sub-managers process the stopped state once, then frees the
// connection. Returns 0 at once if no worker runs.
int CKestrovane::Stop()
{
    CVDAMgr* vda = nullptr;
    {
        CMutexLock lock(m_hMgrMutex);
        if (m_hThread == nullptr) {
            return 0;
        }
        vda = m_pVDAMgr;
    }
    // The flag comes before the event: it makes a turn in progress leave at its next stop check,
    // while the event ends the loop between turns.
    vda->SetStopFlag(1);
    SysSetEvent(m_hStopEvent);
    // Must wait without the manager mutex. Turn takes that mutex to copy the setting, so holding
    // it here would leave the two threads waiting for each other.
    SysWaitEvent(m_hExitEvent, -1);

    CMutexLock lock(m_hMgrMutex);
    // The last ProcessAll runs on the caller's thread while the toolbox still points to the
    // CVDAMgr, so the sub-managers can see the stopped state. The connect listener is not called
    // for it.
    vda->SetState(VEHICLE_STATE_STOPPED);
    ProcessAll();
    m_toolBox.m_pVDAMgr = nullptr;
    m_toolBox.m_pPSChunnel = nullptr;
    m_toolBox.m_pOSChunnel = nullptr;
    m_pVDAMgr = nullptr;
    delete vda;
    SysCloseEvent(m_hStopEvent);
    SysCloseEvent(m_hExitEvent);
    SysCloseEvent(m_hPausedEvent);
    m_hStopEvent = m_hExitEvent = m_hPausedEvent = nullptr;
    SysCloseThread(m_hThread);
    m_hThread = nullptr;
    m_nPaused.store(1);
    m_nPauseHeld = 0;
    return 0;
}

// This and the next three calls hold the manager mutex throughout, so that Stop cannot delete the
// CVDAMgr under them. They return -1 when nothing is started.
int CKestrovane::DeviceSetX28()
{
    CMutexLock lock(m_hMgrMutex);
    return m_pVDAMgr != nullptr ? m_pVDAMgr->DeviceSetX28() : -1;
}

int CKestrovane::DeviceGetID(char out[32])
{
    CMutexLock lock(m_hMgrMutex);
    return m_pVDAMgr != nullptr ? m_pVDAMgr->DeviceGetID(out) : -1;
}

// For as long as this call runs, the settings calls, GetConnectState and the worker's next turn
// wait for the mutex.
int CKestrovane::DeviceUpdateSoftware(IObd2DevicesoftWareUpdateListener* listener, const char* path)
{
    CMutexLock lock(m_hMgrMutex);
    return m_pVDAMgr != nullptr ? m_pVDAMgr->DeviceUpdateSoftware(listener, path) : -1;
}

int CKestrovane::DeviceSetSwitchX08(int32_t flag)
{
    CMutexLock lock(m_hMgrMutex);
    return m_pVDAMgr != nullptr ? m_pVDAMgr->DeviceSetSwitchX08(flag) : -1;
}

// Opens the exchange that List, Download and Delete need. If one is already open, the call returns
// 0 and the first listener stays in place.
int CKestrovane::DeviceFileOptBegin(IVehicleDeviceFileOptListener* listener)
{
    if (listener == nullptr) {
        return -4;
    }
    CMutexLock lock(m_hFileMutex);
    if (m_nFileOpen == 0) {
        m_nFileOpen = 1;
        m_nFilePending = 0;
        std::memset(&m_fileRecord, 0, sizeof(m_fileRecord));
        m_pFileListener = listener;
    }
    return 0;
}

// Only posts the operation and returns; the worker carries it out in DeviceFileStep and answers
// through the listener. One operation can pend at a time, so -1 means that no exchange is open or
// the previous operation is unfinished. In m_nFilePending, 1 is list, 2 download and 3 delete.
int CKestrovane::DeviceFileOptList()
{
    CMutexLock lock(m_hFileMutex);
    if (m_nFileOpen == 0 || m_nFilePending != 0) {
        return -1;
    }
    m_nFilePending = 1;
    std::memset(&m_fileRecord, 0, sizeof(m_fileRecord));
    return 0;
}

int CKestrovane::DeviceFileOptDownload(const tagOBD2DeviceTourRecordIdx_t* record)
{
    if (record == nullptr) {
        return -4;
    }
    CMutexLock lock(m_hFileMutex);
    if (m_nFileOpen == 0 || m_nFilePending != 0) {
        return -1;
    }
    m_nFilePending = 2;
    // The record is copied, so the caller need not keep it alive. The copy also serves to
    // recognise this operation when progress and results arrive.
    std::memcpy(&m_fileRecord, record, sizeof(m_fileRecord));
    return 0;
}

int CKestrovane::DeviceFileOptDelete(const tagOBD2DeviceTourRecordIdx_t* record)
{
    if (record == nullptr) {
        return -4;
    }
    CMutexLock lock(m_hFileMutex);
    if (m_nFileOpen == 0 || m_nFilePending != 0) {
        return -1;
    }
    m_nFilePending = 3;
    std::memcpy(&m_fileRecord, record, sizeof(m_fileRecord));
    return 0;
}

// The caller must hold m_hFileMutex.
void CKestrovane::CloseExchangeLocked()
{
    m_nFileOpen = 0;
    m_nFilePending = 0;
    std::memset(&m_fileRecord, 0, sizeof(m_fileRecord));
    m_pFileListener = nullptr;
}

// Does not abort an operation already running on the adapter. Its later callbacks are dropped,
// because DeviceFileStep finds the exchange closed, and since callbacks run under this mutex none
// is in progress when this returns.
int CKestrovane::DeviceFileOptEnd()
{
    CMutexLock lock(m_hFileMutex);
    if (m_nFileOpen != 0) {
        CloseExchangeLocked();
    }
    return 0;
}

int CKestrovane::GetConnectState()
{
    CMutexLock lock(m_hMgrMutex);
    return m_pVDAMgr != nullptr ? m_pVDAMgr->GetState() : VEHICLE_STATE_STOPPED;
}

// Clears and fills all 128 units, so the buffer must be that large. Without a config the text
// stays empty.
void CKestrovane::GetStateText(int state, char16_t* out128)
{
    std::memset(out128, 0, 128 * sizeof(char16_t));
    CToolBox* core = m_toolBox.GetCoreTools();
    CConfigCtrl* config = core != nullptr ? core->GetConfigCtrl() : nullptr;
    if (config != nullptr) {
        config->GetVehicleStatusText(state, out128);
        out128[127] = 0;
    }
}

// The caller's buffer holds 32 units, fewer than the internal text: a text of 40 units is cut to
// its first 31 plus the terminating zero. A null buffer is allowed and gives just the state.
int CKestrovane::GetConnectStateText(char16_t* out)
{
    CMutexLock lock(m_hMgrMutex);
    const int state = m_pVDAMgr != nullptr ? m_pVDAMgr->GetState() : VEHICLE_STATE_STOPPED;
    if (out != nullptr) {
        char16_t text[128];
        GetStateText(state, text);
        std::memset(out, 0, 32 * sizeof(char16_t));
        for (int i = 0; i < 31 && text[i] != 0; ++i) {
            out[i] = text[i];
        }
    }
    return state;
}

// Returns 0 even when the sub-manager does not exist and then stores null, so callers have to
// check the pointer. It stays owned by this object and ends with it.
int CKestrovane::GetSub(int kind, IKestrovanePrototal** out)
{
    if (out == nullptr) {
        return -4;
    }
    *out = Sub(kind);
    return 0;
}

int CKestrovane::GetSampleMgr(IKestrovanePrototal** out) { return GetSub(VEHICLE_SUBMGR_SAMPLE, out); }
int CKestrovane::GetVIMgr(IKestrovanePrototal** out) { return GetSub(VEHICLE_SUBMGR_VI, out); }
int CKestrovane::GetWarningMgr(IKestrovanePrototal** out) { return GetSub(VEHICLE_SUBMGR_WARNING, out); }
int CKestrovane::GetDiagnoseMgr(IKestrovanePrototal** out) { return GetSub(VEHICLE_SUBMGR_DIAGNOSE, out); }
int CKestrovane::GetFuelMgr(IKestrovanePrototal** out) { return GetSub(VEHICLE_SUBMGR_FUEL, out); }
int CKestrovane::GetDriveRecordMgr(IKestrovanePrototal** out) { return GetSub(VEHICLE_SUBMGR_DRIVE_RECORD, out); }

// The sub-managers' copy in the toolbox follows at the start of the worker's next unpaused turn,
// not here.
int CKestrovane::SetSetting(const tagVehicleSetting_t* setting)
{
    if (setting == nullptr) {
        return -4;
    }
    CMutexLock lock(m_hMgrMutex);
    m_pSetting->Set(setting);
    return 0;
}

int CKestrovane::GetSetting(tagVehicleSetting_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    CMutexLock lock(m_hMgrMutex);
    m_pSetting->Get(out);
    return 0;
}

int CKestrovane::ResetSetting(tagVehicleSetting_t* out)
{
    CMutexLock lock(m_hMgrMutex);
    // Reset fills a local, so that the caller may pass null when the defaults themselves are of no
    // interest.
    tagVehicleSetting_t defaults;
    m_pSetting->Reset(&defaults);
    if (out != nullptr) {
        std::memcpy(out, &defaults, sizeof(defaults));
    }
    return 0;
}

int CKestrovane::SaveSetting()
{
    CMutexLock lock(m_hMgrMutex);
    m_pSetting->Save(1);
    return 0;
}

// Brings the worker to rest first, then pauses the sub-managers and saves the setting. The worker
// thread stays alive and keeps turning, but does nothing until Resume.
int CKestrovane::Pause()
{
    // Pause and resume come in pairs: a second Pause returns at once.
    if (m_nPauseHeld != 0) {
        return 0;
    }
    m_nPauseHeld = 1;
    if (m_hThread != nullptr && m_pVDAMgr != nullptr) {
        m_pVDAMgr->SetStopFlag(1);
        // Turn sets this event when it first sees the stop flag. Waiting for it ensures that the
        // worker is not inside a sub-manager when their Pause runs below.
        SysWaitEvent(m_hPausedEvent, -1);
    }
    for (int kind : kPauseOrder) {
        if (Sub(kind) != nullptr) {
            Sub(kind)->Pause();
        }
    }
    SaveSetting();
    return 0;
}

// Works in the reverse sense of Pause: the sub-managers resume while the worker is still idle, so
// it does not call Process on one that is paused.
int CKestrovane::Resume()
{
    for (int kind : kPauseOrder) {
        if (Sub(kind) != nullptr) {
            Sub(kind)->Resume();
        }
    }
    if (m_hThread != nullptr && m_pVDAMgr != nullptr) {
        // The stop flag first: the worker must not see the flag still set
        // with the paused flag clear, or it would signal a pause nobody asked for.
        m_pVDAMgr->SetStopFlag(0);
        m_nPaused.store(0);
    }
    m_nPauseHeld = 0;
    return 0;
}

int CKestrovane::SaveAll()
{
    for (int kind : kPauseOrder) {
        if (Sub(kind) != nullptr) {
            Sub(kind)->ForceSaveToFileSys();
        }
    }
    SaveSetting();
    return 0;
}

// DeviceFileStep hands this object to the library's download call, which reports the transfer
// here.
void CKestrovane::OnProgress(int32_t percent, const tagOBD2DeviceTourRecordIdx_t* record)
{
    OnDeviceTourFileProgress(percent, record);
}

// Scales the transfer to the first 90 percent, rounded down: 50 becomes 45 and 55 becomes 49. The
// remaining steps, 95 and 100, are reported by DeviceFileStep after the tour is stored. Progress
// for a record other than the one being downloaded is ignored.
void CKestrovane::OnDeviceTourFileProgress(int32_t percent, const tagOBD2DeviceTourRecordIdx_t* record)
{
    if (record == nullptr) {
        return;
    }
    CMutexLock lock(m_hFileMutex);
    if (m_nFileOpen != 0 && m_nFilePending == 2 && m_pFileListener != nullptr &&
        std::memcmp(record, &m_fileRecord, sizeof(m_fileRecord)) == 0) {
        m_pFileListener->OnDownloadProgress(percent * 9 / 10, record);
    }
}

// Gives the adapter the vehicle's ID and a list of PIDs with a value for each. Set A joins the
// first requests of the sample, fuel and drive-record managers, set B their second requests; A
// gets the value 1, B larger values. The return value is that of the library call for the list.
int CKestrovane::OnDeviceReady()
{
    char id[9] = {0};
    Obd2UuidToBase62(&m_uuid, id);
    Obd2LibDeviceSetVehicleID(id);

    _tagVSDAContentRequest_t first[3];
    _tagVSDAContentRequest_t second[3];
    const int owners[3] = {VEHICLE_SUBMGR_SAMPLE, VEHICLE_SUBMGR_FUEL, VEHICLE_SUBMGR_DRIVE_RECORD};
    for (int i = 0; i < 3; ++i) {
        std::memset(&first[i], 0, sizeof(first[i]));
        std::memset(&second[i], 0, sizeof(second[i]));
        if (Sub(owners[i]) != nullptr && Sub(owners[i])->GetPollRequest(&first[i], &second[i]) != 0) {
            // A failed call may have filled part of the requests, so both are cleared and count as
            // empty.
            std::memset(&first[i], 0, sizeof(first[i]));
            std::memset(&second[i], 0, sizeof(second[i]));
        }
    }
    uint8_t setA[kVSDAPidBitmapSize];
    uint8_t setB[kVSDAPidBitmapSize];
    std::memcpy(setA, first[0].ucPids, sizeof(setA));
    for (int b = 0; b < 32; ++b) {
        setA[b] |= first[1].ucPids[b] | first[2].ucPids[b];
    }
    // Vehicle speed goes into set A even if no sub-manager asks for it. It has to be set before B
    // is built, so that the masking below keeps it out of B.
    SetBit(setA, 0x0D);
    for (int b = 0; b < kVSDAPidBitmapSize; ++b) {
        // Masking with set A keeps a PID wanted by both from being listed twice.
        setB[b] = static_cast<uint8_t>((second[0].ucPids[b] | second[1].ucPids[b] | second[2].ucPids[b]) & ~setA[b]);
    }
    // Engine speed is taken out after the merge, so it is left out of the list even when a
    // sub-manager requested it.
    ClearBit(setA, 0x0C);
    ClearBit(setB, 0x0C);

    tagObd2DevicePidList_t list;
    std::memset(&list, 0, sizeof(list));
    const int maxItems = static_cast<int>(sizeof(list.items) / sizeof(list.items[0]));
    int sizeA = 0;
    const int maxPid = kVSDAPidBitmapSize * 8;
    // Both sets share the list's capacity. Set A is written first, so when space runs out it is
    // set B that loses its highest PIDs.
    for (int pid = 1; pid <= maxPid && list.nCount < maxItems; ++pid) {
        if (BitOf(setA, pid)) {
            list.items[list.nCount].nService = 1;
            list.items[list.nCount].nPid = pid;
            list.items[list.nCount].nValue = 1;
            ++list.nCount;
            ++sizeA;
        }
    }
    CToolBox* core = m_toolBox.GetCoreTools();
    CConfigCtrl* config = core != nullptr ? core->GetConfigCtrl() : nullptr;
    int n = 0;
    for (int pid = 1; pid <= maxPid && list.nCount < maxItems; ++pid) {
        if (BitOf(setB, pid)) {
            // The value is the position in the list plus span / 300. With five PIDs in set A, the
            // first of set B with a span of 3000 gets 5 + 0 + 1 + 10 = 16, and the next with no
            // span gets 5 + 1 + 1 = 7, so the values need not rise along the list.
            const int span = config != nullptr ? config->GetSampleTCSpan(pid) : 0;
            list.items[list.nCount].nService = 1;
            list.items[list.nCount].nPid = pid;
            // The adapter takes four decimal digits.
            const int value = sizeA + n + 1 + (span > 0 ? span / 300 : 0);
            list.items[list.nCount].nValue = value < 9999 ? value : 9999;
            ++list.nCount;
            ++n;
        }
    }
    return Obd2LibDeviceSetPidList(&list);
}

// ----------------------------------------------------------------- worker

void CKestrovane::WorkerProc(void* arg) { static_cast<CKestrovane*>(arg)->WorkerRun(); }

// Reports the initial state before the loop, so Turn reports only changes after it. If the link is
// already connected here, m_nPrevState says so and Turn merges straight away instead of calling
// FirstFill.
void CKestrovane::WorkerRun()
{
    const int state = m_pVDAMgr->GetState();
    Report(state);
    m_nPrevState = state;
    for (;;) {
        // Serves both as the pause between turns and as the check for Stop.
        if (SysWaitEvent(m_hStopEvent, 50) == 0) {
            // Last touch of this object: Stop goes on once the event is set.
            SysSetEvent(m_hExitEvent);
            return;
        }
        Turn();
    }
}

// The text is built before the listener mutex is taken, and the callback runs with it held. The
// state is remembered even without a listener, so one set later hears of the next change, not of
// the current state.
void CKestrovane::Report(int state)
{
    char16_t text[128];
    GetStateText(state, text);
    m_nLastState = state;
    CMutexLock lock(m_hListenMutex);
    if (m_pConnectListen != nullptr) {
        m_pConnectListen->OnConnectState(state, text);
    }
}

// Runs on the worker, or in Stop once the worker has ended, so two passes never overlap.
void CKestrovane::ProcessAll()
{
    for (int kind : kProcessOrder) {
        if (Sub(kind) != nullptr) {
            Sub(kind)->Process();
        }
    }
}

// One pass of the worker. The stop flag is tested again after each step that talks to the adapter
// through the CVDAMgr, so a turn ends early when Stop or Pause asks for it. A device-file list or
// download comes first, then an instant request, and only if neither took the turn a periodic
// read.
void CKestrovane::Turn()
{
    CVDAMgr* vda = m_pVDAMgr;
    if (vda->IsStopSet() != 0) {
        int32_t expected = 0;
        // The exchange succeeds only on the first turn after the flag was set, so a pause is
        // signalled once; later turns find 1 and just return. Start and Resume put it back to 0.
        if (m_nPaused.compare_exchange_strong(expected, 1)) {
            SysSetEvent(m_hPausedEvent);
        }
        return;
    }
    {
        CMutexLock lock(m_hMgrMutex);
        // Refreshed once per turn, so a SetSetting in the middle of a turn takes effect with the
        // next.
        m_pSetting->Get(&m_toolBox.m_setting);
    }
    CToolBox* core = m_toolBox.GetCoreTools();
    CGlobalSetting* global = core != nullptr ? core->GetGlobalSetting() : nullptr;
    if (global != nullptr) {
        m_toolBox.m_nKeepDays = global->GetKeepDays();
    }

    int connected = 0;
    vda->Pump(&connected);
    if (vda->IsStopSet() != 0) {
        return;
    }
    const int state = vda->GetState();
    if (state != m_nLastState) {
        Report(state);
    }
    if (state != VEHICLE_STATE_CONNECTED) {
        // A pending device-file operation cannot run now: end it with OnLost.
        DeviceFileStep(state);
        ProcessAll();
        // Remembering a state other than connected makes the next connected turn start again with
        // FirstFill.
        m_nPrevState = state;
        m_nFirstFill = 0;
        return;
    }
    // On the first connected turn the queues are filled from the sample manager alone. MergePoll
    // is then held back until the fast queue has been read empty, so other sub-managers' poll
    // requests do not delay that first round.
    if (m_nPrevState != VEHICLE_STATE_CONNECTED) {
        FirstFill();
        m_nFirstFill = 1;
    } else {
        MergeInstant();
        if (m_nFirstFill != 0) {
            if (m_fast.GetCount() == 0) {
                m_nFirstFill = 0;
            }
        } else {
            MergePoll();
        }
    }
    m_nPrevState = VEHICLE_STATE_CONNECTED;

    // List and download return 1 and take up the whole turn. A delete returns 0, so a read can
    // still follow it.
    if (DeviceFileStep(state) != 0) {
        return;
    }
    if (m_instant.GetCount() > 0) {
        _tagVSDAContentRequest_t request;
        std::memset(&request, 0, sizeof(request));
        m_instant.GetItemByIdx(0, request);
        // Taken off before it is executed. If a sub-manager still wants it, even after a stop, the
        // next MergeInstant queues it again at the end.
        m_instant.RemoveItemByIdx(0);
        vda->Execute(request.nKind, request.ucPids);
        if (vda->IsStopSet() != 0) {
            return;
        }
        // All sub-managers are told, not just the one that asked, because equal requests share one
        // queue entry. The return below means that periodic reads wait as long as instant requests
        // remain.
        for (int kind : kProcessOrder) {
            if (Sub(kind) != nullptr) {
                Sub(kind)->OnContentUpdated(&request);
            }
        }
        return;
    }
    PeriodicStep();
}

void CKestrovane::FirstFill()
{
    m_fast.Clear();
    m_slow.Clear();
    // Requests queued during an earlier connection are not carried over:
    // the next merge brings back what is still wanted.
    m_instant.Clear();
    IKestrovanePrototal* sample = Sub(VEHICLE_SUBMGR_SAMPLE);
    if (sample == nullptr) {
        return;
    }
    _tagVSDAContentRequest_t first;
    _tagVSDAContentRequest_t second;
    std::memset(&first, 0, sizeof(first));
    std::memset(&second, 0, sizeof(second));
    // On failure the queues stay empty; the next turn then finds the fast queue empty and ends the
    // first-fill phase.
    if (sample->GetPollRequest(&first, &second) != 0) {
        return;
    }
    int32_t codes[kCodeSlots];
    int n = RequestToCodes(&first, codes, kCodeSlots);
    for (int i = 0; i < n; ++i) {
        if (m_fast.FindIdxByKey(codes[i]) < 0) {
            m_fast.InsertItem(m_fast.GetCount(), codes[i]);
        }
    }
    n = RequestToCodes(&second, codes, kCodeSlots);
    for (int i = 0; i < n; ++i) {
        // Checks only the slow queue, so a code may be in both for now; MergePoll later removes it
        // from this one.
        if (m_slow.FindIdxByKey(codes[i]) < 0) {
            m_slow.InsertItem(m_slow.GetCount(), codes[i]);
        }
    }
}

// Brings the instant queue in line with what the sub-managers want now: missing requests are
// appended, then those that nobody wants any more are dropped. A request already queued keeps its
// place.
void CKestrovane::MergeInstant()
{
    _tagVSDAContentRequest_t wanted[VEHICLE_SUBMGR_COUNT];
    int wantedCount = 0;
    for (int kind : kMergeOrder) {
        IKestrovanePrototal* sub = Sub(kind);
        if (sub == nullptr) {
            continue;
        }
        _tagVSDAContentRequest_t request;
        std::memset(&request, 0, sizeof(request));
        if (sub->GetInstantRequest(&request) != 0 || request.nKind == VSDA_REQ_NONE) {
            continue;
        }
        if (m_instant.FindIdxByKey(request) < 0) {
            m_instant.InsertItem(m_instant.GetCount(), request);
        }
        std::memcpy(&wanted[wantedCount++], &request, sizeof(request));
    }
    // Goes backwards, because a removal shifts only the entries after it and those have already
    // been checked.
    for (int i = m_instant.GetCount() - 1; i >= 0; --i) {
        const _tagVSDAContentRequest_t* queued = m_instant.GetItemPtrByIdx(i);
        bool keep = false;
        for (int w = 0; w < wantedCount && !keep; ++w) {
            keep = CInstantCmdCompare::IsMatch(*queued, wanted[w]);
        }
        if (!keep) {
            m_instant.RemoveItemByIdx(i);
        }
    }
}

// Does for the poll queues what MergeInstant does for requests, code by code. A code that was read
// has left its queue and is appended again here, which makes the reads rotate: from 12, 13, 17 the
// 12 is read, and the next merge gives 13, 17, 12.
void CKestrovane::MergePoll()
{
    bool wantedFast[kCodeSlots] = {};
    bool wantedSlow[kCodeSlots] = {};
    int32_t codes[kCodeSlots];
    for (int kind : kMergeOrder) {
        IKestrovanePrototal* sub = Sub(kind);
        if (sub == nullptr) {
            continue;
        }
        _tagVSDAContentRequest_t first;
        _tagVSDAContentRequest_t second;
        std::memset(&first, 0, sizeof(first));
        std::memset(&second, 0, sizeof(second));
        if (sub->GetPollRequest(&first, &second) != 0) {
            continue;
        }
        int n = RequestToCodes(&first, codes, kCodeSlots);
        for (int i = 0; i < n; ++i) {
            if (m_fast.FindIdxByKey(codes[i]) < 0) {
                m_fast.InsertItem(m_fast.GetCount(), codes[i]);
            }
            wantedFast[codes[i]] = true;
        }
        n = RequestToCodes(&second, codes, kCodeSlots);
        for (int i = 0; i < n; ++i) {
            if (m_slow.FindIdxByKey(codes[i]) < 0) {
                m_slow.InsertItem(m_slow.GetCount(), codes[i]);
            }
            wantedSlow[codes[i]] = true;
        }
    }
    for (int i = m_fast.GetCount() - 1; i >= 0; --i) {
        const int32_t code = *m_fast.GetItemPtrByIdx(i);
        if (code < 0 || code >= kCodeSlots || !wantedFast[code]) {
            m_fast.RemoveItemByIdx(i);
        }
    }
    for (int i = m_slow.GetCount() - 1; i >= 0; --i) {
        const int32_t code = *m_slow.GetItemPtrByIdx(i);
        // A code in both queues stays only in the fast one. This loop must follow the one above,
        // so that a code no longer wanted as fast is already gone there and keeps its place here.
        if (code < 0 || code >= kCodeSlots || !wantedSlow[code] || m_fast.FindIdxByKey(code) >= 0) {
            m_slow.RemoveItemByIdx(i);
        }
    }
}

// Executes one code from the fast or the slow queue, then lets the sub-managers process the
// result.
void CKestrovane::PeriodicStep()
{
    CVDAMgr* vda = m_pVDAMgr;
    _tagVSDAContentRequest_t zero;
    std::memset(&zero, 0, sizeof(zero));
    for (int kind : kProcessOrder) {
        if (Sub(kind) != nullptr && Sub(kind)->IsNeedUpdate() != 0) {
            // No read was done for this call, so the request handed over is empty.
            Sub(kind)->OnContentUpdated(&zero);
        }
    }
    uint8_t requested[kVSDAPidBitmapSize] = {0};
    uint8_t supported[kVSDAPidBitmapSize] = {0};
    vda->GetSensor()->GetRequestedPids(requested);
    vda->GetSensor()->GetSupportedPids(supported);
    if (vda->IsStopSet() != 0) {
        return;
    }
    // Only PIDs that a read can ask for count: the support PIDs 0x20 and 0x40
    // are never requested, so with them the two would never be equal.
    for (int pid = 1; pid <= kVSDAPidBitmapSize * 8; ++pid) {
        if (!IsRequestablePid(pid)) {
            ClearBit(supported, pid);
            ClearBit(requested, pid);
        }
    }
    // True once the requested PIDs match exactly those the vehicle supports, after the masking
    // above.
    const bool allAsked = std::memcmp(requested, supported, sizeof(supported)) == 0;
    _tagVSDAContentRequest_t request;
    // Decides how many fast reads go before a slow one. With allAsked true the counter may run
    // from 0 to 7, giving eight fast reads and then one slow; until then it is two fast and one
    // slow, so slow PIDs get their first read sooner. An empty fast queue also leads to the slow
    // branch.
    if (m_nFastInRow <= 7 && m_fast.GetCount() > 0 && (allAsked || m_nFastInRow < 2)) {
        const int32_t code = *m_fast.GetItemPtrByIdx(0);
        CodeToRequest(code, &request);
        vda->Execute(request.nKind, request.ucPids);
        if (vda->IsStopSet() != 0) {
            return;
        }
        // Removed only after a read that was not stopped, so an interrupted code stays at the
        // front and is tried again.
        m_fast.RemoveItemByIdx(0);
        ++m_nFastInRow;
    } else {
        if (m_slow.GetCount() == 0) {
            // With nothing slow to read, the counter starts anew and the turn ends without a read,
            // so fast reads can go on in the next turn.
            m_nFastInRow = 0;
            return;
        }
        const int32_t code = *m_slow.GetItemPtrByIdx(0);
        CodeToRequest(code, &request);
        vda->Execute(request.nKind, request.ucPids);
        if (vda->IsStopSet() != 0) {
            return;
        }
        m_slow.RemoveItemByIdx(0);
        m_nFastInRow = 0;
    }
    ProcessAll();
}

// Carries out the posted device-file operation. The adapter calls run without m_hFileMutex, so
// DeviceFileOptEnd need not wait for a transfer; the mutex is taken only to copy the request and
// to make callbacks. Returns 1 when the operation used up the turn.
int CKestrovane::DeviceFileStep(int state)
{
    int open = 0;
    int pending = 0;
    tagOBD2DeviceTourRecordIdx_t record;
    {
        CMutexLock lock(m_hFileMutex);
        open = m_nFileOpen;
        pending = m_nFilePending;
        std::memcpy(&record, &m_fileRecord, sizeof(record));
    }
    if (open == 0 || pending == 0) {
        return 0;
    }
    if (state != VEHICLE_STATE_CONNECTED) {
        CMutexLock lock(m_hFileMutex);
        // Saved first, because closing clears the pointer. The whole exchange ends here, so the
        // caller must call DeviceFileOptBegin again after OnLost. An open exchange with nothing
        // pending was passed over above and stays open.
        IVehicleDeviceFileOptListener* listener = m_pFileListener;
        CloseExchangeLocked();
        if (listener != nullptr) {
            listener->OnLost();
        }
        return 0;
    }
    // A record from a caller is not trusted to hold a terminated name.
    record.szName[sizeof(record.szName) - 1] = 0;
    char id[9] = {0};
    Obd2UuidToBase62(&m_uuid, id);

    // Callbacks only while the same operation on the same record still pends.
    auto stillPending = [&]() {
        // Must run under m_hFileMutex. A list has no record of its own, so the record is compared
        // only for download and delete.
        return m_nFileOpen != 0 && m_nFilePending == pending && m_pFileListener != nullptr &&
               (pending == 1 || std::memcmp(&m_fileRecord, &record, sizeof(record)) == 0);
    };
    // Frees the slot for the next operation but leaves the exchange open with its listener.
    auto finish = [&]() {
        m_nFilePending = 0;
        std::memset(&m_fileRecord, 0, sizeof(m_fileRecord));
    };

    if (pending == 1) {
        int32_t count = 0;
        tagOBD2DeviceTourRecordIdx_t* records = nullptr;
        const int result = Obd2LibDeviceGetFileStatByVehicleID(id, &count, &records);
        // A missing array or a negative count is treated as no files, so the loop below does not
        // touch it.
        if (records == nullptr || count < 0) {
            count = 0;
        }
        if (result == 0) {
            // Files too short to hold a tour are removed on the adapter.
            int kept = 0;
            for (int i = 0; i < count; ++i) {
                records[i].szName[sizeof(records[i].szName) - 1] = 0;
                if (records[i].uiSize <= kSmallTourFileBytes) {
                    Obd2LibDeviceDelFileByVehicleID(id, records[i].szName);
                } else {
                    // Closes the gaps in place and keeps the order: with sizes 5000, 800 and 2000,
                    // the third record moves to index 1 and the count becomes 2.
                    if (kept != i) {
                        records[kept] = records[i];
                    }
                    ++kept;
                }
            }
            count = kept;
        }
        {
            CMutexLock lock(m_hFileMutex);
            if (stillPending()) {
                // The records are deleted right after this, so a listener must copy what it wants
                // to keep. An empty list is passed as null.
                m_pFileListener->OnList(result, count, count > 0 ? records : nullptr);
                finish();
            }
        }
        delete[] records;
        return 1;
    }
    if (pending == 2) {
        int32_t count = 0;
        tagObd2DeviceValue_t* values = nullptr;
        const int download = Obd2LibDeviceGetFileByVehicleIDAndFileIdx(id, &record, this, &count, &values);
        // Kept apart from the download code, because a failure to store the tour turns a good
        // download into -1. Other download errors reach the listener unchanged.
        int result = download;
        auto progress = [&](int percent) {
            CMutexLock lock(m_hFileMutex);
            if (stillPending()) {
                m_pFileListener->OnDownloadProgress(percent, &record);
            }
        };
        if (download == 0 && m_pVDAMgr->IsStopSet() == 0) {
            progress(90);
            int32_t distance = 0;
            int32_t timeSum = 0;
            IKestrovanePrototal* sample = Sub(VEHICLE_SUBMGR_SAMPLE);
            // The tests come before AddDeviceTour, so it is called only with a sample manager and
            // at least one value. An exchange ended meanwhile does not prevent storing; only its
            // callbacks are dropped.
            const bool built = m_pFactory != nullptr && sample != nullptr && values != nullptr && count > 0 &&
                               m_pFactory->AddDeviceTour(sample, count, values, &distance, &timeSum) == 0;
            if (built) {
                // Distance and time are added only once the tour is stored, so a failed tour does
                // not count towards the totals.
                if (Sub(VEHICLE_SUBMGR_VI) != nullptr) {
                    m_pFactory->AddMileageAndTime(Sub(VEHICLE_SUBMGR_VI), distance, timeSum);
                }
                progress(95);
                // The adapter's copy goes only once the tour is stored here.
                Obd2LibDeviceDelFileByVehicleID(id, record.szName);
                progress(100);
            } else {
                result = -1;
            }
        } else if (download == 0 || download == 10) {
            // Aborted: nothing was taken over, so the file stays.
            result = -1;
        }
        // Also reached after a failed or stopped download, so values received in part are released
        // too.
        Obd2LibFreeValues(count > 0 ? count : 0, values);
        {
            CMutexLock lock(m_hFileMutex);
            if (stillPending()) {
                m_pFileListener->OnDownload(result, &record);
                finish();
            }
        }
        return 1;
    }
    if (pending == 3) {
        // The outcome goes to the listener as it is, failure included, and the operation is
        // finished either way.
        const int result = Obd2LibDeviceDelFileByVehicleID(id, record.szName);
        CMutexLock lock(m_hFileMutex);
        if (stillPending()) {
            m_pFileListener->OnDelete(result, &record);
            finish();
        }
        return 0;
    }
    return 0;
}

} // namespace Obd2Core
