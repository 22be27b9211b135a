/*
 * Runs the diagnosis units of one vehicle: it owns a runner for each unit it could load and
 * follows the changes of the unit controller's list. The worker side fetches requests with
 * GetPollRequest and GetInstantRequest; OnContentUpdated then steps the instant runners, while
 * Process steps the others. Events are gathered under the state mutex m_hMutex and delivered after
 * its release under the listener's own mutex. Init has to come first, because the runners and the
 * clear request exist only between Init and Uninit.
 */
#include "core/diagnosis/CVehicleDiagnoseMgr.h"

#include <algorithm>
#include <cstring>

#include "core/diagnosis/CDiagnoseUnitCtrl.h"
#include "core/diagnosis/CVehicleDiagnoseModeReport.h"
#include "core/diagnosis/CVehicleDiagnoseModeUnit.h"
#include "core/diagnosis/CVehicleDiagnoseTraceReport.h"
#include "core/diagnosis/CVehicleDiagnoseTraceUnit.h"
#include "core/diagnosis/IDiagnoseModeUnit.h"
#include "core/diagnosis/IDiagnoseTraceUnit.h"
#include "core/diagnosis/IVehicleDiagnoseMgrListen.h"
#include "core/diagnosis/IVehicleDiagnoseReport.h"
#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CToolBox.h"
#include "core/foundation/CommonTools.h"
#include "core/foundation/DataItemTable.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAMgr.h"
#include "core/link/CVehicleToolBox.h"
#include "core/link/IOSChunnel.h"
#include "core/link/IPSChunnel.h"
#include "core/link/driver/Obd2Lib.h"
#include "systemlib/system/CSysAutoLock.h"

