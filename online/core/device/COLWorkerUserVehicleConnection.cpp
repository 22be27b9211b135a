/*
 * Keeps one user vehicle connected: it builds the Bluetooth, phone sensor and position channels,
 * starts the vehicle on them and passes its events to the host's sink. Open prepares everything,
 * the first successful Run starts the link, later Runs announce position changes, and Close takes
 * it all down. Four mutexes split the work: the life mutex serialises Open and Close, the worker's
 * mutex guards state and channels, the relay mutex guards the event target, and the abort mutex
 * lets a scan be stopped while Run holds the worker's mutex.
 */
#include "online/core/device/COLWorkerUserVehicleConnection.h"

#include <cstring>

#include "core/dashboard/IVehicleVIMgr.h"
#include "core/diagnosis/IVehicleWarningMgr.h"
#include "core/link/IVehicleCtrl.h"
#include "online/core/device/COLChunnelES.h"
#include "online/core/device/COLChunnelPS.h"
#include "online/core/device/COLChunnelVSBT40.h"
#include "online/core/device/OLVehicleTotalsListenSeam.h"

using namespace Obd2Core;

namespace {

// Bound adapter kinds of the stored vehicle record.
constexpr int32_t kDeviceKindNone = 0;
constexpr int32_t kDeviceKindBT = 1;

// The vehicle hands out its managers as the general IKestrovanePrototal; the dynamic_cast gives
// null when the object is not a warning manager, and callers then skip the listener.
IVehicleWarningMgr* WarningMgrOf(IKestrovane* vehicle)
{
    IKestrovanePrototal* p = nullptr;
    vehicle->GetWarningMgr(&p);
    return p != nullptr ? dynamic_cast<IVehicleWarningMgr*>(p) : nullptr;
}

IVehicleVIMgr* VIMgrOf(IKestrovane* vehicle)
{
    IKestrovanePrototal* p = nullptr;
    vehicle->GetVIMgr(&p);
    return p != nullptr ? dynamic_cast<IVehicleVIMgr*>(p) : nullptr;
}

// Returned without a cast, unlike the two above, because the totals binder takes the general
// interface.
IKestrovanePrototal* DriveRecordMgrOf(IKestrovane* vehicle)
{
    IKestrovanePrototal* p = nullptr;
    vehicle->GetDriveRecordMgr(&p);
    return p;
}

IKestrovanePrototal* FuelMgrOf(IKestrovane* vehicle)
{
    IKestrovanePrototal* p = nullptr;
    vehicle->GetFuelMgr(&p);
    return p;
}

} // namespace

// ------------------------------------------------------------ listeners

void COLWorkerUserVehicleConnection::CCoreConnectListen::OnConnectState(int32_t state, const char16_t* text)
{
    m_pOwner->RelayStatus(state, text);
}

// The drive-record and fuel callbacks share one method name, so two listener classes are needed to
// tell which total changed.
void COLWorkerUserVehicleConnection::CCoreDriveRecordListen::OnAddTourInfoChanged() { m_pOwner->RelayDriveRecord(); }

void COLWorkerUserVehicleConnection::CCoreFuelListen::OnAddTourInfoChanged() { m_pOwner->RelayFuel(); }

void COLWorkerUserVehicleConnection::CCoreWarnListen::OnWarning(const _taguuid_t* unit, int32_t remindKind,
                                                                const char16_t* text)
{
    m_pOwner->RelayWarning(unit, remindKind, text);
}

void COLWorkerUserVehicleConnection::CCoreVIListen::OnVehicleMileageUpdate() { m_pOwner->RelayMileage(); }

void COLWorkerUserVehicleConnection::CCoreVIListen::OnVehicleDriveInfoUpdate() { m_pOwner->RelayDriveInfo(); }

// ------------------------------------------------------------ worker

