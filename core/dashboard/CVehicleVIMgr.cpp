/*
 * Keeps the boards of one vehicle in step with the unit controller's list, updates them on each
 * Process call and folds the current run into the vehicle's running counters. Init loads the units
 * and registers for the controller's events, whose handlers then change the unit list; Uninit
 * undoes both. While connected, each counter is a base taken at the start of the run plus what the
 * tools measured since. The manager mutex covers units, counters and the watch; the listener mutex
 * covers the counter listener, which is called after the manager mutex is released.
 */
#include "core/dashboard/CVehicleVIMgr.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/dashboard/CVIUnitCtrl.h"
#include "core/dashboard/VehicleItemSupport.h"
#include "core/dashboard/VIPath.h"
#include "core/foundation/CToolBox.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAMgr.h"
#include "core/link/CVehicleToolBox.h"
#include "core/link/IPSChunnel.h"
#include "core/samples/PSSample.h"
#include "systemlib/system/CSysAutoLock.h"

namespace Obd2Core {

namespace {
bool IsZeroUuid(const _taguuid_t& u)
{
    static const _taguuid_t zero{};
    return std::memcmp(&u, &zero, sizeof(u)) == 0;
}
bool SameUuid(const _taguuid_t& a, const _taguuid_t& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
} // namespace

CVehicleVIMgr::CVehicleVIMgr()
    : m_pToolBox(nullptr), m_pListen(nullptr), m_pUnitListen(nullptr), m_hListenMutex(nullptr), m_hMutex(nullptr),
      m_nInited(0), m_nLastState(0), m_pDynaInfo(nullptr), m_pUnits(nullptr), m_nWatch(0), m_watchUnit{},
      m_nDriveDistBase(0), m_nDriveTimeBase(0), m_nTotalDistBase(0)
{
    // Both mutexes live as long as the object, not from Init to Uninit, so that a call made before
    // Init can lock and be refused.
    m_hListenMutex = SysCreateMutex();
    m_hMutex = SysCreateMutex();
}

CVehicleVIMgr::~CVehicleVIMgr()
{
    // The vehicle manager runs Uninit first; a forgotten one must not leak
    // the boards or leave this manager registered with the controller.
    Uninit();
    SysCloseMutex(m_hMutex);
    SysCloseMutex(m_hListenMutex);
}

// Gives null when a link of the chain is missing or the controller is of another class; callers
// have to check. It needs m_pToolBox, which Init sets first.
CVIUnitCtrl* CVehicleVIMgr::UnitCtrl() const
{
    CToolBox* core = m_pToolBox != nullptr ? m_pToolBox->GetCoreTools() : nullptr;
    IVIUnitCtrl* ctrl = core != nullptr ? core->GetVIUnitCtrl() : nullptr;
    return ctrl != nullptr ? dynamic_cast<CVIUnitCtrl*>(ctrl) : nullptr;
}

// Without a VDA manager the state is 0. ProcessLocked relies on 0 differing from
// VEHICLE_STATE_CONNECTED, because it uses the manager unchecked in that state.
int CVehicleVIMgr::ConnectionState() const
{
    CVDAMgr* vda = m_pToolBox != nullptr ? m_pToolBox->m_pVDAMgr : nullptr;
    return vda != nullptr ? vda->GetState() : 0;
}

// The handlers test this before they take the manager mutex, so an event for another vehicle does
// not wait for this one.
int CVehicleVIMgr::IsForMe(const _taguuid_t& vehicle) const
{
    return m_pToolBox != nullptr && SameUuid(vehicle, *m_pToolBox->GetUuid()) ? 1 : 0;
}

int CVehicleVIMgr::IsWatched(const _taguuid_t& unit) const
{
    return m_nWatch != 0 && SameUuid(unit, m_watchUnit) ? 1 : 0;
}

// ----- IVehicleVIMgr

int CVehicleVIMgr::SetListener(IVehicleVIMgrListen* listener)
{
    CSysAutoLock lock(m_hListenMutex);
    m_pListen = listener;
    return 0;
}

// NotifyCounterChanges holds the same mutex while it calls the listener, so once this returns no
// callback on another thread is still using the old one.
int CVehicleVIMgr::ClearListener()
{
    CSysAutoLock lock(m_hListenMutex);
    m_pListen = nullptr;
    return 0;
}

int CVehicleVIMgr::GetUnitCount(int* count)
{
    if (m_nInited == 0) return -1;
    CSysAutoLock lock(m_hMutex);
    *count = m_pUnits != nullptr ? m_pUnits->GetCount() : 0;
    return 0;
}

// The unit comes with a reference of its own, which the caller has to give back with Release, as
// ProcessLocked does after its update.
int CVehicleVIMgr::GetUnitByIdx(int idx, IVehicleVIUnit** out)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    CVehicleVIUnit* unit = nullptr;
    if (m_pUnits->GetItemByIdx(idx, unit) != 0 || unit == nullptr) {
        *out = nullptr;
        return -4;
    }
    *out = unit;
    return 0;
}

int CVehicleVIMgr::GetSupportItemCount(int* count)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    std::vector<int> items;
    ListVehicleSupportItems(m_pToolBox, &items);
    *count = static_cast<int>(items.size());
    return 0;
}