namespace Obd2Core {

namespace {

// Kinds of tagEvent_t. EV_STOPPED reports the end of a code clearing, which concerns no unit, so
// Deliver looks up no index for it.
enum { EV_MODE_BEGIN, EV_MODE_STEP, EV_TRACE_BEGIN, EV_TRACE_STEP, EV_FINISHED, EV_STOPPED };

bool SameUuid(const _taguuid_t& a, const _taguuid_t& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

bool IsZero(const _taguuid_t& a)
{
    static const _taguuid_t zero{};
    return SameUuid(a, zero);
}

} // namespace

// m_pClear stays null until Init creates it, so a method has to test m_nInited before it touches
// the clear request.
CVehicleDiagnoseMgr::CVehicleDiagnoseMgr()
    : m_pToolBox(nullptr), m_pListener(nullptr), m_hListenMutex(SysCreateMutex()), m_hMutex(SysCreateMutex()),
      m_nInited(0), m_pClear(nullptr), m_nCursor(-1)
{
    std::memset(&m_runningUnit, 0, sizeof(m_runningUnit));
    std::memset(&m_cursorUnit, 0, sizeof(m_cursorUnit));
}

CVehicleDiagnoseMgr::~CVehicleDiagnoseMgr()
{
    // Has to run while the mutexes still exist, since it locks m_hMutex.
    Uninit();
    SysCloseMutex(m_hMutex);
    SysCloseMutex(m_hListenMutex);
}

// Null before Init has stored the tool box, and also when the core tools hold a controller of
// another class, which the dynamic_cast turns into null.
CDiagnoseUnitCtrl* CVehicleDiagnoseMgr::UnitCtrl() const
{
    if (m_pToolBox == nullptr || m_pToolBox->GetCoreTools() == nullptr) {
        return nullptr;
    }
    return dynamic_cast<CDiagnoseUnitCtrl*>(m_pToolBox->GetCoreTools()->GetDiagnoseUnitCtrl());
}

CVDAMgr* CVehicleDiagnoseMgr::Link() const
{
    return m_pToolBox != nullptr ? m_pToolBox->m_pVDAMgr : nullptr;
}

// A result of 1 also tells the caller that Link() was not null, which OnContentUpdated relies on.
int CVehicleDiagnoseMgr::IsConnected() const
{
    CVDAMgr* link = Link();
    return link != nullptr && link->GetState() == VEHICLE_STATE_CONNECTED ? 1 : 0;
}

// Unit list events name the vehicle they concern; the handlers drop those of other vehicles with
// this test.
int CVehicleDiagnoseMgr::IsOurVehicle(const _taguuid_t& vehicle) const
{
    return m_pToolBox != nullptr && SameUuid(vehicle, *m_pToolBox->GetUuid()) ? 1 : 0;
}

// Linear search by unit uuid, -1 when there is no runner. The index holds only while the state
// mutex stays locked, since list events insert, remove and move runners.
int CVehicleDiagnoseMgr::FindRunner(const _taguuid_t& unit) const
{
    for (size_t i = 0; i < m_runners.size(); ++i) {
        _taguuid_t id;
        m_runners[i]->GetUnitUuid(&id);
        if (SameUuid(id, unit)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Creates the runner that fits the unit's kind, 1 for a mode unit and 2 for a trace unit. The
// result is null when the controller or the unit is missing, when the kind is another one, or when
// the unit lacks the matching interface, so callers have to test it. They own the runner and
// delete it.
IVDUnitProtocol* CVehicleDiagnoseMgr::MakeRunner(const _taguuid_t& unit)
{
    CDiagnoseUnitCtrl* ctrl = UnitCtrl();
    IUnitBase* base = nullptr;
    if (ctrl == nullptr || ctrl->GetUnitByUuid(unit, &base) != 0 || base == nullptr) {
        return nullptr;
    }
    IVDUnitProtocol* runner = nullptr;
    int kind = 0;
    base->GetKind(&kind);
    if (kind == 1) {
        IDiagnoseModeUnit* mode = dynamic_cast<IDiagnoseModeUnit*>(base);
        if (mode != nullptr) {
            runner = new CVehicleDiagnoseModeUnit(m_pToolBox, mode);
        }
    } else if (kind == 2) {
        IDiagnoseTraceUnit* trace = dynamic_cast<IDiagnoseTraceUnit*>(base);
        if (trace != nullptr) {
            runner = new CVehicleDiagnoseTraceUnit(m_pToolBox, trace);
        }
    }
    // Balances GetUnitByUuid on each path that got a unit, also when no runner was made for it.
    base->Release();
    return runner;
}

void CVehicleDiagnoseMgr::DeleteFolderTree(const char* relFormat, const _taguuid_t* unit)
{
    char dir[SYS_MAX_PATH] = {};
    SysMakeUuidPath(m_pToolBox->GetVehicleDir(), relFormat, unit, dir);
    // An empty path has to stop here, or the two deletes would run on something that is not a
    // unit's folder.
    if (dir[0] == 0) {
        return;
    }
    SysDeleteDirTree(dir);
    SysDeleteDir(dir);
}

// Drops a runner together with the unit's reports on disk. Uuid and kind are read first because
// they are still needed after the delete, to clear m_runningUnit and to choose the folder. The
// caller holds the state mutex.
void CVehicleDiagnoseMgr::RemoveRunnerAt(int idx)
{
    IVDUnitProtocol* runner = m_runners[static_cast<size_t>(idx)];
    _taguuid_t unit;
    runner->GetUnitUuid(&unit);
    const int kind = runner->GetUnitKind();
    m_runners.erase(m_runners.begin() + idx);
    delete runner;
    if (SameUuid(unit, m_runningUnit)) {
        std::memset(&m_runningUnit, 0, sizeof(m_runningUnit));
    }
    DeleteFolderTree(kind == 2 ? "diag/t_reports/%s/" : "diag/m_reports/%s/", &unit);
}

// Tells from the folder names which units have reports under rel. Only a directory whose name has
// exactly 32 characters and converts to a uuid counts; other entries are passed over. When the
// search cannot be opened the list is empty.
std::vector<_taguuid_t> CVehicleDiagnoseMgr::ReportFolderUnits(const char* rel) const
{
    std::vector<_taguuid_t> units;
    const std::string dir = std::string(m_pToolBox->GetVehicleDir()) + rel;
    _tagSysFindData_t data;
    std::memset(&data, 0, sizeof(data));
    sysHandle h = SysFindFirst(dir.c_str(), &data);
    if (h == nullptr) {
        return units;
    }
    do {
        _taguuid_t id;
        if (data.dirFlag != 0 && std::strlen(data.name) == 32 && SysIsUuidStr(data.name) != 0 &&
            SysStrToUuid(data.name, &id) == 0) {
            units.push_back(id);
        }
        // Each entry starts from a zeroed record, so nothing of the previous one carries over.
        std::memset(&data, 0, sizeof(data));
    } while (SysFindNext(h, &data) == 0);
    SysFindClose(h);
    return units;
}

// Deletes the folders under rel whose unit has no runner and is not in the vehicle's list. It has
// to run after Init has built the runners, because FindRunner is one of the two tests that keep a
// folder.
void CVehicleDiagnoseMgr::DeleteLeftoverFolders(const char* rel)
{
    // Only a trusted unit list tells which units are gone; a unit the
    // vehicle's list still names keeps its reports though it did not load.
    CDiagnoseUnitCtrl* ctrl = UnitCtrl();
    if (ctrl == nullptr || ctrl->IsUnitListTrusted() == 0) {
        return;
    }
    const _taguuid_t vehicle = *m_pToolBox->GetUuid();
    std::string dir = std::string(m_pToolBox->GetVehicleDir()) + rel;
    std::vector<_taguuid_t> doomed;
    _tagSysFindData_t data;
    sysHandle h = SysFindFirst(dir.c_str(), &data);
    if (h == nullptr) {
        return;
    }
    do {
        if (data.dirFlag != 0 && SysIsUuidStr(data.name) != 0) {
            char text[33] = {};
            std::memcpy(text, data.name, 32);
            _taguuid_t id;
            // A folder goes only when the controller answers the query and says that the unit is
            // not listed; a query that fails keeps the folder.
            int listed = 0;
            if (SysStrToUuid(text, &id) == 0 && FindRunner(id) < 0 &&
                ctrl->IsVehicleHasUnit(vehicle, id, &listed) == 0 && listed == 0) {
                std::string sub = dir + data.name + "/";
                SysDeleteDirTree(sub.c_str());
                SysDeleteDir(sub.c_str());
            }
        }
    } while (SysFindNext(h, &data) == 0);
    SysFindClose(h);
}

// Works in phases: it stores the tool box under the state mutex, registers and repairs the unit
// list without it, then builds the runners under it again. m_nInited is set only once the runners
// stand, so an event that gets in earlier finds it 0 and returns. On an initialised object the
// call changes nothing and returns 0; a null tool box gives -4.
int CVehicleDiagnoseMgr::Init(CVehicleToolBox* toolBox)
{
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nInited != 0) return 0;
        if (toolBox == nullptr) return -4;
        m_pToolBox = toolBox;
    }
    // The controller calls its listeners under its own lock: register before
    // taking the state mutex. An event before the runners exist is ignored
    // and the list read below already holds its result.
    CDiagnoseUnitCtrl* ctrl = UnitCtrl();
    if (ctrl != nullptr) ctrl->RegUnitsListener(this);
    const _taguuid_t vehicle = *toolBox->GetUuid();
    if (ctrl != nullptr && ctrl->IsUnitListRebuilt() != 0) {
        // The unit list was rebuilt from the unit folders without the
        // vehicles' lists: the vehicle's report folders tell which units it
        // ran.
        std::vector<_taguuid_t> found = ReportFolderUnits("diag/m_reports/");
        // The trace folders are added behind the mode folders, so one call restores the units of
        // both kinds.
        for (const _taguuid_t& unit : ReportFolderUnits("diag/t_reports/")) found.push_back(unit);
        const int restored = ctrl->RestoreVehicleUnits(vehicle, found);
        SysLog("CVehicleDiagnoseMgr: unit list rebuilt; %d units of %s listed again from its report folders\n",
               restored, toolBox->GetVehicleDir());
    }
    std::vector<_taguuid_t> dangling;
    {
        CSysAutoLock lock(m_hMutex);
        // Tested again because the mutex was free in between: another Init may have finished by
        // now, and going on would add each runner a second time.
        if (m_nInited != 0) return 0;
        if (ctrl != nullptr) {
            int count = 0;
            ctrl->GetVehicleUnitCount(vehicle, &count);
            for (int i = 0; i < count; ++i) {
                _taguuid_t unit;
                // An index that gives no unit ends the walk; the runners made so far are kept.
                if (ctrl->GetVehicleUnitByIdx(vehicle, i, &unit) != 0) break;
                int has = 0;
                ctrl->IsHasUnit(unit, &has);
                if (has == 0 && (ctrl->IsUnitListTrusted() == 0 || ctrl->IsUnitListed(unit) != 0)) {
                    // Listed but not loadable, or a list that could not be
                    // read: the entry and its reports stay for a later start.
                    char text[33];
                    SysUuidToStr(&unit, text);
                    SysLog("CVehicleDiagnoseMgr: unit %s of %s cannot be loaded; kept\n", text,
                           m_pToolBox->GetVehicleDir());
                    continue;
                }
                // Reached only when the unit list could be read and does not name the unit, so the
                // vehicle's entry leads nowhere. It is only noted here and removed at the end.
                if (has == 0) {
                    dangling.push_back(unit);
                    continue;
                }
                IVDUnitProtocol* runner = MakeRunner(unit);
                // A unit for which no runner could be made is left out, so m_runners can be
                // shorter than the vehicle's list and a unit's position in the two can differ.
                if (runner != nullptr) m_runners.push_back(runner);
            }
        }
        m_pClear = new CClearTCRequest();
        std::memset(&m_runningUnit, 0, sizeof(m_runningUnit));
        std::memset(&m_cursorUnit, 0, sizeof(m_cursorUnit));
        m_nCursor = -1;
        m_firstPoll.clear();
        m_secondPoll.clear();
        m_instant.clear();
        DeleteLeftoverFolders("diag/t_reports/");
        DeleteLeftoverFolders("diag/m_reports/");
        m_nInited = 1;
    }
    // Entries whose unit the controller cannot give leave the vehicle's list.
    // Removing notifies the listeners under the controller's listener lock,
    // while a list change on another thread holds that lock and waits for our
    // state mutex in OnAdded/OnRemoved: so it happens outside the state mutex.
    for (const _taguuid_t& unit : dangling) {
        ctrl->RemoveVehicleUnit(vehicle, unit);
    }
    return 0;
}

int CVehicleDiagnoseMgr::Uninit()
{
    CDiagnoseUnitCtrl* ctrl = nullptr;
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nInited == 0) return 0;
        ctrl = UnitCtrl();
    }
    // Done without the state mutex for the same reason as the registration in Init: a list event
    // holds the controller's lock and then waits for our mutex, so taking the two in the opposite
    // order could deadlock.
    if (ctrl != nullptr) ctrl->UnregUnitsListener(this);
    CSysAutoLock lock(m_hMutex);
    // Another Uninit may have finished while the mutex was free; the runners and m_pClear are then
    // already deleted.
    if (m_nInited == 0) return 0;
    for (IVDUnitProtocol* runner : m_runners) delete runner;
    m_runners.clear();
    std::memset(&m_runningUnit, 0, sizeof(m_runningUnit));
    std::memset(&m_cursorUnit, 0, sizeof(m_cursorUnit));
    m_nCursor = -1;
    m_firstPoll.clear();
    m_secondPoll.clear();
    m_instant.clear();
    delete m_pClear;
    m_pClear = nullptr;
    m_nInited = 0;
    return 0;
}

int CVehicleDiagnoseMgr::GetRunnerCount()
{
    CSysAutoLock lock(m_hMutex);
    return static_cast<int>(m_runners.size());
}

// ----- listener

int CVehicleDiagnoseMgr::SetListener(IVehicleDiagnoseMgrListen* listener)
{
    CSysAutoLock lock(m_hListenMutex);
    m_pListener = listener;
    return 0;
}

// Deliver holds the listener mutex during its calls, so this waits for a delivery that is running
// on another thread. After the return no such call to the old listener is still in progress.
int CVehicleDiagnoseMgr::ClearListener()
{
    CSysAutoLock lock(m_hListenMutex);
    m_pListener = nullptr;
    return 0;
}

// Hands the events over in their order and then drops their report references. It must be called
// without the state mutex, because it takes the listener mutex first and the state mutex inside
// it; a caller that already held the state mutex would reverse that order.
void CVehicleDiagnoseMgr::Deliver(std::vector<tagEvent_t>& events)
{
    if (!events.empty()) {
        CSysAutoLock lock(m_hListenMutex);
        for (tagEvent_t& e : events) {
            // Without a listener the loop ends, but the references are still released below.
            if (m_pListener == nullptr) break;
            if (e.kind != EV_STOPPED) {
                // The list may have changed since the step: the listener gets
                // the unit's index as it is now. A unit that left the list
                // is not reported as progressing; its end is, without index.
                CSysAutoLock state(m_hMutex);
                // The state mutex is held just for this lookup and is free again before the
                // listener is called, so a slow listener does not block the worker or the queries.
                e.unitIdx = m_nInited != 0 ? FindRunner(e.unit) : -1;
                if (e.unitIdx < 0 && e.kind != EV_FINISHED) continue;
            }
            switch (e.kind) {
            case EV_MODE_BEGIN: m_pListener->OnCheckModeUnitBegin(e.unitIdx, e.report, e.title); break;
            case EV_MODE_STEP: m_pListener->OnCheckModeUnitStep(e.unitIdx, e.report, e.title, e.value); break;
            case EV_TRACE_BEGIN: m_pListener->OnCheckTraceUnitBegin(e.unitIdx, e.report); break;
            case EV_TRACE_STEP: m_pListener->OnCheckTraceUnitStep(e.unitIdx, e.report); break;
            case EV_FINISHED: m_pListener->OnCheckUnitFinished(e.unitIdx, e.report, e.value); break;
            default: m_pListener->OnCheckUnitStopped(e.value); break;
            }
        }
    }
    // Drops the references that OnContentUpdated took, also for events that were skipped or found
    // no listener. A listener that wants to use the report after its call has to take a reference
    // of its own.
    for (tagEvent_t& e : events) {
        if (e.report != nullptr) e.report->Release();
    }
    events.clear();
}

// out128 must have room for 128 characters. It stays empty when the config or its diagnose table
// is absent.
void CVehicleDiagnoseMgr::ItemTitle(int item, char16_t* out128) const
{
    std::memset(out128, 0, 128 * sizeof(char16_t));
    CToolBox* core = m_pToolBox != nullptr ? m_pToolBox->GetCoreTools() : nullptr;
    CConfigCtrl* cfg = core != nullptr ? core->GetConfigCtrl() : nullptr;
    if (cfg != nullptr && cfg->GetDiagnoseRel() != nullptr) cfg->GetDiagnoseRel()->GetModeTitle(item, out128);
}

// ----- worker side

int CVehicleDiagnoseMgr::Process()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return 0;
    int code = 0;
    for (IVDUnitProtocol* runner : m_runners) {
        // Instant runners are left out because they step in OnContentUpdated, after their own
        // content was read. The code returned is that of the last runner stepped, or 0 when none
        // was.
        if (runner->IsInstantRun() == 0) code = runner->Step();
    }
    return code;
}