COLWorkerUserVehicleConnection::COLWorkerUserVehicleConnection(IOLVehicleConnectionHost* host)
    : m_pHost(host), m_pStore(host != nullptr ? host->GetUserVehicleStore() : nullptr),
      m_hLifeMutex(SysCreateMutex()), m_hMutex(SysCreateMutex()), m_nState(kStateClosed), m_nSession(0),
      m_pVehicle(nullptr), m_pBT(nullptr), m_pES(nullptr), m_pPS(nullptr), m_latestPos{}, m_nHasLatestPos(0),
      m_announcedPos{}, m_nAnnounced(0), m_nAnnounceTick(0), m_nRelayOpen(0), m_relayVehicle{},
      m_pRelaySink(nullptr), m_pAbortBT(nullptr), m_nPaused(0), m_connectListen(this), m_driveRecordListen(this),
      m_fuelListen(this), m_warnListen(this), m_viListen(this)
{
}

// Closes with forget 0, so the store keeps the selected vehicle. The mutexes go last because Close
// uses them.
COLWorkerUserVehicleConnection::~COLWorkerUserVehicleConnection()
{
    Close(0);
    SysCloseMutex(m_hMutex);
    SysCloseMutex(m_hLifeMutex);
}

// The binder and both managers are optional: a missing one only means its events are not relayed.
// Each listener set here needs its counterpart in ClearListeners, since the listeners are members
// of this worker.
void COLWorkerUserVehicleConnection::RegisterListeners(IKestrovane* vehicle)
{
    vehicle->SetConnectListen(&m_connectListen);
    IOLVehicleTotalsMgrBinder* binder = OLGetVehicleTotalsMgrBinder();
    if (binder != nullptr) {
        binder->SetDriveRecordListener(DriveRecordMgrOf(vehicle), &m_driveRecordListen);
        binder->SetFuelListener(FuelMgrOf(vehicle), &m_fuelListen);
    }
    if (IVehicleWarningMgr* warn = WarningMgrOf(vehicle)) {
        warn->SetListener(&m_warnListen);
    }
    if (IVehicleVIMgr* vi = VIMgrOf(vehicle)) {
        vi->SetListener(&m_viListen);
    }
}

void COLWorkerUserVehicleConnection::ClearListeners(IKestrovane* vehicle)
{
    vehicle->ClearConnectListen();
    IOLVehicleTotalsMgrBinder* binder = OLGetVehicleTotalsMgrBinder();
    if (binder != nullptr) {
        binder->ClearDriveRecordListener(DriveRecordMgrOf(vehicle));
        binder->ClearFuelListener(FuelMgrOf(vehicle));
    }
    if (IVehicleWarningMgr* warn = WarningMgrOf(vehicle)) {
        warn->ClearListener();
    }
    if (IVehicleVIMgr* vi = VIMgrOf(vehicle)) {
        vi->ClearListener();
    }
}