// The list is built anew on each call, so an index from one call fits the next as long as the
// supported items stay the same; a range check catches a list that has shrunk.
int CVehicleVIMgr::GetSupportItemByIdx(int idx, int* item)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    std::vector<int> items;
    ListVehicleSupportItems(m_pToolBox, &items);
    if (idx < 0 || idx >= static_cast<int>(items.size())) return -1;
    *item = items[static_cast<size_t>(idx)];
    return 0;
}

int CVehicleVIMgr::IsItemSupport(int item, int* out)
{
    if (m_nInited == 0) return -1;
    *out = IsVehicleItemSupport(m_pToolBox, item);
    return 0;
}

// Replaces an earlier watch. The unit need not be attached yet: ProcessLocked looks it up on each
// pass, and GetPollRequest puts its PIDs into the fast request once it is there.
int CVehicleVIMgr::SetWatchUnit(const _taguuid_t& unit, IVehicleVIUnitListen* listener)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    m_nWatch = 1;
    m_watchUnit = unit;
    m_pUnitListen = listener;
    return 0;
}

// Uninit and the list handlers call this with the manager mutex already held, so that mutex must
// allow nested locking by one thread. It has to run while m_nInited is still set, or it refuses.
int CVehicleVIMgr::ClearWatchUnit()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    if (m_nWatch != 0) {
        m_nWatch = 0;
        m_watchUnit = _taguuid_t{};
        m_pUnitListen = nullptr;
    }
    return 0;
}

int CVehicleVIMgr::GetDynaInfo(int* totalDist, int* driveDist, int* driveTime)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    *totalDist = m_pDynaInfo->GetTotalDist();
    *driveDist = m_pDynaInfo->GetDriveDist();
    *driveTime = m_pDynaInfo->GetDriveTime();
    return 0;
}

void CVehicleVIMgr::MoveBasesTo(int totalDist, int driveDist, int driveTime)
{
    // While a run is folded in, each fold writes base + the run so far: a
    // value set now moves the base with it, or the next fold would put the
    // old count back (an odometer the user corrected while driving).
    const auto moved = [](int base, int now, int wanted) {
        // With base 1000, counter 1200 (a run of 200) and wanted 5000 the base becomes 4800, and
        // the next fold gives 4800 + 200 = 5000 again. The sum is made in 64 bits and clamped, so
        // extreme values cannot overflow.
        const int64_t b = static_cast<int64_t>(base) + wanted - now;
        return static_cast<int>(std::clamp<int64_t>(b, INT32_MIN, INT32_MAX));
    };
    m_nTotalDistBase = moved(m_nTotalDistBase, m_pDynaInfo->GetTotalDist(), totalDist);
    m_nDriveDistBase = moved(m_nDriveDistBase, m_pDynaInfo->GetDriveDist(), driveDist);
    m_nDriveTimeBase = moved(m_nDriveTimeBase, m_pDynaInfo->GetDriveTime(), driveTime);
}