// Keeps one entry for each key. A key that is already queued gets its new request in the old
// place, so a unit that refreshes its request does not lose its turn.
void CVehicleDiagnoseMgr::PutRequest(std::vector<tagReqItem_t>& list, const _taguuid_t& key,
                                     const _tagVSDAContentRequest_t& request)
{
    for (tagReqItem_t& item : list) {
        if (SameUuid(item.key, key)) {
            item.request = request;
            return;
        }
    }
    tagReqItem_t item;
    std::memset(&item, 0, sizeof(item));
    item.key = key;
    item.request = request;
    list.push_back(item);
}

// Drops the entries whose key did not ask in this round, so a unit that has stopped asking or was
// removed leaves the queue. The order of the rest stays: entries A, B, C with A and C asked become
// A, C.
void CVehicleDiagnoseMgr::KeepAsked(std::vector<tagReqItem_t>& list, const std::vector<_taguuid_t>& asked)
{
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const tagReqItem_t& item) {
                                  return std::none_of(asked.begin(), asked.end(), [&](const _taguuid_t& k) {
                                      return SameUuid(k, item.key);
                                  });
                              }),
               list.end());
}

// Collects what the runners that are not instant want polled and gives out the front request of
// each queue without removing it. When units A and B both ask, A's request is returned on each
// call until A stops asking; KeepAsked then drops it and B moves to the front. -17 means that both
// queues are empty.
int CVehicleDiagnoseMgr::GetPollRequest(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second)
{
    if (first != nullptr) std::memset(first, 0, sizeof(*first));
    if (second != nullptr) std::memset(second, 0, sizeof(*second));
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    std::vector<_taguuid_t> asked;
    for (IVDUnitProtocol* runner : m_runners) {
        if (runner->IsInstantRun() != 0) continue;
        _taguuid_t unit;
        runner->GetUnitUuid(&unit);
        _tagVSDAContentRequest_t a, b;
        runner->GetRequests(&a, &b);
        bool asks = false;
        // A kind of 0 means no request. The two requests go to separate queues, and a unit counts
        // as asking when it has either of them.
        if (a.nKind != 0) {
            PutRequest(m_firstPoll, unit, a);
            asks = true;
        }
        if (b.nKind != 0) {
            PutRequest(m_secondPoll, unit, b);
            asks = true;
        }
        if (asks) asked.push_back(unit);
    }
    KeepAsked(m_firstPoll, asked);
    KeepAsked(m_secondPoll, asked);
    if (!m_firstPoll.empty() && first != nullptr) *first = m_firstPoll.front().request;
    if (!m_secondPoll.empty() && second != nullptr) *second = m_secondPoll.front().request;
    return m_firstPoll.empty() && m_secondPoll.empty() ? -17 : 0;
}

