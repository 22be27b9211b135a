/*
 * Runs a vehicle's warning rules against live data while a tour is recorded. Init registers with
 * the unit controller and builds m_pUnits, one evaluator per unit that loads; the list events then
 * keep it in step. Process compares the tour now recording with m_pTour and either starts the
 * statistic tools, ends them or runs an evaluation turn, which feeds the tools first and then asks
 * the evaluators, passing what fires to the listener. GetPollRequest collects the PIDs they need.
 * The state mutex guards list, tools and tour, the listener mutex the listener pointer.
 */
#include "core/diagnosis/CVehicleWarningMgr.h"

#include <cstring>
#include <vector>

#include "core/diagnosis/CWarningUnitCtrl.h"
#include "core/diagnosis/IVehicleRecordingTourSource.h"
#include "core/foundation/CToolBox.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAMgr.h"
#include "core/link/CVehicleToolBox.h"
#include "core/link/IOSChunnel.h"
#include "core/link/IPSChunnel.h"
#include "systemlib/system/CSysAutoLock.h"

namespace Obd2Core {

// The fuel tool made here has no tool box yet; it keeps m_pFuel non-null until Init replaces it.
CVehicleWarningMgr::CVehicleWarningMgr()
    : m_pToolBox(nullptr), m_pListen(nullptr), m_hListenMutex(SysCreateMutex()), m_hMutex(SysCreateMutex()),
      m_nInited(0), m_pFuel(new CVSAssistToolFuel(nullptr)), m_pUnits(nullptr), m_pTour(nullptr)
{
}

CVehicleWarningMgr::~CVehicleWarningMgr()
{
    // The vehicle manager runs Uninit first; a forgotten one must not leave
    // this manager registered with the controller.
    Uninit();
    delete m_pFuel;
    SysCloseMutex(m_hMutex);
    SysCloseMutex(m_hListenMutex);
}

// Null when a link of the chain is absent (no tool box before Init, no core tools, no controller)
// or when the controller is of another class, so callers have to test the result.
CWarningUnitCtrl* CVehicleWarningMgr::UnitCtrl() const
{
    CToolBox* core = m_pToolBox != nullptr ? m_pToolBox->GetCoreTools() : nullptr;
    IWarningUnitCtrl* ctrl = core != nullptr ? core->GetWarningUnitCtrl() : nullptr;
    return ctrl != nullptr ? dynamic_cast<CWarningUnitCtrl*>(ctrl) : nullptr;
}

int CVehicleWarningMgr::IsForMe(const _taguuid_t& vehicle) const
{
    return m_pToolBox != nullptr && std::memcmp(&vehicle, m_pToolBox->GetUuid(), sizeof(vehicle)) == 0 ? 1 : 0;
}

// GetUnitByUuid hands over a reference that is released at the end here; the evaluator has taken
// its own by then. A unit that is not a warning unit also gives null.
CVehicleWarningUnit* CVehicleWarningMgr::MakeUnit(CWarningUnitCtrl* ctrl, const _taguuid_t& unit)
{
    IUnitBase* base = nullptr;
    if (ctrl == nullptr || ctrl->GetUnitByUuid(unit, &base) != 0 || base == nullptr) {
        return nullptr;
    }
    IWarningUnit* warning = dynamic_cast<IWarningUnit*>(base);
    CVehicleWarningUnit* made = nullptr;
    if (warning != nullptr) {
        // The evaluator keeps these pointers into the manager, so it must not outlive the manager,
        // nor may m_pFuel be replaced while evaluators exist. The order has to match the fields of
        // Tools, since the list is positional.
        const CVehicleWarningUnit::Tools tools = {&m_psDistance, &m_psAccSpeed, m_pFuel,      &m_continueDrive,
                                                  &m_continueIdle, &m_accSpeed,  &m_warmUp, &m_driveTime,
                                                  &m_idleTime,     &m_distance};
        made = new CVehicleWarningUnit(warning, tools);
    }
    base->Release();
    return made;
}

// ----- IVehicleWarningMgr

int CVehicleWarningMgr::SetListener(IVehicleWarningMgrListen* listener)
{
    CSysAutoLock lock(m_hListenMutex);
    m_pListen = listener;
    return 0;
}

int CVehicleWarningMgr::ClearListener()
{
    // EvaluationTurn holds the same mutex around OnWarning, so once this returns no call to the
    // old listener is still running on another thread.
    CSysAutoLock lock(m_hListenMutex);
    m_pListen = nullptr;
    return 0;
}

// ----- IKestrovanePrototal

int CVehicleWarningMgr::Init(CVehicleToolBox* toolBox)
{
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nInited != 0) return 0;
        if (toolBox == nullptr) return -4;
        m_pToolBox = toolBox;
        // The fuel tool reads the vehicle's fuel setting from the tool box.
        delete m_pFuel;
        m_pFuel = new CVSAssistToolFuel(toolBox);
    }
    // Registered before the list is read: an event that comes before the
    // list is loaded is ignored (not initialised yet) and the load below sees
    // its result.
    CWarningUnitCtrl* ctrl = UnitCtrl();
    if (ctrl != nullptr) ctrl->RegUnitsListener(this);
    const _taguuid_t vehicle = *toolBox->GetUuid();
    std::vector<_taguuid_t> dangling;
    int loaded = 0;
    {
        CSysAutoLock lock(m_hMutex);
        // Tested again because the mutex was free during the registration, and another Init may
        // have built the list in between.
        if (m_nInited != 0) return 0;
        m_pUnits = new UnitList();
        int n = 0;
        if (ctrl != nullptr) ctrl->GetVehicleUnitCount(vehicle, &n);
        for (int i = 0; i < n; ++i) {
            _taguuid_t id{};
            if (ctrl->GetVehicleUnitByIdx(vehicle, i, &id) != 0) continue;
            CVehicleWarningUnit* unit = MakeUnit(ctrl, id);
            if (unit != nullptr) {
                m_pUnits->InsertItem(m_pUnits->GetCount(), unit);
            } else if (ctrl->IsUnitListTrusted() == 0 || ctrl->IsUnitListed(id) != 0) {
                // Listed but not loadable (a damaged unit file), or a list
                // that could not be read: the warning cannot fire this run,
                // which is said once here, and its entry stays.
                char text[33];
                SysUuidToStr(&id, text);
                SysLog("CVehicleWarningMgr: warning unit %s of %s cannot be loaded and does not fire\n", text,
                       toolBox->GetVehicleDir());
            } else {
                // Reached only when the controller's list is trusted and does not name the unit.
                // With a damaged list the same miss proves nothing about the entry, so it is kept.
                dangling.push_back(id);
            }
        }
        loaded = m_pUnits->GetCount();
        // Set under the same lock that filled the list: an event that waited for the mutex meets a
        // complete list, and an OnAdded for a unit just loaded ends at its duplicate test.
        m_nInited = 1;
    }
    if (ctrl != nullptr && ctrl->IsUnitListRebuilt() != 0) {
        // Nothing in the vehicle's folder names its warnings: they stay off
        // until the cloud's list or the user sets them again.
        SysLog("CVehicleWarningMgr: the warning unit list was rebuilt without the vehicles' lists; "
               "%s has %d warnings until they are set again\n",
               toolBox->GetVehicleDir(), loaded);
    } else if (ctrl != nullptr && ctrl->IsUnitListTrusted() == 0) {
        SysLog("CVehicleWarningMgr: the warning unit list is damaged; %d warnings of %s loaded\n",
               loaded, toolBox->GetVehicleDir());
    }
    // Entries whose unit the controller cannot give leave the vehicle's list.
    // Removing notifies the listeners under the controller's listener lock,
    // so it happens outside the state mutex.
    for (const _taguuid_t& id : dangling) {
        // The controller cannot be null here: without one the count stays 0 and nothing is
        // collected.
        ctrl->RemoveVehicleUnit(vehicle, id);
    }
    return 0;
}