int CVehicleVIMgr::SetDynaInfo(int totalDist, int driveDist, int driveTime)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    // Must come before the setters: it takes the counters' present values to find out how much of
    // them is the current run.
    MoveBasesTo(totalDist, driveDist, driveTime);
    m_pDynaInfo->SetTotalDist(totalDist);
    m_pDynaInfo->SetDriveDist(driveDist);
    m_pDynaInfo->SetDriveTime(driveTime);
    return 0;
}

int CVehicleVIMgr::GetDynaInfoSyncVer(int* out)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    *out = m_pDynaInfo->GetSyncVer();
    return 0;
}

int CVehicleVIMgr::GetDynaInfoChanged(int* out)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    *out = m_pDynaInfo->GetChanged();
    return 0;
}

int CVehicleVIMgr::SyncDynaInfo(int totalDist, int driveDist, int driveTime, int syncVer)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    // Shifts the bases as SetDynaInfo does. Sync then clears the changed flag, and the next fold
    // that alters a counter sets it again.
    MoveBasesTo(totalDist, driveDist, driveTime);
    m_pDynaInfo->Sync(totalDist, driveDist, driveTime, syncVer);
    return 0;
}

// On -17, with no channel or no data, the outputs are left untouched. For fix kind 2 the time is
// that of the fix, otherwise the sample time divided by 1000.
int CVehicleVIMgr::GetCurPos(tagPoint_t* point, int* kind, int* time)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    IPSChunnel* ps = m_pToolBox->m_pPSChunnel;
    tagPSSample_t rec;
    std::memset(&rec, 0, sizeof(rec));
    if (ps == nullptr || ps->GetData(&rec) != 0) {
        return -17;
    }
    *point = rec.ptPos;
    *kind = rec.iFixKind;
    *time = rec.iFixKind == 2 ? rec.iFixTime : static_cast<int>(rec.u64Time / 1000);
    return 0;
}

// ----- IKestrovanePrototal

void CVehicleVIMgr::ReloadBases()
{
    // Makes the stored counters the starting point of the next run. FoldRun adds the whole run to
    // these bases, so they may be reloaded only when the tools start from empty or have ended; in
    // the middle of a run its distance would count twice.
    m_nDriveDistBase = m_pDynaInfo->GetDriveDist();
    m_nDriveTimeBase = m_pDynaInfo->GetDriveTime();
    m_nTotalDistBase = m_pDynaInfo->GetTotalDist();
}