// Gives out one request for each call and removes it from the queue, unlike GetPollRequest. A unit
// that still asks is appended again on the next call, so units take turns: with A and B asking,
// the first call returns A and leaves B, and the next queues A behind B and returns B.
int CVehicleDiagnoseMgr::GetInstantRequest(_tagVSDAContentRequest_t* out)
{
    if (out == nullptr) return -4;
    std::memset(out, 0, sizeof(*out));
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    std::vector<_taguuid_t> asked;
    // The clear stays requested until OnContentUpdated settles it, so it is queued again on later
    // calls even after it was handed out once. Without a connection it is not queued at all.
    if (m_pClear->m_nState == CClearTCRequest::kRequested && IsConnected() != 0) {
        bool listed = std::any_of(m_instant.begin(), m_instant.end(),
                                  [&](const tagReqItem_t& item) { return SameUuid(item.key, m_pClear->m_key); });
        if (!listed) {
            _tagVSDAContentRequest_t clear;
            std::memset(&clear, 0, sizeof(clear));
            clear.nKind = VSDA_REQ_CLEAR_CODES;
            PutRequest(m_instant, m_pClear->m_key, clear);
        }
        // Named as asked also when it was queued earlier, or KeepAsked would drop it.
        asked.push_back(m_pClear->m_key);
    }
    for (IVDUnitProtocol* runner : m_runners) {
        if (runner->IsInstantRun() == 0) continue;
        _tagVSDAContentRequest_t a, b;
        runner->GetRequests(&a, &b);
        if (a.nKind == 0) continue;
        _taguuid_t unit;
        runner->GetUnitUuid(&unit);
        PutRequest(m_instant, unit, a);
        asked.push_back(unit);
    }
    KeepAsked(m_instant, asked);
    if (m_instant.empty()) return -17;
    *out = m_instant.front().request;
    m_instant.erase(m_instant.begin());
    return 0;
}