int CVehicleWarningMgr::Uninit()
{
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nInited == 0) return 0;
    }
    // Unregistering comes before the list is deleted and with the state mutex free. An event
    // already under way can finish, and one that gets in before the second lock still finds a
    // whole list.
    CWarningUnitCtrl* ctrl = UnitCtrl();
    if (ctrl != nullptr) ctrl->UnregUnitsListener(this);
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return 0;
    EndTour();
    delete m_pUnits;
    m_pUnits = nullptr;
    m_nInited = 0;
    return 0;
}

void CVehicleWarningMgr::BeginTools()
{
    // Without a link or a sensor the bitmap stays zero and the tools begin with no supported PID.
    // The two position tools do not depend on PIDs and take no bitmap.
    uint8_t supported[kVSDAPidBitmapSize] = {};
    CVDAMgr* vda = m_pToolBox->m_pVDAMgr;
    if (vda != nullptr && vda->GetSensor() != nullptr) vda->GetSensor()->GetSupportedPids(supported);
    m_pFuel->Begin(supported);
    m_continueDrive.Begin(supported);
    m_continueIdle.Begin(supported);
    m_accSpeed.Begin(supported);
    m_warmUp.Begin(supported);
    m_driveTime.Begin(supported);
    m_idleTime.Begin(supported);
    m_distance.Begin(supported);
    m_psAccSpeed.Begin();
    m_psDistance.Begin();
}