// Works in three steps: the tool box is stored under the mutex, the controller is dealt with
// outside it, and the units and counters are loaded under it again. m_nInited is set last, which
// keeps the handlers and getters out until the lists exist.
int CVehicleVIMgr::Init(CVehicleToolBox* toolBox)
{
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nInited != 0) return 0;
        if (toolBox == nullptr) return -4;
        m_pToolBox = toolBox;
    }
    // The controller calls its listeners holding its listener mutex, and the
    // handlers take the manager mutex: register before taking it. An event
    // that comes before the list is loaded is ignored (not initialised yet)
    // and the load below sees its result.
    CVIUnitCtrl* ctrl = UnitCtrl();
    if (ctrl != nullptr) ctrl->RegUnitsListener(this);
    if (ctrl != nullptr && ctrl->IsUnitListRebuilt() != 0) {
        // The board list was rebuilt from the board folders without the
        // vehicles' lists: the vehicle's own board folders (its statistics)
        // tell which boards it had.
        char dir[SYS_MAX_PATH];
        VIPathJoin(dir, {toolBox->GetVehicleDir(), "vi/"});
        const int restored = ctrl->RestoreVehicleUnits(*toolBox->GetUuid(), VIUuidSubFolders(dir));
        SysLog("CVehicleVIMgr: board list rebuilt; %d boards of %s listed again from its folders\n", restored,
               toolBox->GetVehicleDir());
    }
    CSysAutoLock lock(m_hMutex);
    // The mutex was free during registration, so another call may have finished the work; loading
    // again would leak its objects.
    if (m_nInited != 0) return 0;
    m_nLastState = 0;
    m_pDynaInfo = new CVehicleDynaInfo(toolBox);
    m_pUnits = new TEntityContainer<CVehicleVIUnit>();
    ReloadBases();
    if (ctrl != nullptr) {
        const _taguuid_t vehicle = *toolBox->GetUuid();
        int n = 0;
        ctrl->GetVehicleUnitCount(vehicle, &n);
        for (int i = 0; i < n; ++i) {
            _taguuid_t id{};
            if (ctrl->GetVehicleUnitByIdx(vehicle, i, &id) != 0) {
                continue;
            }
            IUnitBase* base = nullptr;
            IVIUnit* board = nullptr;
            if (ctrl->GetUnitByUuid(id, &base) == 0 && base != nullptr) {
                board = dynamic_cast<IVIUnit*>(base);
            }
            if (board != nullptr) {
                // The list holds its own reference to the unit, so the one from new is given back
                // after the insert, as is the one GetUnitByUuid gave for the board.
                CVehicleVIUnit* unit = new CVehicleVIUnit(toolBox, board);
                m_pUnits->InsertItem(m_pUnits->GetCount(), unit);
                unit->Release();
                base->Release();
            } else {
                if (base != nullptr) base->Release();
                if (ctrl->IsUnitListTrusted() == 0 || ctrl->IsUnitListed(id) != 0) {
                    // Listed but not loadable (a damaged board file), or a
                    // list that could not be read: the entry and the board's
                    // folder with its statistics stay for a later start.
                    char text[33];
                    SysUuidToStr(&id, text);
                    SysLog("CVehicleVIMgr: board %s of %s cannot be loaded; kept\n", text, toolBox->GetVehicleDir());
                    continue;
                }
                // A dangling entry of the vehicle's list: drop it and look at
                // the entry that moves into this place.
                ctrl->RemoveVehicleUnit(vehicle, id);
                // With n = 3 and the entry at 1 dropped, i goes to 0 and n to 2; the loop step
                // brings i back to 1, where the former entry 2 now stands.
                --i;
                --n;
            }
        }
    }
    // Has to follow the loop above, because a folder is judged by whether its board is among the
    // loaded units.
    RemoveStaleUnitFolders();
    m_nInited = 1;
    return 0;
}

int CVehicleVIMgr::Uninit()
{
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nInited == 0) return 0;
    }
    // Outside the manager mutex, for the same lock order as in Init.
    CVIUnitCtrl* ctrl = UnitCtrl();
    if (ctrl != nullptr) ctrl->UnregUnitsListener(this);
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return 0;
    // Comes before m_nInited is cleared, since ClearWatchUnit does nothing but return an error
    // afterwards.
    if (m_nWatch != 0) ClearWatchUnit();
    delete m_pUnits;
    m_pUnits = nullptr;
    // The destructor forces a save, so counter changes held back by the lazy writing reach the
    // file here.
    delete m_pDynaInfo;
    m_pDynaInfo = nullptr;
    EndTools();
    m_nInited = 0;
    return 0;
}

// Starts a new run in all three tools with the PIDs the sensor supports; without a sensor the
// bitmap stays empty.
void CVehicleVIMgr::BeginTools()
{
    uint8_t support[kVSDAPidBitmapSize] = {};
    CVDAMgr* vda = m_pToolBox->m_pVDAMgr;
    if (vda != nullptr && vda->GetSensor() != nullptr) vda->GetSensor()->GetSupportedPids(support);
    m_driveTime.Begin(support);
    m_idleTime.Begin(support);
    m_distance.Begin(support);
}

// Uninit calls this even when no run was begun, so End on each tool has to cope with that.
void CVehicleVIMgr::EndTools()
{
    m_driveTime.End();
    m_idleTime.End();
    m_distance.End();
}