// Takes in the outcome of a request: it settles a pending clear, or else steps the instant runners
// and turns their codes into events. The events are delivered after the block has released the
// state mutex.
int CVehicleDiagnoseMgr::OnContentUpdated(const _tagVSDAContentRequest_t*)
{
    std::vector<tagEvent_t> events;
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nInited == 0) return -1;
        // Cleared when this turn settles a clear: the runners then wait for a later turn, as
        // nothing was read for them.
        bool stepRunners = true;
        if (m_pClear->m_nState == CClearTCRequest::kRequested) {
            CVDAMgr* link = Link();
            // The clear is done only when the link's last request was a clear. Any other kind was
            // read for somebody else, so the clear stays pending and the runners step as usual.
            if (IsConnected() != 0 && link->GetLastKind() == VSDA_REQ_CLEAR_CODES) {
                m_pClear->m_nState = CClearTCRequest::kIdle;
                m_pClear->m_nResult = link->GetLastResult();
                events.push_back({EV_STOPPED, 0, {}, nullptr, {}, m_pClear->m_nResult});
                stepRunners = false;
            } else if (IsConnected() == 0) {
                // The clear never reached the vehicle: say so rather than
                // repeat the previous clear's result.
                m_pClear->m_nState = CClearTCRequest::kIdle;
                m_pClear->m_nResult = CClearTCRequest::kNotRun;
                events.push_back({EV_STOPPED, 0, {}, nullptr, {}, CClearTCRequest::kNotRun});
                stepRunners = false;
            }
        }
        for (size_t i = 0; stepRunners && i < m_runners.size(); ++i) {
            IVDUnitProtocol* runner = m_runners[i];
            if (runner->IsInstantRun() == 0) continue;
            const int kind = runner->GetUnitKind();
            const int code = runner->Step();
            tagEvent_t e;
            std::memset(&e, 0, sizeof(e));
            // Provisional, since Deliver looks the index up again.
            e.unitIdx = static_cast<int>(i);
            runner->GetUnitUuid(&e.unit);
            // Code 1 is the begin of a check, 2 a further step, 3 its end and 4 its end by a lost
            // link; any other code raises no event.
            if (code == 1 || code == 2) {
                // Without a current report the step has nothing to show, so no event is sent for
                // it.
                if (runner->GetCurReport(&e.report) != 0) continue;
                if (kind == 2) {
                    e.kind = code == 1 ? EV_TRACE_BEGIN : EV_TRACE_STEP;
                } else {
                    auto* mode = dynamic_cast<IVDUnitProtocolMode*>(runner);
                    e.kind = code == 1 ? EV_MODE_BEGIN : EV_MODE_STEP;
                    if (mode != nullptr) {
                        // Title and progress are copied while the state mutex is held, because the
                        // runner may have moved on by the time the event is delivered.
                        ItemTitle(mode->GetCurItem(), e.title);
                        e.value = mode->GetProgress();
                    }
                }
                events.push_back(e);
            } else if (code == 3) {
                e.kind = EV_FINISHED;
                int n = runner->GetReportCount();
                // The finished report is taken as the last of the runner's list: with five reports
                // it is index 4. When it cannot be got, the end is still reported, with a null
                // report.
                if (n <= 0 || runner->GetReportByIdx(n - 1, &e.report) != 0) e.report = nullptr;
                events.push_back(e);
            } else if (code == 4) {
                // The link dropped inside the check and its report is gone:
                // the check ends, without a report.
                e.kind = EV_FINISHED;
                events.push_back(e);
            }
        }
    }
    Deliver(events);
    return 0;
}

int CVehicleDiagnoseMgr::Pause()
{
    std::vector<IVDUnitProtocol*> runners;
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nInited == 0) return 0;
        runners = m_runners;
        for (IVDUnitProtocol* r : runners) r->SaveReportList(1);
    }
    return 0;
}

int CVehicleDiagnoseMgr::Resume()
{
    return 0;
}

// 1 when an instant request is due: a clear is pending, or an instant runner has a check in
// progress. Runners that are merely polled do not count.
int CVehicleDiagnoseMgr::IsNeedUpdate()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return 0;
    if (m_pClear->m_nState == CClearTCRequest::kRequested) return 1;
    for (IVDUnitProtocol* runner : m_runners) {
        if (runner->IsInstantRun() != 0 && runner->IsChecking() != 0) return 1;
    }
    return 0;
}

int CVehicleDiagnoseMgr::ForceSaveToFileSys()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return 0;
    for (IVDUnitProtocol* runner : m_runners) runner->SaveReportList(1);
    return 0;
}

// ----- checks

int CVehicleDiagnoseMgr::BeginCheckUnit(const _taguuid_t& unit, IVehicleDiagnoseReport** report)
{
    CSysAutoLock lock(m_hMutex);
    // -1 stands for not initialised, not connected or, below, a unit without a runner. A refusal
    // by the runner's Start is passed on as it is and leaves m_runningUnit unchanged.
    if (m_nInited == 0 || IsConnected() == 0) return -1;
    const int idx = FindRunner(unit);
    if (idx < 0) return -1;
    IVDUnitProtocol* runner = m_runners[static_cast<size_t>(idx)];
    int result = runner->Start();
    if (result != 0) return result;
    if (report != nullptr) {
        *report = nullptr;
        runner->GetCurReport(report);
    }
    // Noted because EndCheckUnit is not told which unit to end; it ends the one begun last.
    m_runningUnit = unit;
    return 0;
}

// Ends the check that BeginCheckUnit noted. With keep 0 the runner is stopped and its result is
// returned; otherwise End fills report, and its failure becomes 11. -17 means that no check was
// noted or that its runner is gone.
int CVehicleDiagnoseMgr::EndCheckUnit(int keep, _taguuid_t* report)
{
    if (report != nullptr) std::memset(report, 0, sizeof(*report));
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    const int idx = IsZero(m_runningUnit) ? -1 : FindRunner(m_runningUnit);
    // Cleared before the runner is asked, so a second call gives -17 even when this one fails.
    std::memset(&m_runningUnit, 0, sizeof(m_runningUnit));
    if (idx < 0) return -17;
    IVDUnitProtocol* runner = m_runners[static_cast<size_t>(idx)];
    if (keep == 0) return runner->Stop();
    return runner->End(report) != 0 ? 11 : 0;
}

// Only notes the wish: GetInstantRequest hands the request to the worker, and OnContentUpdated
// takes the result and reports it. While a clear is pending another call returns 0 and adds
// nothing. That is tested before the connection, so it holds also after the link has dropped.
int CVehicleDiagnoseMgr::BeginClearTC()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    if (m_pClear->m_nState == CClearTCRequest::kRequested) return 0;
    if (IsConnected() == 0) return -1;
    m_pClear->m_nState = CClearTCRequest::kRequested;
    return 0;
}

// ----- support tests

int CVehicleDiagnoseMgr::SupportedPids(uint8_t* map) const
{
    // map must hold kVSDAPidBitmapSize bytes. It is zeroed first, so without a link no PID is
    // marked as supported.
    std::memset(map, 0, kVSDAPidBitmapSize);
    CVDAMgr* link = Link();
    if (link == nullptr) return 0;
    link->GetSensor()->GetSupportedPids(map);
    return 1;
}