// Everything that can fail is looked up before the channels are allocated, so the error returns
// have nothing to undo. The state cannot leave closed between the first check and the last block,
// because only Open and Close make that change and both hold the life mutex.
int COLWorkerUserVehicleConnection::Open(const _taguuid_t* vehicle)
{
    if (vehicle == nullptr) {
        return -4;
    }
    // Open and Close are serialised by the life mutex; the worker's mutex is
    // taken only around the state Run and the inputs share. The listeners are
    // registered without it: a relay takes the vehicle's listener locks first,
    // and a screen listener may call back into the worker from there.
    CSysAutoLock life(m_hLifeMutex);
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != kStateClosed) {
            return -1;
        }
    }
    ICtrl* core = m_pHost != nullptr ? m_pHost->GetCoreCtrl() : nullptr;
    IVehicleCtrl* vehicles = nullptr;
    if (core == nullptr || core->GetVehicleCtrl(&vehicles) != 0 || vehicles == nullptr) {
        return -1;
    }
    IKestrovane* kest = nullptr;
    if (vehicles->GetByUuid(vehicle, &kest) != 0 || kest == nullptr) {
        return -1;
    }
    // A vehicle the account does not hold has no adapter record to go by.
    const tagOLCBNVehicleDeviceInfo_t* device =
        m_pStore != nullptr ? m_pStore->GetVehicleDeviceInfoById(vehicle) : nullptr;
    if (device == nullptr || (device->kind != kDeviceKindNone && device->kind != kDeviceKindBT)) {
        return -1;
    }
    // Stays all zero for a vehicle without a bound adapter; the Bluetooth channel is created all
    // the same.
    tagOLDeviceBT_t wanted;
    std::memset(&wanted, 0, sizeof(wanted));
    if (device->kind == kDeviceKindBT) {
        std::memcpy(&wanted, &device->payload.bt, sizeof(wanted));
    }
    COLChunnelVSBT40* bt = new COLChunnelVSBT40(&wanted, vehicle);
    COLChunnelES* es = new COLChunnelES();
    COLChunnelPS* ps = new COLChunnelPS();
    {
        // The relay is opened before the listeners are registered, otherwise an event that arrives
        // during registration would be dropped by RelayTarget.
        std::lock_guard<std::mutex> relay(m_relayMutex);
        m_nRelayOpen = 1;
        m_relayVehicle = *vehicle;
        m_pRelaySink = m_pHost->GetVehicleEventSink();
    }
    RegisterListeners(kest);
    m_pStore->SetSelectedVehicle(vehicle);
    CSysAutoLock lock(m_hMutex);
    m_pBT = bt;
    m_pES = es;
    m_pPS = ps;
    {
        std::lock_guard<std::mutex> abort(m_abortMutex);
        // A Pause that came before this Open is remembered in m_nPaused and applied here, so the
        // new channel starts aborted until Resume.
        m_pAbortBT = m_pBT;
        m_pBT->SetAbort(m_nPaused);
    }
    m_pVehicle = kest;
    // Gives each opening its own number, by which Run notices that the connection it announced for
    // has been replaced.
    ++m_nSession;
    std::memset(m_latestPos, 0, sizeof(m_latestPos));
    std::memset(m_announcedPos, 0, sizeof(m_announcedPos));
    m_nHasLatestPos = 0;
    m_nAnnounced = 0;
    m_nAnnounceTick = 0;
    m_nState = kStateOpened;
    return 0;
}

// A nonzero forget also clears the store's selected vehicle. Closing a closed worker answers 0 and
// then leaves the selection alone, whatever forget says.
int COLWorkerUserVehicleConnection::Close(int forget)
{
    CSysAutoLock life(m_hLifeMutex);
    {
        // A start in progress may be scanning under the worker's mutex: end
        // the scan first.
        std::lock_guard<std::mutex> abort(m_abortMutex);
        if (m_pAbortBT != nullptr) {
            m_pAbortBT->SetAbort(1);
        }
    }
    IKestrovane* vehicle = nullptr;
    COLChunnelVSBT40* bt = nullptr;
    COLChunnelES* es = nullptr;
    COLChunnelPS* ps = nullptr;
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState == kStateClosed) {
            return 0;
        }
        m_nState = kStateClosed;
        {
            // From here RelayTarget answers false, so events that still arrive while the listeners
            // are being cleared go nowhere.
            std::lock_guard<std::mutex> relay(m_relayMutex);
            m_nRelayOpen = 0;
            m_pRelaySink = nullptr;
        }
        {
            std::lock_guard<std::mutex> abort(m_abortMutex);
            m_pAbortBT = nullptr;
        }
        // The pointers move to locals and the members become null under the mutex, so inputs that
        // arrive during the teardown no longer reach the channels.
        vehicle = m_pVehicle;
        bt = m_pBT;
        es = m_pES;
        ps = m_pPS;
        m_pVehicle = nullptr;
        m_pBT = nullptr;
        m_pES = nullptr;
        m_pPS = nullptr;
        std::memset(m_latestPos, 0, sizeof(m_latestPos));
        std::memset(m_announcedPos, 0, sizeof(m_announcedPos));
        m_nHasLatestPos = 0;
        m_nAnnounced = 0;
    }
    // Without the worker's mutex: a relay in flight on "Obd2CoreThread" holds
    // the vehicle's listener locks, and Stop waits for that thread.
    ClearListeners(vehicle);
    vehicle->Stop();
    if (forget != 0 && m_pStore != nullptr) {
        _taguuid_t none;
        std::memset(&none, 0, sizeof(none));
        m_pStore->SetSelectedVehicle(&none);
    }
    // Deleted only after Stop, because the vehicle was started on these three channels.
    delete bt;
    delete es;
    delete ps;
    return 0;
}