// Gives one sample to the three tools, then sets each counter to base plus the run's total. As the
// totals are set and not added up, folding again does not count earlier samples twice.
void CVehicleVIMgr::FoldRun(const tagVSDAValues_t* values, const uint8_t* bitmap)
{
    tagVSSample_t sample;
    std::memset(&sample, 0, sizeof(sample));
    // Widened before the multiplication, because seconds times 1000 do not fit into 32 bits.
    sample.u64Time = static_cast<uint64_t>(static_cast<int64_t>(SysGetTime()) * 1000);
    std::memcpy(&sample.stValues, values, sizeof(*values));
    m_driveTime.AddSample(&sample, bitmap, 0, 0);
    m_idleTime.AddSample(&sample, bitmap, 0, 0);
    m_distance.AddSample(&sample, bitmap, 0, 0);
    // The run's total is divided, not each sample, so remainders are not lost: 12,345 gives 123
    // metres, and with a base of 1000 the counter becomes 1123.
    const int dist = m_distance.m_nDistance / 100;
    // Driving and idling together are the engine running time. They are added before the cut to
    // seconds: 1,600 ms and 1,700 ms give 3 s, while cutting each first would give 2.
    const int64_t ms = m_driveTime.m_i64DriveTime + m_idleTime.m_i64IdleTime;
    m_pDynaInfo->SetDriveDist(m_nDriveDistBase + dist);
    m_pDynaInfo->SetDriveTime(m_nDriveTimeBase + static_cast<int>(ms / 1000));
    m_pDynaInfo->SetTotalDist(m_nTotalDistBase + dist);
}

// The caller holds the manager mutex. One copy is taken before a change and one after, so that
// NotifyCounterChanges can compare them without that mutex.
CVehicleVIMgr::DynaCounters CVehicleVIMgr::ReadCounters() const
{
    DynaCounters c;
    if (m_pDynaInfo != nullptr) {
        c.total = m_pDynaInfo->GetTotalDist();
        c.driveDist = m_pDynaInfo->GetDriveDist();
        c.driveTime = m_pDynaInfo->GetDriveTime();
    }
    return c;
}

// Called without the manager mutex: the online logic's listener relays on its
// own lock, and its thread calls GetDynaInfo under that lock, so holding ours
// here would invert the order.
void CVehicleVIMgr::NotifyCounterChanges(const DynaCounters& before, const DynaCounters& after)
{
    // Distance driven and running time share one callback, so a fold that changes both reports
    // drive info once.
    const bool mileage = after.total != before.total;
    const bool driveInfo = after.driveDist != before.driveDist || after.driveTime != before.driveTime;
    if (!mileage && !driveInfo) return;
    CSysAutoLock lock(m_hListenMutex);
    if (m_pListen == nullptr) return;
    if (mileage) m_pListen->OnVehicleMileageUpdate();
    if (driveInfo) m_pListen->OnVehicleDriveInfoUpdate();
}

// The locked part is a method of its own so that the manager mutex is released before the listener
// hears of changed counters.
int CVehicleVIMgr::Process()
{
    DynaCounters before, after;
    const int rc = ProcessLocked(&before, &after);
    if (rc == 0) NotifyCounterChanges(before, after);
    return rc;
}

int CVehicleVIMgr::ProcessLocked(DynaCounters* before, DynaCounters* after)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    *before = ReadCounters();
    int watched = -1;
    // Stays -1 when nothing is watched or the watched unit is not attached, which matches no index
    // in the loop.
    if (m_nWatch != 0 && !IsZeroUuid(m_watchUnit)) watched = m_pUnits->FindIdxByKey(m_watchUnit);
    for (int i = 0; i < m_pUnits->GetCount(); ++i) {
        CVehicleVIUnit* unit = nullptr;
        if (m_pUnits->GetItemByIdx(i, unit) != 0 || unit == nullptr) continue;
        // Unlike the counter callbacks, this one runs with the manager mutex held, so the listener
        // must not wait for a lock whose holder may be calling into this manager.
        if (unit->Update() == 0 && i == watched && m_pUnitListen != nullptr) {
            m_pUnitListen->OnUnitUpdated();
        }
        unit->Release();
    }
    const int s = ConnectionState();
    if (s == VEHICLE_STATE_CONNECTED) {
        // Acts on the change to connected, not on each pass: the tools start empty and the
        // counters reached so far become the bases of this run.
        if (m_nLastState != VEHICLE_STATE_CONNECTED) {
            BeginTools();
            ReloadBases();
        }
        CVDAMgr* vda = m_pToolBox->m_pVDAMgr;
        // The last parameter is read as a PID bitmap, which holds for a PID request alone; after
        // another kind of request or a failed one there is nothing new to fold.
        if (vda->GetLastKind() == VSDA_REQ_PIDS && vda->GetLastResult() == 0) {
            tagVSDAValues_t values;
            std::memset(&values, 0, sizeof(values));
            if (vda->GetSensor() != nullptr) vda->GetSensor()->GetValues(&values);
            uint8_t bitmap[kVSDAPidBitmapSize];
            std::memcpy(bitmap, vda->GetLastParam(), kVSDAPidBitmapSize);
            FoldRun(&values, bitmap);
        }
    } else if (m_nLastState == VEHICLE_STATE_CONNECTED) {
        // The folds have already put the run into the counters, so the tools can be ended without
        // a last one, and the new bases include the run.
        EndTools();
        ReloadBases();
    }
    m_nLastState = s;
    *after = ReadCounters();
    return 0;
}