// Check item 4 needs one of the protocols that Obd2LibIsLegacyProtocol accepts; the other items
// need no more than the connection.
int CVehicleDiagnoseMgr::IsCanRunUnitKind(int checkItem, int* out)
{
    if (out == nullptr) return -4;
    if (m_nInited == 0) return -1;
    *out = IsConnected() != 0 && (checkItem != 4 || Obd2LibIsLegacyProtocol() != 0) ? 1 : 0;
    return 0;
}

int CVehicleDiagnoseMgr::IsSupportModeMonitorItem(int checkItem, int subItem, int* out)
{
    if (out == nullptr) return -4;
    if (m_nInited == 0) return -1;
    *out = 0;
    if (IsConnected() == 0 || (checkItem == 4 && Obd2LibIsLegacyProtocol() == 0)) return 0;
    // Only check item 1 is judged by its sub-item; the others count as supported once the test
    // above has passed.
    if (checkItem != 1) {
        *out = 1;
        return 0;
    }
    IPSChunnel* ps = m_pToolBox->m_pPSChunnel;
    IOSChunnel* os = m_pToolBox->m_pOSChunnel;
    int32_t a = 0, b = 0;
    // Sub-items 1 and 256 need either of two kinds of their phone channel, 257 needs a single one,
    // and 1024, 4096 and 4097 need only the connection. Any other sub-item is turned into a PID
    // and looked up in the vehicle's map. A missing channel leaves a and b at 0, which means not
    // supported.
    switch (subItem) {
    case 1:
        if (ps != nullptr) {
            ps->IsSupportKind(1, &a);
            ps->IsSupportKind(2, &b);
        }
        *out = a != 0 || b != 0 ? 1 : 0;
        return 0;
    case 256:
        if (os != nullptr) {
            os->IsSupport(1, &a);
            os->IsSupport(2, &b);
        }
        *out = a != 0 || b != 0 ? 1 : 0;
        return 0;
    case 257:
        if (os != nullptr) os->IsSupport(3, &a);
        *out = a;
        return 0;
    case 1024:
    case 4096:
    case 4097:
        *out = 1;
        return 0;
    default: {
        uint8_t map[kVSDAPidBitmapSize];
        SupportedPids(map);
        *out = IsPidSupportBit(map, ItemToPid(subItem));
        return 0;
    }
    }
}

// Finds the group the item belongs to and asks the source that supplies it. PS and ES items are
// answered by the phone's channels, also without a vehicle; VS items need the connection and their
// PID in the vehicle's map; apply items are judged by what they are computed from. An item of no
// group gives -1 with *out at 0.
int CVehicleDiagnoseMgr::IsSupportTraceMonitorItem(int itemId, int* out)
{
    if (out == nullptr) return -4;
    if (m_nInited == 0) return -1;
    *out = 0;
    IPSChunnel* ps = m_pToolBox->m_pPSChunnel;
    IOSChunnel* os = m_pToolBox->m_pOSChunnel;
    int32_t v = 0;
    if (IsPSItem(itemId) != 0) {
        if (ps != nullptr) ps->IsSupport(itemId, &v);
        *out = v;
        return 0;
    }
    if (IsESItem(itemId) != 0) {
        // The channel counts from another base than the item ids: an id of 256 would ask for 1.
        if (os != nullptr) os->IsSupport(itemId - 255, &v);
        *out = v;
        return 0;
    }
    uint8_t map[kVSDAPidBitmapSize];
    if (IsVSItem(itemId) != 0) {
        if (IsConnected() == 0) return 0;
        int pid = 0, sub = 0;
        ItemToVSType(itemId, &pid, &sub);
        SupportedPids(map);
        *out = IsPidSupportBit(map, pid);
        return 0;
    }
    if (IsApplyItem(itemId) != 0) {
        int type = 0, sub = 0;
        ItemToApplyType(itemId, &type, &sub);
        // Types 1 to 4 are reported as supported without a look at the link or the phone.
        if (type >= 1 && type <= 4) {
            *out = 1;
        } else if (type >= 5 && type <= 15) {
            if (IsConnected() != 0) {
                SupportedPids(map);
                const int speed = IsPidSupportBit(map, 0x0D);
                // Types 5 to 13 need the speed and a measure of the intake air: either the air
                // flow (0x10) or manifold pressure, intake temperature and engine speed together.
                // Types 14 and 15 need only the speed. A vehicle with 0x0D, 0x0B and 0x0C, but
                // neither 0x0F nor 0x10, therefore supports type 14 but not type 5.
                if (type <= 13) {
                    const int maf = IsPidSupportBit(map, 0x10);
                    const int map3 = IsPidSupportBit(map, 0x0B) && IsPidSupportBit(map, 0x0F) &&
                                     IsPidSupportBit(map, 0x0C);
                    *out = speed != 0 && (maf != 0 || map3 != 0) ? 1 : 0;
                } else {
                    *out = speed;
                }
            }
        } else if (type == 16 || type == 17) {
            // Types 16 and 17 rest on the phone alone, so no connection is asked for. A type above
            // 17 falls through with *out at 0.
            if (ps != nullptr) ps->IsSupportKind(2, &v);
            *out = v;
        }
        return 0;
    }
    return -1;
}

// The return value tells only whether the unit was found: 0 does not mean that all its items are
// supported. That answer is in ids and inOutCount, which the runner fills.
int CVehicleDiagnoseMgr::CheckUnitItemsByIdx(int unitIdx, int* ids, int* inOutCount)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    if (unitIdx < 0 || unitIdx >= static_cast<int>(m_runners.size())) return -4;
    m_runners[static_cast<size_t>(unitIdx)]->GetUnsupportedItems(ids, inOutCount);
    return 0;
}

// Differs from the call by index only in the lookup: an unlisted unit gives -17, where an index
// outside the list gives -4.
int CVehicleDiagnoseMgr::CheckUnitItemsById(const _taguuid_t& unit, int* ids, int* inOutCount)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    const int idx = FindRunner(unit);
    if (idx < 0) return -17;
    m_runners[static_cast<size_t>(idx)]->GetUnsupportedItems(ids, inOutCount);
    return 0;
}

int CVehicleDiagnoseMgr::GetUnitSupportByIdx(int unitIdx, int* condOk, int* allItems, int* anyItem)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    if (unitIdx < 0 || unitIdx >= static_cast<int>(m_runners.size())) return -4;
    m_runners[static_cast<size_t>(unitIdx)]->GetSupportFlags(condOk, allItems, anyItem);
    return 0;
}