int COLWorkerUserVehicleConnection::IsOpen()
{
    CSysAutoLock lock(m_hMutex);
    return m_nState != kStateClosed ? 1 : 0;
}

int COLWorkerUserVehicleConnection::Run()
{
    uint32_t session = 0;
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState == kStateClosed) {
            return 10;
        }
        if (m_nState == kStateOpened) {
            // A failed start leaves the state at opened, so the next Run tries again. The worker's
            // mutex is held throughout, which is why Pause and Close reach the channel through the
            // abort mutex.
            if (m_pVehicle->Start(m_pPS, m_pES, m_pBT) == 0) {
                m_nState = kStateStarted;
            }
            return 0;
        }
        if (m_nHasLatestPos == 0) {
            return 0;
        }
        const uint32_t now = SysGetTickCount();
        // The unsigned difference survives the tick counter's wrap: announced at 4294967290 and
        // now 5 gives 11, not a huge value.
        const bool due = m_nAnnounced == 0 || static_cast<int32_t>(now - m_nAnnounceTick) > kPosNotifySpanMs;
        // The first position is announced at once; later ones need both the elapsed span and
        // changed coordinates. An unchanged position does not restart the span, so after a long
        // stop the first movement is announced on the next Run.
        if (!due || (m_nAnnounced != 0 && std::memcmp(m_latestPos, m_announcedPos, sizeof(m_latestPos)) == 0)) {
            return 0;
        }
        session = m_nSession;
    }
    // Called with no mutex held, so the sink may call back into the worker.
    NotifyPosUpdate();
    CSysAutoLock lock(m_hMutex);
    // The connection may have been closed and reopened during the call: if session 3 was announced
    // and 4 is open now, the new session's cleared record must stay untouched.
    if (m_nState != kStateClosed && m_nSession == session) {
        std::memcpy(m_announcedPos, m_latestPos, sizeof(m_announcedPos));
        m_nAnnounced = 1;
        m_nAnnounceTick = SysGetTickCount();
    }
    return 0;
}

// Avoids the worker's mutex, which Run may hold for the length of a scan; waiting for it would
// defeat the abort. The flag is kept even with no channel open, for the next Open to apply.
int COLWorkerUserVehicleConnection::Pause()
{
    std::lock_guard<std::mutex> abort(m_abortMutex);
    m_nPaused = 1;
    if (m_pAbortBT != nullptr) {
        m_pAbortBT->SetAbort(1);
    }
    return 0;
}

// Only lifts the abort; a start that was cut short is tried again by the next Run, since the state
// is still opened.
int COLWorkerUserVehicleConnection::Resume()
{
    std::lock_guard<std::mutex> abort(m_abortMutex);
    m_nPaused = 0;
    if (m_pAbortBT != nullptr) {
        m_pAbortBT->SetAbort(0);
    }
    return 0;
}

int COLWorkerUserVehicleConnection::SetPosCapability(int kind)
{
    CSysAutoLock lock(m_hMutex);
    if (m_pPS != nullptr) {
        m_pPS->SetCapability(kind);
    }
    return 0;
}

// Answers 0 on a closed worker too and then leaves out unwritten, so the caller should preset it.
int COLWorkerUserVehicleConnection::GetPosCapability(int* out)
{
    CSysAutoLock lock(m_hMutex);
    if (m_pPS != nullptr) {
        m_pPS->GetCapability(out);
    }
    return 0;
}