void CVehicleWarningMgr::EndTools()
{
    m_psDistance.End();
    m_psAccSpeed.End();
    m_pFuel->End();
    m_continueDrive.End();
    m_continueIdle.End();
    m_accSpeed.End();
    m_warmUp.End();
    m_driveTime.End();
    m_idleTime.End();
    m_distance.End();
}

void CVehicleWarningMgr::EndTour()
{
    if (m_pTour == nullptr) return;
    EndTools();
    m_pTour->Release();
    m_pTour = nullptr;
    // The evaluators' times belong to the tour that ended. Without the reset, a rule with a span
    // of 600 s that fired 60 s before the end could stay silent for up to 540 s of the next tour.
    for (int i = 0; m_pUnits != nullptr && i < m_pUnits->GetCount(); ++i) {
        m_pUnits->GetItemPtrByIdx(i)->ResetTimings();
    }
}

// Answers 10 when there was nothing to do and 0 after a change of tour or an evaluation. A change
// from tour A to tour B takes three turns: the first ends A, the second takes up B and starts the
// tools, the third evaluates.
int CVehicleWarningMgr::Process()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return 10;
    IVehicleRecordingTourSource* source = IVehicleRecordingTourSource::FromSampleMgr(m_pToolBox->m_pSampleMgr);
    ITourSample* tour = nullptr;
    if (source == nullptr || source->GetRecordingTourSample(&tour) != 0) tour = nullptr;
    int result = 0;
    if (tour == nullptr && m_pTour == nullptr) {
        result = 10;
    } else if (tour == nullptr || (m_pTour != nullptr && tour != m_pTour)) {
        // The tour ended, or another one runs: that one is taken up next turn.
        EndTour();
    } else if (m_pTour == nullptr) {
        // A tour began: its statistics start; nothing is evaluated this turn.
        tour->AddRef();
        m_pTour = tour;
        BeginTools();
    } else {
        result = EvaluationTurn();
    }
    if (tour != nullptr) tour->Release();
    return result;
}