// Fills two requests: the watched unit's PIDs go into the fast one and those of the other units
// into the slow one. The two PIDs set here are asked for even before Init or without boards, when
// the slow request stays VSDA_REQ_NONE.
int CVehicleVIMgr::GetPollRequest(_tagVSDAContentRequest_t* fast, _tagVSDAContentRequest_t* slow)
{
    CSysAutoLock lock(m_hMutex);
    std::memset(fast, 0, sizeof(*fast));
    std::memset(slow, 0, sizeof(*slow));
    fast->nKind = VSDA_REQ_PIDS;
    SetPidSupportBit(fast->ucPids, 0x0D);
    SetPidSupportBit(fast->ucPids, 0x0C);
    slow->nKind = VSDA_REQ_NONE;
    if (m_nInited == 0 || m_pUnits->GetCount() == 0) return 0;
    slow->nKind = VSDA_REQ_PIDS;
    for (int i = 0; i < m_pUnits->GetCount(); ++i) {
        // This accessor hands out the list's own pointer without a reference, unlike GetItemByIdx,
        // so there is no Release; the mutex keeps the unit in the list meanwhile.
        CVehicleVIUnit* unit = m_pUnits->GetItemPtrByIdx(i);
        _taguuid_t id{};
        unit->GetUuid(&id);
        unit->AddPollPids(IsWatched(id) ? fast : slow);
    }
    return 0;
}

int CVehicleVIMgr::OnContentUpdated(const _tagVSDAContentRequest_t* request)
{
    (void)request;
    return 10;
}

int CVehicleVIMgr::GetInstantRequest(_tagVSDAContentRequest_t* request)
{
    std::memset(request, 0, sizeof(*request));
    return -17;
}

int CVehicleVIMgr::Pause()
{
    // Runs while the worker is paused; it takes no lock.
    if (m_nInited == 0) return 0;
    // Forced, because a change made within the save span may still be in memory only.
    m_pDynaInfo->Save(1);
    for (int i = 0; i < m_pUnits->GetCount(); ++i) {
        m_pUnits->GetItemPtrByIdx(i)->ForceSave();
    }
    return 0;
}

int CVehicleVIMgr::Resume() { return 0; }

// Pause leaves out the lock, so it is taken here around the same saving work for a call made while
// the worker runs.
int CVehicleVIMgr::ForceSaveToFileSys()
{
    CSysAutoLock lock(m_hMutex);
    return Pause();
}

int CVehicleVIMgr::IsNeedUpdate() { return 0; }

// ----- list events of the VI unit controller

CVehicleVIUnit* CVehicleVIMgr::GetAttachedUnit(const _taguuid_t& unit)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return nullptr;
    CVehicleVIUnit* out = nullptr;
    if (m_pUnits->GetItemByKey(unit, out) != 0) return nullptr;
    return out;
}

// Deletes the board's statistics for this vehicle for good, so it may be called only for a board
// that has left the vehicle's list.
void CVehicleVIMgr::DeleteUnitFolder(const _taguuid_t& unit) const
{
    char text[33];
    char dir[SYS_MAX_PATH];
    SysUuidToStr(&unit, text);
    VIPathJoin(dir, {m_pToolBox->GetVehicleDir(), "vi/", text, "/"});
    SysDeleteDirTree(dir);
    SysDeleteDir(dir);
}