// A position that arrives while closed is dropped with answer 0. Otherwise the whole record goes
// to the position channel and its coordinates are kept for Run; only the latest set is held, so
// several calls between two Runs lead to at most one announcement.
int COLWorkerUserVehicleConnection::SetPos(const uint8_t* record)
{
    if (record == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    if (m_nState == kStateClosed) {
        return 0;
    }
    m_pPS->SetPos(record);
    // The record must reach at least sizeof(m_latestPos) bytes beyond kOLPosRecordCoordOffset; no
    // length is passed to check it.
    std::memcpy(m_latestPos, record + kOLPosRecordCoordOffset, sizeof(m_latestPos));
    m_nHasLatestPos = 1;
    return 0;
}

// A null record or a closed worker is ignored with answer 0, so the caller cannot tell from the
// result whether the data was taken.
int COLWorkerUserVehicleConnection::SetPhoneData(const uint8_t* record)
{
    CSysAutoLock lock(m_hMutex);
    if (m_pES != nullptr && record != nullptr) {
        m_pES->SetPhoneData(record);
    }
    return 0;
}

int COLWorkerUserVehicleConnection::SetPhoneDataEx(const uint8_t* record)
{
    CSysAutoLock lock(m_hMutex);
    if (m_pES != nullptr && record != nullptr) {
        m_pES->SetPhoneDataEx(record);
    }
    return 0;
}

// Answers -1 when closed, which keeps "no connection" apart from a channel that is not open. A
// null out only asks whether the worker is open.
int COLWorkerUserVehicleConnection::IsBTOpen(int* out)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState == kStateClosed) {
        return -1;
    }
    if (out != nullptr) {
        *out = m_pBT->IsBTOpen();
    }
    return 0;
}

// Carries only the vehicle's id; the coordinates are not part of the event.
void COLWorkerUserVehicleConnection::NotifyPosUpdate()
{
    _taguuid_t vehicle;
    IOLVehicleEventSink* sink = nullptr;
    if (RelayTarget(&vehicle, &sink)) {
        sink->OnVehiclePosUpdate(&vehicle);
    }
}

// ------------------------------------------------------------ relays

bool COLWorkerUserVehicleConnection::RelayTarget(_taguuid_t* vehicle, IOLVehicleEventSink** sink)
{
    // Copies the target out under the mutex and releases it before the caller uses the sink, so a
    // sink that closes the worker does not meet this lock held by its own thread.
    std::lock_guard<std::mutex> relay(m_relayMutex);
    if (m_nRelayOpen == 0 || m_pRelaySink == nullptr) {
        return false;
    }
    *vehicle = m_relayVehicle;
    *sink = m_pRelaySink;
    return true;
}

// Like the relays below, it avoids the worker's mutex: the event comes in under the vehicle's
// listener locks, and Run may hold that mutex while it starts the vehicle.
void COLWorkerUserVehicleConnection::RelayStatus(int32_t state, const char16_t* text)
{
    _taguuid_t vehicle;
    IOLVehicleEventSink* sink = nullptr;
    if (RelayTarget(&vehicle, &sink)) {
        sink->OnVehicleStatusUpdated(&vehicle, state, text);
    }
}

// Adds the open vehicle's id to the event, as the core's callback names only the warning unit.
void COLWorkerUserVehicleConnection::RelayWarning(const _taguuid_t* unit, int32_t kind, const char16_t* text)
{
    _taguuid_t vehicle;
    IOLVehicleEventSink* sink = nullptr;
    if (RelayTarget(&vehicle, &sink)) {
        sink->OnVehicleWarnUnitHappened(&vehicle, unit, kind, text);
    }
}

void COLWorkerUserVehicleConnection::RelayFuel()
{
    _taguuid_t vehicle;
    IOLVehicleEventSink* sink = nullptr;
    if (RelayTarget(&vehicle, &sink)) {
        sink->OnVehicleFuelUpdate(&vehicle);
    }
}

void COLWorkerUserVehicleConnection::RelayDriveRecord()
{
    _taguuid_t vehicle;
    IOLVehicleEventSink* sink = nullptr;
    if (RelayTarget(&vehicle, &sink)) {
        sink->OnVehicleDRUpdate(&vehicle);
    }
}

void COLWorkerUserVehicleConnection::RelayMileage()
{
    _taguuid_t vehicle;
    IOLVehicleEventSink* sink = nullptr;
    if (RelayTarget(&vehicle, &sink)) {
        sink->OnVehicleMileageUpdate(&vehicle);
    }
}

void COLWorkerUserVehicleConnection::RelayDriveInfo()
{
    _taguuid_t vehicle;
    IOLVehicleEventSink* sink = nullptr;
    if (RelayTarget(&vehicle, &sink)) {
        sink->OnVehicleDriveInfoUpdate(&vehicle);
    }
}