int CVehicleWarningMgr::EvaluationTurn()
{
    CVDAMgr* vda = m_pToolBox->m_pVDAMgr;
    if (vda == nullptr || vda->GetState() != VEHICLE_STATE_CONNECTED) return 10;
    CVDAActorSensor* sensor = vda->GetSensor();
    CVehicleWarningUnit::Turn turn;
    // Zeroed so that hasPS, hasES and gps stay 0 unless a read below succeeds; the evaluators take
    // 0 as no value.
    std::memset(&turn, 0, sizeof(turn));
    if (sensor != nullptr) {
        sensor->GetValues(&turn.vs.stValues);
        sensor->GetRequestedPids(turn.requested);
    }
    // The statistics advance only after a PID request that succeeded, and get that request's own
    // bitmap with the values. After another kind of request or a failed one they stand still,
    // while the rules below are evaluated all the same.
    if (vda->GetLastKind() == VSDA_REQ_PIDS && vda->GetLastResult() == 0) {
        uint8_t bitmap[kVSDAPidBitmapSize];
        std::memcpy(bitmap, vda->GetLastParam(), sizeof(bitmap));
        const tagVSSample_t* values = &turn.vs;
        m_pFuel->AddSample(values, bitmap, 0, 0);
        m_continueDrive.AddSample(values, bitmap, 0, 0);
        m_continueIdle.AddSample(values, bitmap, 0, 0);
        m_accSpeed.AddSample(values, bitmap, 0, 0);
        m_warmUp.AddSample(values, bitmap, 0, 0);
        m_driveTime.AddSample(values, bitmap, 0, 0);
        m_idleTime.AddSample(values, bitmap, 0, 0);
        m_distance.AddSample(values, bitmap, 0, 0);
    }
    turn.ps = m_pToolBox->m_pPSChunnel;
    // The position tools are fed only with a record read in this turn, so a failed read adds no
    // sample to them.
    if (turn.ps != nullptr && turn.ps->GetData(&turn.psRec) == 0) {
        turn.hasPS = 1;
        m_psAccSpeed.AddSample(&turn.psRec, 0);
        m_psDistance.AddSample(&turn.psRec, 0);
    }
    int32_t gps = 0;
    // The return value tells whether the question could be answered, gps holds the answer. Both
    // are needed before the items derived from positions count as available.
    if (turn.ps != nullptr && turn.ps->IsSupportKind(2, &gps) == 0 && gps != 0) turn.gps = 1;
    turn.os = m_pToolBox->m_pOSChunnel;
    if (turn.os != nullptr && turn.os->GetData(&turn.esRec) == 0) turn.hasES = 1;

    // Runs after the tools were fed, so derived items already include this turn's sample. A unit
    // gives one warning per turn at the most.
    for (int i = 0; i < m_pUnits->GetCount(); ++i) {
        CVehicleWarningUnit* unit = m_pUnits->GetItemPtrByIdx(i);
        int32_t kind = 0;
        char16_t text[kWarningTextUnits];
        std::memset(text, 0, sizeof(text));
        if (unit->Evaluate(turn, &kind, text) == 0) continue;
        // Taken per call and inside the state mutex, which fixes the lock order. The text is a
        // local buffer, so a listener that needs it later has to copy it, and a slow listener
        // holds up the list events too.
        CSysAutoLock lock(m_hListenMutex);
        if (m_pListen != nullptr) m_pListen->OnWarning(&unit->GetUnitUuid(), kind, text);
    }
    return 0;
}

// The first request stays empty; the PIDs of all evaluators are gathered in the second one's
// bitmap, so a PID needed by two rules is asked for once. Before Init the second is a PID request
// without PIDs.
int CVehicleWarningMgr::GetPollRequest(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second)
{
    CSysAutoLock lock(m_hMutex);
    std::memset(first, 0, sizeof(*first));
    std::memset(second, 0, sizeof(*second));
    second->nKind = VSDA_REQ_PIDS;
    if (m_nInited == 0) return 0;
    uint8_t supported[kVSDAPidBitmapSize] = {};
    CVDAMgr* vda = m_pToolBox->m_pVDAMgr;
    if (vda != nullptr && vda->GetSensor() != nullptr) vda->GetSensor()->GetSupportedPids(supported);
    for (int i = 0; i < m_pUnits->GetCount(); ++i) {
        m_pUnits->GetItemPtrByIdx(i)->AddPollPids(supported, second->ucPids);
    }
    return 0;
}

int CVehicleWarningMgr::OnContentUpdated(const _tagVSDAContentRequest_t*) { return 10; }

int CVehicleWarningMgr::GetInstantRequest(_tagVSDAContentRequest_t* request)
{
    std::memset(request, 0, sizeof(*request));
    return -17;
}