void CVehicleVIMgr::RemoveStaleUnitFolders() const
{
    // Only a trusted list tells which boards are gone; a board the vehicle's
    // list still names keeps its folder even when it could not be loaded.
    CVIUnitCtrl* ctrl = UnitCtrl();
    if (ctrl == nullptr || ctrl->IsUnitListTrusted() == 0) {
        SysLog("CVehicleVIMgr: board list of %s not trusted; no folder removed\n", m_pToolBox->GetVehicleDir());
        return;
    }
    const _taguuid_t vehicle = *m_pToolBox->GetUuid();
    char dir[SYS_MAX_PATH];
    VIPathJoin(dir, {m_pToolBox->GetVehicleDir(), "vi/"});
    std::vector<_taguuid_t> stale;
    for (const _taguuid_t& id : VIUuidSubFolders(dir)) {
        int listed = 0;
        ctrl->IsVehicleHasUnit(vehicle, id, &listed);
        // Both tests are needed: a board that failed to load has no unit but is still listed, and
        // its folder must stay.
        if (m_pUnits->FindIdxByKey(id) < 0 && listed == 0) {
            stale.push_back(id);
        }
    }
    for (const _taguuid_t& id : stale) DeleteUnitFolder(id);
}

void CVehicleVIMgr::OnUpdated(const _taguuid_t& vehicle, const _taguuid_t& unit)
{
    if (IsForMe(vehicle) == 0) return;
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return;
    // An unknown board gives a negative index, for which the accessor has to return null; the
    // event is then ignored.
    CVehicleVIUnit* u = m_pUnits->GetItemPtrByIdx(m_pUnits->FindIdxByKey(unit));
    if (u != nullptr) u->SyncMeters();
}

void CVehicleVIMgr::OnAdded(const _taguuid_t& vehicle, const _taguuid_t& unit, int index)
{
    if (IsForMe(vehicle) == 0) return;
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return;
    CVIUnitCtrl* ctrl = UnitCtrl();
    IUnitBase* base = nullptr;
    if (ctrl == nullptr || ctrl->GetUnitByUuid(unit, &base) != 0 || base == nullptr) return;
    IVIUnit* board = dynamic_cast<IVIUnit*>(base);
    // A board that already has a unit is skipped, so an event that repeats what Init loaded adds
    // no second unit. The board reference is given back below in either case.
    if (board != nullptr && m_pUnits->FindIdxByKey(unit) < 0) {
        CVehicleVIUnit* u = new CVehicleVIUnit(m_pToolBox, board);
        m_pUnits->InsertItem(index, u);
        u->Release();
    }
    base->Release();
}

void CVehicleVIMgr::OnRemoved(const _taguuid_t& vehicle, const _taguuid_t& unit)
{
    if (IsForMe(vehicle) == 0) return;
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return;
    // The watch goes first, so that no listener stays tied to a board that is gone.
    if (IsWatched(unit)) ClearWatchUnit();
    // The folder is deleted even when no unit is found, since a board that could not be loaded may
    // still have statistics there.
    const int at = m_pUnits->FindIdxByKey(unit);
    if (at >= 0) m_pUnits->RemoveItemByIdx(at);
    DeleteUnitFolder(unit);
}

void CVehicleVIMgr::OnExchangeUnit(const _taguuid_t& vehicle, int a, int b)
{
    if (IsForMe(vehicle) == 0) return;
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return;
    m_pUnits->ExchangeItemByIdx(a, b);
}

void CVehicleVIMgr::OnReplaceUnit(const _taguuid_t& vehicle, int from, int to)
{
    if (IsForMe(vehicle) == 0) return;
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return;
    m_pUnits->ReplaceItemByIdx(from, to);
}