int CVehicleDiagnoseMgr::GetUnitSupportById(const _taguuid_t& unit, int* condOk, int* allItems, int* anyItem)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    const int idx = FindRunner(unit);
    if (idx < 0) return -17;
    m_runners[static_cast<size_t>(idx)]->GetSupportFlags(condOk, allItems, anyItem);
    return 0;
}

// ----- report queries

int CVehicleDiagnoseMgr::GetUnitReportCount(const _taguuid_t& unit, int* count)
{
    if (count == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    const int idx = FindRunner(unit);
    if (idx < 0) return -17;
    *count = m_runners[static_cast<size_t>(idx)]->GetReportCount();
    return 0;
}

int CVehicleDiagnoseMgr::GetUnitReportCountInTimeSpan(const _taguuid_t& unit, int begin, int end, int* count,
                                                      int* firstIdx)
{
    if (count == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    *count = 0;
    const int idx = FindRunner(unit);
    if (idx >= 0) {
        int first = 0;
        *count = m_runners[static_cast<size_t>(idx)]->GetReportCountInTimeSpan(begin, end, &first);
        // Written only when the unit has a runner; for an unlisted unit firstIdx keeps the
        // caller's value.
        if (firstIdx != nullptr) *firstIdx = first;
    }
    // An unlisted unit and a span without reports both end here with a count of 0 and -17, so the
    // caller cannot tell them apart.
    return *count == 0 ? -17 : 0;
}

int CVehicleDiagnoseMgr::GetUnitReportInfoByIdx(const _taguuid_t& unit, int idx, tagDiagnoseReportInfo_t* info)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    const int r = FindRunner(unit);
    if (r < 0) return -17;
    return m_runners[static_cast<size_t>(r)]->GetReportInfoByIdx(idx, info);
}

// Asks the runners in turn until one returns 0. Without a success the code of the last runner
// comes back, or -17 when there are no runners.
int CVehicleDiagnoseMgr::GetReportById(const _taguuid_t& report, IVehicleDiagnoseReport** out)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    int result = -17;
    for (IVDUnitProtocol* runner : m_runners) {
        result = runner->GetReportById(report, out);
        if (result == 0) break;
    }
    return result;
}

int CVehicleDiagnoseMgr::IsHasReport(const _taguuid_t& report, int* has)
{
    if (has == nullptr) return -4;
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    *has = 0;
    for (IVDUnitProtocol* runner : m_runners) {
        if (runner->IsHasReport(report) == 1) {
            *has = 1;
            return 0;
        }
    }
    return -17;
}

// ----- upload walk

int CVehicleDiagnoseMgr::GetUploadReportCount(int* count)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    // Collected into a list of its own, so that counting does not disturb a walk over m_uploadList
    // that is under way.
    CDiagnoseReportInfoList scratch;
    for (IVDUnitProtocol* runner : m_runners) runner->GetUploadReportInfos(scratch);
    if (count != nullptr) *count = scratch.GetCount();
    return scratch.GetCount();
}

// Starts the upload walk: it takes a snapshot of the waiting reports and returns the first. The
// caller then marks a sent report with SetCurReportUploaded before NextUploadReport moves on,
// until that returns 5. Reports that begin to wait later are not in the snapshot. -17 means that
// nothing waits.
int CVehicleDiagnoseMgr::BeginUploadReports(tagDataPack_t* pack, _taguuid_t* unit, tagDiagnoseReportInfo_t* info)
{
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nInited == 0) return -1;
        m_uploadList.Clear();
        for (IVDUnitProtocol* runner : m_runners) runner->GetUploadReportInfos(m_uploadList);
        std::memset(&m_cursorUnit, 0, sizeof(m_cursorUnit));
        // One before the first entry, because NextUploadReport advances before it reads.
        m_nCursor = -1;
        if (m_uploadList.GetCount() == 0) return -17;
    }
    return NextUploadReport(pack, unit, info);
}

// Moves the cursor on and packs the report found there. With two reports in the snapshot the
// cursor goes to 0, 1 and then 2, where the call returns 5; further calls leave it at 2, so the
// walk stays ended.
int CVehicleDiagnoseMgr::NextUploadReport(tagDataPack_t* pack, _taguuid_t* unit, tagDiagnoseReportInfo_t* info)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    if (m_nCursor < m_uploadList.GetCount()) ++m_nCursor;
    if (m_nCursor >= m_uploadList.GetCount()) return 5;
    tagDiagnoseReportInfo_t listed;
    m_uploadList.GetItemByIdx(m_nCursor, listed);
    if (info != nullptr) *info = listed;
    // The snapshot does not say which unit a report belongs to, so its runner is searched for
    // here. A report that no runner lists any more gives -17, and as the cursor has already moved,
    // the next call goes on with the following report.
    for (IVDUnitProtocol* runner : m_runners) {
        if (runner->IsHasReport(listed.stReportUuid) != 1) continue;
        runner->GetUnitUuid(&m_cursorUnit);
        if (unit != nullptr) *unit = m_cursorUnit;
        return runner->PackReport(listed.stReportUuid, pack);
    }
    return -17;
}

// Marks the report at the cursor in the runner that NextUploadReport found. Before a walk, after
// its end or when that runner is gone nothing is marked, and the result is still 0.
int CVehicleDiagnoseMgr::SetCurReportUploaded()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return -1;
    const int idx = FindRunner(m_cursorUnit);
    if (idx >= 0 && m_nCursor >= 0 && m_nCursor < m_uploadList.GetCount()) {
        tagDiagnoseReportInfo_t listed;
        m_uploadList.GetItemByIdx(m_nCursor, listed);
        m_runners[static_cast<size_t>(idx)]->SetReportUploaded(listed.stReportUuid);
    }
    return 0;
}

int CVehicleDiagnoseMgr::EndUploadReports()
{
    if (m_nInited == 0) return -1;
    CSysAutoLock lock(m_hMutex);
    m_uploadList.Clear();
    m_nCursor = -1;
    std::memset(&m_cursorUnit, 0, sizeof(m_cursorUnit));
    return 0;
}