int CVehicleWarningMgr::Pause() { return 0; }
int CVehicleWarningMgr::Resume() { return 0; }
int CVehicleWarningMgr::ForceSaveToFileSys() { return 0; }
int CVehicleWarningMgr::IsNeedUpdate() { return 0; }

// ----- list events of the warning-unit controller

void CVehicleWarningMgr::OnUpdated(const _taguuid_t& vehicle, const _taguuid_t& unit)
{
    if (IsForMe(vehicle) == 0) return;
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return;
    const int at = m_pUnits->FindIdxByKey(unit);
    if (at >= 0) m_pUnits->RemoveItemByIdx(at, 0);
    CVehicleWarningUnit* made = MakeUnit(UnitCtrl(), unit);
    // The new evaluator takes the place of the old one: a unit at index 2 stays at index 2. One
    // that had no evaluator so far goes to the front, and one that can no longer be made simply
    // drops out.
    if (made != nullptr) m_pUnits->InsertItem(at >= 0 ? at : 0, made);
}

void CVehicleWarningMgr::OnAdded(const _taguuid_t& vehicle, const _taguuid_t& unit, int index)
{
    if (IsForMe(vehicle) == 0) return;
    CSysAutoLock lock(m_hMutex);
    // A unit that already has an evaluator keeps it, with its place and its firing times.
    if (m_nInited == 0 || m_pUnits->FindIdxByKey(unit) >= 0) return;
    CVehicleWarningUnit* made = MakeUnit(UnitCtrl(), unit);
    if (made != nullptr) m_pUnits->InsertItem(index, made);
}

void CVehicleWarningMgr::OnRemoved(const _taguuid_t& vehicle, const _taguuid_t& unit)
{
    if (IsForMe(vehicle) == 0) return;
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return;
    m_pUnits->RemoveItemByKey(unit, 0);
}

void CVehicleWarningMgr::OnExchangeUnit(const _taguuid_t& vehicle, int a, int b)
{
    if (IsForMe(vehicle) == 0) return;
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return;
    m_pUnits->ExchangeItemByIdx(a, b);
}

void CVehicleWarningMgr::OnReplaceUnit(const _taguuid_t& vehicle, int from, int to)
{
    if (IsForMe(vehicle) == 0) return;
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return;
    m_pUnits->ReplaceItemByIdx(from, to);
}

// The event names no vehicle, so there is no IsForMe test and the list is built anew. New
// evaluators start without firing times. Unlike in Init, an entry that gives no evaluator is
// passed over without a log line and stays in the vehicle's list.
void CVehicleWarningMgr::OnUpdatedAll()
{
    CSysAutoLock lock(m_hMutex);
    if (m_nInited == 0) return;
    m_pUnits->Clear(0);
    CWarningUnitCtrl* ctrl = UnitCtrl();
    if (ctrl == nullptr) return;
    const _taguuid_t vehicle = *m_pToolBox->GetUuid();
    int n = 0;
    ctrl->GetVehicleUnitCount(vehicle, &n);
    for (int i = 0; i < n; ++i) {
        _taguuid_t id{};
        if (ctrl->GetVehicleUnitByIdx(vehicle, i, &id) != 0) continue;
        CVehicleWarningUnit* made = MakeUnit(ctrl, id);
        if (made != nullptr) m_pUnits->InsertItem(m_pUnits->GetCount(), made);
    }
}

int CVehicleWarningMgr::GetUnitCount()
{
    CSysAutoLock lock(m_hMutex);
    return m_pUnits != nullptr ? m_pUnits->GetCount() : 0;
}

int CVehicleWarningMgr::GetUnitUuidByIdx(int idx, _taguuid_t* unit)
{
    CSysAutoLock lock(m_hMutex);
    CVehicleWarningUnit* u = m_pUnits != nullptr ? m_pUnits->GetItemPtrByIdx(idx) : nullptr;
    if (u == nullptr || unit == nullptr) return -4;
    *unit = u->GetUnitUuid();
    return 0;
}

} // namespace Obd2Core