// Brings the units in line with the controller's list in two passes: the first drops units the
// vehicle no longer has, the second walks the list and adds or moves the rest. With units A, B, C
// and the list C, A, D, B is dropped, C moves to the front, A already fits and D is inserted at 2.
void CVehicleVIMgr::OnUpdatedAll()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return;
    CVIUnitCtrl* ctrl = UnitCtrl();
    if (ctrl == nullptr) return;
    const _taguuid_t vehicle = *m_pToolBox->GetUuid();
    for (int j = 0; j < m_pUnits->GetCount(); ++j) {
        _taguuid_t id{};
        m_pUnits->GetItemPtrByIdx(j)->GetUuid(&id);
        int has = 0;
        ctrl->IsVehicleHasUnit(vehicle, id, &has);
        if (has != 0) continue;
        if (IsWatched(id)) ClearWatchUnit();
        // The uuid was copied out beforehand, because the folder is deleted by it after the unit
        // has left the list.
        m_pUnits->RemoveItemByIdx(j);
        DeleteUnitFolder(id);
        // The next unit has moved into this place, so the index steps back to look at it too.
        --j;
    }
    int n = 0;
    ctrl->GetVehicleUnitCount(vehicle, &n);
    for (int j = 0; j < n; ++j) {
        _taguuid_t id{};
        if (ctrl->GetVehicleUnitByIdx(vehicle, j, &id) != 0) continue;
        const int f = m_pUnits->FindIdxByKey(id);
        if (f < 0) {
            IUnitBase* base = nullptr;
            if (ctrl->GetUnitByUuid(id, &base) != 0 || base == nullptr) continue;
            IVIUnit* board = dynamic_cast<IVIUnit*>(base);
            if (board != nullptr) {
                CVehicleVIUnit* u = new CVehicleVIUnit(m_pToolBox, board);
                m_pUnits->InsertItem(j, u);
                u->Release();
            }
            base->Release();
        } else {
            // Moves the unit to the place it has in the controller's list; the lookup by j below
            // counts on finding it there.
            if (f != j) m_pUnits->ReplaceItemByIdx(f, j);
            CVehicleVIUnit* u = m_pUnits->GetItemPtrByIdx(j);
            if (u != nullptr) u->SyncMeters();
        }
    }
}

// Adds a distance in metres and a time in seconds that the tools did not measure. The inner block
// ends the manager mutex before the listener is called, as in Process.
void CVehicleVIMgr::AddMileageAndTime(int distance, int time)
{
    DynaCounters before, after;
    {
        CSysAutoLock lock(m_hMutex);
        if (m_pDynaInfo == nullptr) return;
        before = ReadCounters();
        AddMileageAndTimeLocked(distance, time);
        after = ReadCounters();
    }
    NotifyCounterChanges(before, after);
}

void CVehicleVIMgr::AddMileageAndTimeLocked(int distance, int time)
{
    // During a run the latest values are folded in first and the tools restarted, so that the
    // counters hold the whole run and the tools none of it.
    if (m_nLastState == VEHICLE_STATE_CONNECTED && m_pToolBox->m_pVDAMgr != nullptr) {
        CVDAActorSensor* sensor = m_pToolBox->m_pVDAMgr->GetSensor();
        tagVSDAValues_t values;
        std::memset(&values, 0, sizeof(values));
        uint8_t bitmap[kVSDAPidBitmapSize] = {};
        if (sensor != nullptr) {
            sensor->GetValues(&values);
            sensor->GetRequestedPids(bitmap);
        }
        FoldRun(&values, bitmap);
        EndTools();
        BeginTools();
    }
    // With base 1000, a run of 200 and 50 to add, the fold gives 1200 and the new base is 1250.
    // Had the tools kept their 200, the next fold would write 1450.
    m_nDriveDistBase = distance + m_pDynaInfo->GetDriveDist();
    m_nDriveTimeBase = time + m_pDynaInfo->GetDriveTime();
    m_nTotalDistBase = distance + m_pDynaInfo->GetTotalDist();
    m_pDynaInfo->SetDriveDist(m_nDriveDistBase);
    m_pDynaInfo->SetDriveTime(m_nDriveTimeBase);
    m_pDynaInfo->SetTotalDist(m_nTotalDistBase);
}

} // namespace Obd2Core