// Unpacks the data and lets its content decide which kind of report to build: mode is tried first,
// then trace, and -20 means neither. On success the caller gets the report's reference and has to
// release it.
int CVehicleDiagnoseMgr::CreateReportFromPack(const tagDataPack_t* pack, IVehicleDiagnoseReport** out)
{
    if (pack == nullptr || out == nullptr) return -4;
    // Nothing is handed out on failure or for a pack of another kind.
    *out = nullptr;
    uint8_t* data = nullptr;
    int size = 0;
    int result = UnpackDataPack(pack, &data, &size);
    if (result != 0) return result;
    if (IsModeReportData(data, size) != 0) {
        CVehicleDiagnoseModeReport* report = new CVehicleDiagnoseModeReport(m_pToolBox, nullptr);
        result = report->OpenFromBuffer(data, size);
        // The unpacked buffer is freed on each path, here right after the report was opened from
        // it.
        delete[] data;
        if (result != 0) {
            // A report that could not be opened is released here, and *out keeps its null.
            report->Release();
            return result;
        }
        *out = report;
        return 0;
    }
    if (IsTraceReportData(data, size) != 0) {
        CVehicleDiagnoseTraceReport* report = new CVehicleDiagnoseTraceReport(m_pToolBox, nullptr);
        result = report->OpenFromBuffer(data, size);
        delete[] data;
        if (result != 0) {
            report->Release();
            return result;
        }
        *out = report;
        return 0;
    }
    delete[] data;
    return -20;
}

// ----- unit list events

void CVehicleDiagnoseMgr::OnUpdated(const _taguuid_t&, const _taguuid_t&)
{
}

void CVehicleDiagnoseMgr::OnAdded(const _taguuid_t& vehicle, const _taguuid_t& unit, int index)
{
    if (IsOurVehicle(vehicle) == 0) return;
    CSysAutoLock lock(m_hMutex);
    // When the unit was added while Init was reading the list, its runner may already exist by the
    // time this event gets the mutex; a second one would run the unit twice.
    if (m_nInited == 0 || FindRunner(unit) >= 0) return;
    IVDUnitProtocol* runner = MakeRunner(unit);
    if (runner == nullptr) return;
    // There can be fewer runners than listed units, so the index is limited to the places that
    // exist: with 2 runners an index of 5 becomes 2, which appends.
    index = std::clamp(index, 0, static_cast<int>(m_runners.size()));
    m_runners.insert(m_runners.begin() + index, runner);
}

// Removes more than the runner: RemoveRunnerAt also deletes the unit's report folder. A unit
// without a runner is ignored.
void CVehicleDiagnoseMgr::OnRemoved(const _taguuid_t& vehicle, const _taguuid_t& unit)
{
    if (IsOurVehicle(vehicle) == 0) return;
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return;
    const int idx = FindRunner(unit);
    if (idx >= 0) RemoveRunnerAt(idx);
}

void CVehicleDiagnoseMgr::OnExchangeUnit(const _taguuid_t& vehicle, int a, int b)
{
    if (IsOurVehicle(vehicle) == 0) return;
    CSysAutoLock lock(m_hMutex);
    const int n = static_cast<int>(m_runners.size());
    if (m_nInited == 0 || a < 0 || b < 0 || a >= n || b >= n || a == b) return;
    std::swap(m_runners[static_cast<size_t>(a)], m_runners[static_cast<size_t>(b)]);
}

void CVehicleDiagnoseMgr::OnReplaceUnit(const _taguuid_t& vehicle, int from, int to)
{
    if (IsOurVehicle(vehicle) == 0) return;
    CSysAutoLock lock(m_hMutex);
    const int n = static_cast<int>(m_runners.size());
    if (m_nInited == 0 || from < 0 || from >= n || from == to) return;
    IVDUnitProtocol* runner = m_runners[static_cast<size_t>(from)];
    m_runners.erase(m_runners.begin() + from);
    // The list is one shorter after the erase, so n - 1 is the place behind its last runner. With
    // A, B, C, moving 0 to 2 gives B, C, A.
    to = std::clamp(to, 0, n - 1);
    m_runners.insert(m_runners.begin() + to, runner);
}

void CVehicleDiagnoseMgr::OnUpdatedAll()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return;
    // The event does not say what changed, so the runners are compared with the whole list.
    SyncRunners();
}

// Brings the runners in line with the vehicle's list: it first drops those whose unit has left,
// then walks the list and creates or moves a runner for each place. Runners A, B, C and the list
// C, A, D lose B, move C to slot 0, find A already at slot 1 and get a new D at slot 2. Runners
// that stay are moved, not rebuilt, so they keep their state. The caller holds the state mutex.
void CVehicleDiagnoseMgr::SyncRunners()
{
    CDiagnoseUnitCtrl* ctrl = UnitCtrl();
    if (ctrl == nullptr) return;
    const _taguuid_t vehicle = *m_pToolBox->GetUuid();
    // Goes backwards so that a removal does not shift the runners still to be looked at.
    for (int i = static_cast<int>(m_runners.size()) - 1; i >= 0; --i) {
        _taguuid_t unit;
        m_runners[static_cast<size_t>(i)]->GetUnitUuid(&unit);
        int has = 0;
        ctrl->IsVehicleHasUnit(vehicle, unit, &has);
        if (has == 0) RemoveRunnerAt(i);
    }
    int count = 0;
    ctrl->GetVehicleUnitCount(vehicle, &count);
    int slot = 0;   // runners are laid out in list order; units without runner are skipped
    for (int j = 0; j < count; ++j) {
        _taguuid_t unit;
        if (ctrl->GetVehicleUnitByIdx(vehicle, j, &unit) != 0) break;
        const int at = FindRunner(unit);
        if (at < 0) {
            IVDUnitProtocol* runner = MakeRunner(unit);
            if (runner == nullptr) continue;
            m_runners.insert(m_runners.begin() + slot, runner);
        } else if (at != slot) {
            // The slots below are already settled, so in a list without repeats this runner lies
            // behind slot, and taking it out does not shift the place where it goes in.
            IVDUnitProtocol* runner = m_runners[static_cast<size_t>(at)];
            m_runners.erase(m_runners.begin() + at);
            m_runners.insert(m_runners.begin() + slot, runner);
        }
        ++slot;
    }
}

} // namespace Obd2Core
