/*
 * Runs one trace unit against live data: it waits until the begin condition holds, records the
 * unit's items and finishes when the end condition holds. GetRequests names the PIDs to poll and
 * Step makes one turn with what was read since, so a caller alternates the two. The assist tools
 * accumulate times, distances and fuel across turns and are shared by recording and conditions. A
 * condition is tested against m_values, which BuildValues has to fill for that tree before
 * WalkNode runs. Finished and failed runs stay as they are until Reset, TakeReport or End.
 */
#include "core/diagnosis/CVDTUnitWatcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/dashboard/DataItemOps.h"
#include "core/diagnosis/CVehicleDiagnoseTraceReport.h"
#include "core/diagnosis/DiagnoseTraceLeafCond.h"
#include "core/diagnosis/IDiagnoseTraceUnit.h"
#include "core/foundation/CommonTools.h"
#include "core/foundation/DataItemTable.h"
#include "core/samples/VSItem.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAMgr.h"
#include "core/link/CVehicleToolBox.h"
#include "core/link/IOSChunnel.h"
#include "core/link/IPSChunnel.h"

namespace Obd2Core {

namespace {

constexpr int kPidSpeed = 0x0D;
constexpr int kPidEngineSpeed = 0x0C;
constexpr int kPidO2Present4 = 0x13;
constexpr int kConnected = 3;
// Trees of stored units are at most 32 levels deep; the walks stop further
// down whatever a tree handed to them holds.
constexpr int kMaxDepth = 64;

void SetInt(tagMonitorValue_t* out, int64_t value)
{
    *out = tagMonitorValue_t{};
    out->iKind = MONITOR_VALUE_INT;
    out->iValue = static_cast<int32_t>(value);
}

void SetReal(tagMonitorValue_t* out, double value)
{
    *out = tagMonitorValue_t{};
    out->iKind = MONITOR_VALUE_REAL;
    out->dValue = value;
}

// Types count from 1 and the highest bit comes first: type 10 is byte 1, mask 0x40. The range test
// keeps the index within 32 bytes.
bool CarriesType(const uint8_t* support, int type)
{
    return type >= 1 && type <= 256 && (support[(type - 1) / 8] & (0x80 >> ((type - 1) % 8))) != 0;
}

// Reals closer than 1e-6 count as equal, so rounding noise does not produce a new sample. Values
// of different kinds always differ.
bool Differs(const tagMonitorValue_t& a, const tagMonitorValue_t& b)
{
    if (a.iKind != b.iKind) return true;
    switch (a.iKind) {
    case MONITOR_VALUE_REAL: return std::abs(a.dValue - b.dValue) >= 1e-6;
    case MONITOR_VALUE_POINT: return a.ptValue.x != b.ptValue.x || a.ptValue.y != b.ptValue.y;
    default: return a.iValue != b.iValue;
    }
}

// Keeps the order of first appearance, and so the order in which items are later polled and
// reported.
void AddOnce(std::vector<int32_t>* ids, int32_t id)
{
    if (std::find(ids->begin(), ids->end(), id) == ids->end()) ids->push_back(id);
}

// Leaf items of a tree, a node's children before its own leaves.
void TreeItems(const tagDiagnoseTraceCond_t& node, std::vector<int32_t>* ids, int depth)
{
    // A node at depth 64 still gives its leaves, but its children are not entered. AddValues and
    // WalkNode use the same limit.
    for (int i = 0; node.pChildren != nullptr && i < node.iChildCount && depth < kMaxDepth; ++i) {
        TreeItems(node.pChildren[i], ids, depth + 1);
    }
    const auto* leaves = static_cast<const tagDiagnoseTraceLeafCond_t*>(node.pLeaves);
    for (int i = 0; leaves != nullptr && i < node.iLeafCount; ++i) AddOnce(ids, leaves[i].iItemId);
}

// This test and the two after it split the derived items at offsets 0 to 16 into three groups by
// what they need: fuel PIDs, vehicle speed or a position. An item added to DerivedValue also has
// to join one of the groups, or ConditionValue yields no value for it and it counts as not
// examined for support.
bool IsFuelItem(int id) { return id >= kApplyItemFirst + 4 && id <= kApplyItemFirst + 12; }
bool IsSpeedItem(int id)
{
    return (id >= kApplyItemFirst && id <= kApplyItemFirst + 3) || id == kApplyItemFirst + 13 ||
           id == kApplyItemFirst + 14;
}
bool IsPositionDerivedItem(int id) { return id == kApplyItemFirst + 15 || id == kApplyItemFirst + 16; }

} // namespace

// Only the node itself is looked at: a root with one child that is itself empty does not count as
// empty.
int IsEmptyTraceCond(const tagDiagnoseTraceCond_t& node)
{
    return node.iLeafCount <= 0 && node.iChildCount <= 0 ? 1 : 0;
}

// The watcher holds a reference on the unit for its whole life. None is taken here on the tool box
// or the list, which must outlive it.
CVDTUnitWatcher::CVDTUnitWatcher(CVehicleToolBox* toolBox, IDiagnoseTraceUnit* unit, CVDUnitReportMgrInfo* list)
    : m_pToolBox(toolBox), m_pUnit(unit), m_nState(kIdle), m_pReport(nullptr), m_fuel(toolBox), m_begin{}, m_end{},
      m_nFirstTurn(0), m_pList(list)
{
    if (m_pUnit != nullptr) m_pUnit->AddRef();
}

// A run still recording is let go without FinishAndSave being called here; a caller who wants to
// keep it uses End first.
CVDTUnitWatcher::~CVDTUnitWatcher()
{
    if (m_pReport != nullptr) m_pReport->Release();
    DropTrees();
    if (m_pUnit != nullptr) m_pUnit->Release();
}

// The structs are cleared after they are destroyed, so that a second call, such as the
// destructor's after Reset, finds empty trees and not freed pointers.
void CVDTUnitWatcher::DropTrees()
{
    DestroyDiagnoseTraceCond(&m_begin);
    DestroyDiagnoseTraceCond(&m_end);
    m_begin = tagDiagnoseTraceCond_t{};
    m_end = tagDiagnoseTraceCond_t{};
}

int CVDTUnitWatcher::IsConnected() const
{
    CVDAMgr* vda = m_pToolBox != nullptr ? m_pToolBox->m_pVDAMgr : nullptr;
    return vda != nullptr && vda->GetState() == kConnected ? 1 : 0;
}

// Everything is zeroed first, so a missing link, sensor or channel reads as not connected, not
// supported or without data. The parts argument chooses the costlier or thread-bound sources; with
// 0 only the link state and the sensor's values and PID maps are read.
void CVDTUnitWatcher::ReadInputs(Inputs* in, int parts) const
{
    std::memset(in, 0, sizeof(*in));
    CVDAMgr* vda = m_pToolBox != nullptr ? m_pToolBox->m_pVDAMgr : nullptr;
    if (vda != nullptr) {
        in->connected = vda->GetState() == kConnected ? 1 : 0;
        CVDAActorSensor* sensor = vda->GetSensor();
        if (sensor != nullptr) {
            sensor->GetValues(&in->vs.stValues);
            sensor->GetSupportedPids(in->supported);
            sensor->GetRequestedPids(in->requested);
        }
        // The last executed request belongs to the worker's thread: only its
        // turns read it, never the support questions of the online side.
        if ((parts & kReadLast) != 0 && vda->GetLastKind() == VSDA_REQ_PIDS && vda->GetLastResult() == 0) {
            // Tells that the last request was a PID read that succeeded, and lastPids names the
            // PIDs it asked for. Without it the sensor values may be older than this turn.
            in->fresh = 1;
            std::memcpy(in->lastPids, vda->GetLastParam(), sizeof(in->lastPids));
        }
    }
    if ((parts & kReadChannels) == 0 || m_pToolBox == nullptr) return;
    IPSChunnel* ps = m_pToolBox->m_pPSChunnel;
    if (ps != nullptr) {
        in->hasPS = ps->GetData(&in->ps) == 0 ? 1 : 0;
        int32_t gps = 0;
        in->gps = ps->IsSupportKind(2, &gps) == 0 && gps != 0 ? 1 : 0;
    }
    IOSChunnel* os = m_pToolBox->m_pOSChunnel;
    if (os != nullptr) in->hasES = os->GetData(&in->es) == 0 ? 1 : 0;
}

// ----- run

int CVDTUnitWatcher::Start()
{
    // A finished or failed watcher has to be reset before it can start again.
    if (m_nState != kIdle || m_pUnit == nullptr) return 0;
    auto* report = new CVehicleDiagnoseTraceReport(m_pToolBox, m_pList);
    if (report->CreateNew(m_pUnit) != 0) {
        report->Release();
        return 0;
    }
    // The old report goes only now that the new one exists, so a failed CreateNew leaves the
    // watcher unchanged.
    if (m_pReport != nullptr) m_pReport->Release();
    m_pReport = report;
    m_nFirstTurn = 1;
    // The getters below fill the structs with trees the watcher owns, so the former trees have to
    // be freed first.
    DropTrees();
    m_pUnit->GetBeginCond(&m_begin);
    m_pUnit->GetEndCond(&m_end);
    m_nState = kWaiting;
    return 1;
}

// The turn that goes from waiting to recording returns 1 and a turn that keeps waiting returns 0.
// Later turns return the state they end in. An idle turn returns 0 even when it has just started a
// run, whose first real turn is the next call.
int CVDTUnitWatcher::Step()
{
    const int before = m_nState;
    if (before == kIdle) {
        if (IsAutoStart() != 0) Start();
        return 0;
    }
    if (before == kFinished || before == kFailed) return before;
    Process();
    if (before == kWaiting) {
        if (m_nState == kRecording) return 1;
        if (m_nState == kWaiting) return 0;
        return m_nState;
    }
    return m_nState;
}

void CVDTUnitWatcher::Process()
{
    if (m_nState == kWaiting) {
        WaitingStep();
    } else if (m_nState == kRecording) {
        // Recording comes before the stop check, so the values that fulfil the end condition are
        // still in the report when it is closed. StopCheck reads its inputs again but does not
        // feed the tools, which would otherwise count one reading twice.
        RecordingStep();
        StopCheck();
    }
}

// With 0 here an idle Step starts nothing, and a run begins only through a call of Start.
int CVDTUnitWatcher::IsAutoStart()
{
    return 0;
}

void CVDTUnitWatcher::GetIdleRequest(_tagVSDAContentRequest_t*)
{
}

// Both requests are zeroed first, so one that is not filled stays empty. The first serves a run,
// the second an idle watcher.
void CVDTUnitWatcher::GetRequests(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second)
{
    if (first != nullptr) std::memset(first, 0, sizeof(*first));
    if (second != nullptr) std::memset(second, 0, sizeof(*second));
    if (m_nState == kWaiting || m_nState == kRecording) {
        if (first != nullptr) BuildPollRequest(first);
    } else if (m_nState == kIdle) {
        // The pointer is passed on as received and may be null.
        GetIdleRequest(second);
    }
}

void CVDTUnitWatcher::TakeReport(CVehicleDiagnoseTraceReport** out)
{
    if (out != nullptr) {
        *out = m_pReport;
        // The caller's reference is added before Reset gives up the watcher's own; in the other
        // order the report could be destroyed in between.
        if (m_pReport != nullptr) m_pReport->AddRef();
    }
    Reset();
}

void CVDTUnitWatcher::GetCurReport(CVehicleDiagnoseTraceReport** out)
{
    if (out == nullptr) return;
    *out = m_pReport;
    if (m_pReport != nullptr) m_pReport->AddRef();
}

// Discards the run: the report is released without being finished or saved. It may be called in
// any state.
void CVDTUnitWatcher::Reset()
{
    EndTools();
    DropTrees();
    if (m_pReport != nullptr) m_pReport->Release();
    m_pReport = nullptr;
    m_nState = kIdle;
    m_nFirstTurn = 0;
}

// The person ends the run and keeps what it recorded, whatever its stop
// condition: a run with one has no other way to keep a recording whose stop
// never comes, and dropping it here lost what the person asked to keep.
// Nothing recorded yet (still waiting) keeps nothing.
int CVDTUnitWatcher::End(CVehicleDiagnoseTraceReport** out)
{
    if (out != nullptr) *out = nullptr;
    if (m_nState != kRecording) {
        Reset();
        return 0;
    }
    EndTools();
    DropTrees();
    // The report has to be finished before TakeReport, whose Reset drops the watcher's reference
    // and sets the state back to idle. With a null out the report is still finished, but no
    // reference is handed over.
    m_pReport->FinishAndSave();
    m_nState = kFinished;
    TakeReport(out);
    return 1;
}

// ----- tools

void CVDTUnitWatcher::BeginTools(const uint8_t* supported)
{
    // Tools fed by the vehicle get its supported PIDs; the two fed by the position channel need
    // none.
    m_fuel.Begin(supported);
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

// Reset calls this in any state, so each End has to cope with a tool that was not begun.
void CVDTUnitWatcher::EndTools()
{
    m_psDistance.End();
    m_psAccSpeed.End();
    m_fuel.End();
    m_continueDrive.End();
    m_continueIdle.End();
    m_accSpeed.End();
    m_warmUp.End();
    m_driveTime.End();
    m_idleTime.End();
    m_distance.End();
}

void CVDTUnitWatcher::FeedTools(const Inputs& in)
{
    // Vehicle tools get a sample only after a new read, since feeding an old reading again would
    // add to their totals. The position tools do not depend on the vehicle read and are fed
    // whenever the channel has data.
    if (in.fresh != 0) {
        m_fuel.AddSample(&in.vs, in.lastPids, 0, 0);
        m_continueDrive.AddSample(&in.vs, in.lastPids, 0, 0);
        m_continueIdle.AddSample(&in.vs, in.lastPids, 0, 0);
        m_accSpeed.AddSample(&in.vs, in.lastPids, 0, 0);
        m_warmUp.AddSample(&in.vs, in.lastPids, 0, 0);
        m_driveTime.AddSample(&in.vs, in.lastPids, 0, 0);
        m_idleTime.AddSample(&in.vs, in.lastPids, 0, 0);
        m_distance.AddSample(&in.vs, in.lastPids, 0, 0);
    }
    if (in.hasPS != 0) {
        m_psAccSpeed.AddSample(&in.ps, 0);
        m_psDistance.AddSample(&in.ps, 0);
    }
}

// ----- turns

void CVDTUnitWatcher::WaitingStep()
{
    // A lost link fails the run even before anything was recorded.
    if (IsConnected() == 0) {
        m_nState = kFailed;
        return;
    }
    Inputs in;
    ReadInputs(&in, kReadChannels | kReadLast);
    // The first turn only begins the tools. The begin condition is tested from the second turn on,
    // when there has been an occasion to poll the unit's PIDs.
    if (m_nFirstTurn != 0) {
        BeginTools(in.supported);
        m_nFirstTurn = 0;
        return;
    }
    FeedTools(in);
    // An empty begin condition is skipped, so recording starts in the second turn.
    if (IsEmptyTraceCond(m_begin) == 0) {
        BuildValues(m_begin, in);
        if (WalkNode(m_begin, 0) == 0) return;
    }
    // The tools start over, so that derived times, distances and fuel count from the start of the
    // recording and not from the start of waiting.
    EndTools();
    BeginTools(in.supported);
    m_pReport->BeginFill(IsPidSupportBit(in.supported, kPidO2Present4));
    m_nState = kRecording;
}

void CVDTUnitWatcher::RecordingStep()
{
    // The report is neither finished nor saved here. The watcher goes on holding it until it is
    // taken or reset.
    if (IsConnected() == 0) {
        m_nState = kFailed;
        return;
    }
    Inputs in;
    ReadInputs(&in, kReadChannels | kReadLast);
    // The time has to be set before the tools and values use the sample. Casting to uint32_t first
    // prevents sign extension of a value with its top bit set, and the product is made in 64 bits:
    // 1700000000 becomes 1700000000000, too large for 32.
    in.vs.u64Time = static_cast<uint64_t>(static_cast<uint32_t>(SysGetTime())) * 1000u;
    FeedTools(in);
    int count = 0;
    m_pReport->GetCheckItemCnt(&count);
    for (int i = 0; i < count; ++i) {
        int32_t id = 0;
        if (m_pReport->GetSeriesItemId(i, &id) != 0) continue;
        tagMonitorValue_t value{};
        // An item without a value this turn simply gets no sample; the series holds no mark for
        // the gap.
        if (RecordValue(id, in, &value) == 0) continue;
        // Vehicle items are stored after each read, changed or not. Other items are stored only
        // when they differ from their last sample, so a derived time that stays at 12 through ten
        // turns takes one sample.
        if (IsVSItem(id) == 0) {
            tagMonitorValue_t last{};
            if (m_pReport->GetLastSample(id, &last) == 0 && !Differs(last, value)) continue;
        }
        // The result is not looked at, so the run goes on even when the report takes no more
        // values.
        m_pReport->AddValue(id, value);
    }
}

void CVDTUnitWatcher::StopCheck()
{
    if (IsConnected() == 0) {
        m_nState = kFailed;
        return;
    }
    // Without an end condition a recording stops only through End, Reset or a lost link.
    if (m_nState != kRecording || IsEmptyTraceCond(m_end) != 0) return;
    Inputs in;
    ReadInputs(&in, kReadChannels | kReadLast);
    BuildValues(m_end, in);
    if (WalkNode(m_end, 0) == 0) return;
    EndTools();
    DropTrees();
    m_pReport->FinishAndSave();
    m_nState = kFinished;
}

// ----- values

int CVDTUnitWatcher::RecordValue(int id, const Inputs& in, tagMonitorValue_t* out) const
{
    int type = 0;
    int sub = 0;
    if (IsPSItem(id) != 0) {
        ItemToPSType(id, &type, &sub);
        // The sample's own map decides here, while ConditionValue asks the channel: only a type
        // this very sample carries is recorded.
        if (in.hasPS == 0 || !CarriesType(in.ps.ucSupport, type)) return 0;
        GetItemValue(id, &in.ps, out);
        return 1;
    }
    if (IsESItem(id) != 0) {
        ItemToESType(id, &type, &sub);
        if (in.hasES == 0 || !CarriesType(in.es.ucSupport, type)) return 0;
        GetItemValue(id, &in.es, out);
        return 1;
    }
    // Channel items were handled above because they do not depend on the vehicle. Everything below
    // needs a new vehicle read, and that includes the two items derived from positions.
    if (in.fresh == 0) return 0;
    if (IsVSItem(id) != 0) {
        int pid = 0;
        ItemToVSType(id, &pid, &sub);
        // The PID must be part of the last request; otherwise an older reading would be stored as
        // if it were new.
        if (IsPidSupportBit(in.lastPids, pid) == 0 || VSItemHasValue(pid, sub, &in.vs) == 0) return 0;
        GetItemValue(id, &in.vs, out);
        return 1;
    }
    if (IsApplyItem(id) == 0) return 0;
    // Offsets 4 and 5 both show the current consumption, 4 while standing and 5 while moving, so
    // one turn records at most one of them.
    if (id == kApplyItemFirst + 4 && m_fuel.m_nMoving != 0) return 0;
    if (id == kApplyItemFirst + 5 && m_fuel.m_nMoving == 0) return 0;
    if ((id == kApplyItemFirst + 13 || id == kApplyItemFirst + 14) && IsPidSupportBit(in.lastPids, kPidSpeed) == 0) {
        return 0;
    }
    if (IsPositionDerivedItem(id) && in.gps == 0) return 0;
    return DerivedValue(id, out);
}

// Unlike RecordValue this needs no new read: a PID requested at some time is enough, and its
// latest value counts. A condition over two PIDs can therefore hold although they were answered in
// different turns. A result of 0 means no value, which makes a leaf on the item fail.
int CVDTUnitWatcher::ConditionValue(int id, const Inputs& in, tagMonitorValue_t* out) const
{
    int type = 0;
    int sub = 0;
    int32_t yes = 0;
    if (IsPSItem(id) != 0) {
        ItemToPSType(id, &type, &sub);
        IPSChunnel* ps = m_pToolBox != nullptr ? m_pToolBox->m_pPSChunnel : nullptr;
        if (ps == nullptr || ps->IsSupport(type, &yes) != 0 || yes == 0 || in.hasPS == 0) return 0;
        GetItemValue(id, &in.ps, out);
        return 1;
    }
    if (IsESItem(id) != 0) {
        ItemToESType(id, &type, &sub);
        IOSChunnel* os = m_pToolBox != nullptr ? m_pToolBox->m_pOSChunnel : nullptr;
        if (os == nullptr || os->IsSupport(type, &yes) != 0 || yes == 0 || in.hasES == 0) return 0;
        GetItemValue(id, &in.es, out);
        return 1;
    }
    if (IsVSItem(id) != 0) {
        int pid = 0;
        ItemToVSType(id, &pid, &sub);
        if (IsPidSupportBit(in.requested, pid) == 0 || VSItemHasValue(pid, sub, &in.vs) == 0) return 0;
        tagVSSample_t sample = in.vs;
        sample.u64Time = 0;
        GetItemValue(id, &sample, out);
        return 1;
    }
    if (IsApplyItem(id) == 0) return 0;
    if (IsFuelItem(id)) {
        // Without a way to calculate fuel the item counts as a valid integer 0, so its leaves are
        // compared with 0 and do not fail for want of a value. Speed and position items below do
        // the same when their source is missing.
        if (GetFuelCalcMethod(in.requested) == 0) {
            SetInt(out, 0);
            return 1;
        }
        if (id == kApplyItemFirst + 4 && m_fuel.m_nMoving != 0) return 0;
        if (id == kApplyItemFirst + 5 && m_fuel.m_nMoving == 0) return 0;
        return DerivedValue(id, out);
    }
    if (IsSpeedItem(id)) {
        if (IsPidSupportBit(in.requested, kPidSpeed) == 0) {
            SetInt(out, 0);
            return 1;
        }
        return DerivedValue(id, out);
    }
    if (IsPositionDerivedItem(id)) {
        if (in.gps == 0) {
            SetInt(out, 0);
            return 1;
        }
        return DerivedValue(id, out);
    }
    return 0;
}

// Gives the tools' current totals without asking whether they are up to date; the callers decide
// that. Integer divisions drop the remainder: a time of 95500 gives 95 and a distance of 250 gives
// 2.
int CVDTUnitWatcher::DerivedValue(int id, tagMonitorValue_t* out) const
{
    const CVSAssistToolFuel& f = m_fuel;
    switch (id - kApplyItemFirst) {
    case 0: SetInt(out, m_continueDrive.m_i64ContinueTime / 1000); return 1;
    case 1: SetInt(out, m_continueIdle.m_i64ContinueTime / 1000); return 1;
    // The sum is made before the division, so the remainders are not lost: 1600 and 1700 give 3,
    // while dividing each first would give 2.
    case 2: SetInt(out, (m_driveTime.m_i64DriveTime + m_idleTime.m_i64IdleTime) / 1000); return 1;
    case 3: SetInt(out, m_warmUp.m_i64HeartTime / 1000); return 1;
    case 4:
    case 5: SetReal(out, f.m_fCurConsumption); return 1;
    case 6: SetReal(out, f.m_fAvgConsumption); return 1;
    case 7: SetReal(out, f.m_dIdleFuel); return 1;
    case 8: SetReal(out, f.m_dDriveFuel); return 1;
    case 9: SetReal(out, f.m_dDriveFuel + f.m_dIdleFuel); return 1;
    case 10: SetReal(out, f.m_dIdleCost); return 1;
    case 11: SetReal(out, f.m_dDriveCost); return 1;
    case 12: SetReal(out, f.m_dDriveCost + f.m_dIdleCost); return 1;
    case 13: SetReal(out, m_accSpeed.m_fAccSpeed); return 1;
    case 14: SetInt(out, m_distance.m_nDistance / 100); return 1;
    case 15: SetReal(out, m_psAccSpeed.m_fAccSpeed); return 1;
    case 16: SetInt(out, m_psDistance.m_nDistance / 100); return 1;
    default: return 0;
    }
}

// ----- conditions

void CVDTUnitWatcher::BuildValues(const tagDiagnoseTraceCond_t& root, const Inputs& in)
{
    // The begin and the end tree share this list, so it holds values for only one tree at a time.
    m_values.clear();
    AddValues(root, in, 0);
}

void CVDTUnitWatcher::AddValues(const tagDiagnoseTraceCond_t& node, const Inputs& in, int depth)
{
    for (int i = 0; node.pChildren != nullptr && i < node.iChildCount && depth < kMaxDepth; ++i) {
        AddValues(node.pChildren[i], in, depth + 1);
    }
    const auto* leaves = static_cast<const tagDiagnoseTraceLeafCond_t*>(node.pLeaves);
    for (int i = 0; leaves != nullptr && i < node.iLeafCount; ++i) {
        const int id = leaves[i].iItemId;
        // One entry per item serves all its leaves, so a range such as above 30 and below 60 is
        // tested against a single value. An item without a value also gets an entry, marked not
        // valid.
        if (std::any_of(m_values.begin(), m_values.end(), [id](const tagMonitorUnit_t& u) { return u.iItemId == id; })) {
            continue;
        }
        tagMonitorUnit_t entry{};
        entry.iItemId = id;
        entry.iValid = ConditionValue(id, in, &entry.stValue);
        m_values.push_back(entry);
    }
}

// Leaves are tested before children, and the walk stops at the first result that decides the node.
// If none does, ANY gives 0 and every other relation gives 1. For example, ALL with two leaves
// that hold and a child that fails gives 0, while ALL with nothing in it gives 1.
int CVDTUnitWatcher::WalkNode(const tagDiagnoseTraceCond_t& node, int depth) const
{
    const auto* leaves = static_cast<const tagDiagnoseTraceLeafCond_t*>(node.pLeaves);
    for (int i = 0; leaves != nullptr && i < node.iLeafCount; ++i) {
        const int holds = TestLeaf(leaves[i]);
        if (holds != 0 && node.iRelation == DTU_NODE_ANY) return 1;
        if (holds == 0 && node.iRelation == DTU_NODE_ALL) return 0;
    }
    for (int i = 0; node.pChildren != nullptr && i < node.iChildCount && depth < kMaxDepth; ++i) {
        const int holds = WalkNode(node.pChildren[i], depth + 1);
        if (holds != 0 && node.iRelation == DTU_NODE_ANY) return 1;
        if (holds == 0 && node.iRelation == DTU_NODE_ALL) return 0;
    }
    return node.iRelation != DTU_NODE_ANY ? 1 : 0;
}

int CVDTUnitWatcher::TestLeaf(const tagDiagnoseTraceLeafCond_t& leaf) const
{
    auto it = std::find_if(m_values.begin(), m_values.end(),
                           [&](const tagMonitorUnit_t& u) { return u.iItemId == leaf.iItemId; });
    // A leaf whose item has no value fails whatever its relation, so even "less than" or "outside"
    // does not hold for an unknown value.
    if (it == m_values.end() || it->iValid == 0) return 0;
    const tagMonitorValue_t& v = it->stValue;
    // Whether the leaf's double or its integer is compared follows from the kind of the value, not
    // from the leaf.
    if (v.iKind == MONITOR_VALUE_REAL || (v.iKind >= MONITOR_VALUE_INT && v.iKind <= MONITOR_VALUE_TIME)) {
        const bool real = v.iKind == MONITOR_VALUE_REAL;
        switch (leaf.iRelation) {
        case DTU_LEAF_GREATER: return real ? v.dValue > leaf.dValue : v.iValue > leaf.iValue;
        case DTU_LEAF_LESS: return real ? v.dValue < leaf.dValue : v.iValue < leaf.iValue;
        case DTU_LEAF_GREATER_EQUAL: return real ? v.dValue >= leaf.dValue : v.iValue >= leaf.iValue;
        case DTU_LEAF_LESS_EQUAL: return real ? v.dValue <= leaf.dValue : v.iValue <= leaf.iValue;
        case DTU_LEAF_EQUAL: return real ? v.dValue == leaf.dValue : v.iValue == leaf.iValue;
        default: return 0;
        }
    }
    if (v.iKind != MONITOR_VALUE_POINT) return 0;
    switch (leaf.iRelation) {
    case DTU_LEAF_IN_RECT: return IsPointInRect(v.ptValue, leaf.aiArea) != 0 ? 1 : 0;
    case DTU_LEAF_OUT_RECT: return IsPointInRect(v.ptValue, leaf.aiArea) != 0 ? 0 : 1;
    case DTU_LEAF_IN_CIRCLE:
    case DTU_LEAF_OUT_CIRCLE: {
        // Coordinates are stored as integers scaled by 100000, so 4858370 stands for 48.5837. The
        // first two area entries are the centre in that scale and the third is the radius.
        const double d = CalcGeoDistance(v.ptValue.x / 100000.0, v.ptValue.y / 100000.0, leaf.aiArea[0] / 100000.0,
                                         leaf.aiArea[1] / 100000.0);
        // Only the whole part of the distance counts: 100.9 is still inside a radius of 100.
        const bool inside = static_cast<int64_t>(d) <= leaf.aiArea[2];
        // Comparing the two flags covers both relations: the inner one holds for a point inside,
        // the outer one for a point outside.
        return (leaf.iRelation == DTU_LEAF_IN_CIRCLE) == inside ? 1 : 0;
    }
    default: return 0;
    }
}

// ----- poll request and support

void CVDTUnitWatcher::UnitItems(std::vector<int32_t>* ids, int withTrace, int withConds) const
{
    if (m_pUnit == nullptr) return;
    if (withTrace != 0) {
        int32_t n = 0;
        m_pUnit->GetItemCnt(&n);
        for (int32_t i = 0; i < n; ++i) {
            int32_t id = 0;
            if (m_pUnit->GetItemByIdx(i, &id) == 0) AddOnce(ids, id);
        }
    }
    if (withConds == 0) return;
    // The conditions are fetched from the unit and not taken from m_begin and m_end, which are
    // empty while idle, when support is asked for too.
    tagDiagnoseTraceCond_t tree{};
    if (m_pUnit->GetBeginCond(&tree) == 0) TreeItems(tree, ids, 0);
    DestroyDiagnoseTraceCond(&tree);
    // Cleared before it is used again, or the second destroy could meet pointers already freed if
    // GetEndCond leaves the struct untouched.
    tree = tagDiagnoseTraceCond_t{};
    if (m_pUnit->GetEndCond(&tree) == 0) TreeItems(tree, ids, 0);
    DestroyDiagnoseTraceCond(&tree);
}

// Trace items and the items of both conditions are polled during waiting and recording alike, so
// the request does not change between the two. Without a link or a report it stays empty.
void CVDTUnitWatcher::BuildPollRequest(_tagVSDAContentRequest_t* first)
{
    std::memset(first, 0, sizeof(*first));
    if (IsConnected() == 0 || m_pReport == nullptr) return;
    Inputs in;
    ReadInputs(&in, 0);
    std::vector<int32_t> ids;
    UnitItems(&ids, 1, 1);
    bool any = false;
    for (int32_t id : ids) {
        if (IsVSItem(id) != 0) {
            int pid = 0;
            int sub = 0;
            ItemToVSType(id, &pid, &sub);
            SetPidSupportBit(first->ucPids, pid);
            any = true;
        } else if (IsFuelItem(id)) {
            // Which PIDs fuel needs depends on what the car supports. Speed is added to them in
            // each case.
            AddFuelCalcPids(in.supported, first->ucPids);
            SetPidSupportBit(first->ucPids, kPidSpeed);
            any = true;
        } else if (IsSpeedItem(id)) {
            SetPidSupportBit(first->ucPids, kPidSpeed);
            any = true;
        }
    }
    // A unit with only channel or position items needs nothing from the car, and its request stays
    // empty.
    if (any) first->nKind = VSDA_REQ_PIDS;
}

// An item outside all known groups returns 1 with examined 0, and the callers leave it out of
// their verdict.
int CVDTUnitWatcher::IsItemSupported(int id, const Inputs& in, int* examined) const
{
    *examined = 1;
    int type = 0;
    int sub = 0;
    int32_t yes = 0;
    if (IsPSItem(id) != 0) {
        ItemToPSType(id, &type, &sub);
        IPSChunnel* ps = m_pToolBox != nullptr ? m_pToolBox->m_pPSChunnel : nullptr;
        if (ps == nullptr) return 0;
        int32_t net = 0;
        // Types up to 3 can be supplied by source kind 1 alone; all others, and these when kind 1
        // is missing, depend on kind 2, which ReadInputs stored as gps.
        if (type <= 3 && ps->IsSupportKind(1, &net) == 0 && net != 0) return 1;
        return in.gps;
    }
    if (IsESItem(id) != 0) {
        ItemToESType(id, &type, &sub);
        IOSChunnel* os = m_pToolBox != nullptr ? m_pToolBox->m_pOSChunnel : nullptr;
        return os != nullptr && os->IsSupport(type, &yes) == 0 && yes != 0 ? 1 : 0;
    }
    if (IsVSItem(id) != 0) {
        int pid = 0;
        ItemToVSType(id, &pid, &sub);
        return IsPidSupportInSample(&in.vs.stValues, pid) != 0 ? 1 : 0;
    }
    if (IsFuelItem(id)) return GetFuelCalcMethod(in.supported) != 0 ? 1 : 0;
    if (IsSpeedItem(id)) {
        // Both PIDs must be supported; speed alone is not enough for these items.
        return IsPidSupportBit(in.supported, kPidSpeed) != 0 && IsPidSupportBit(in.supported, kPidEngineSpeed) != 0
                   ? 1
                   : 0;
    }
    if (IsPositionDerivedItem(id)) return in.gps;
    *examined = 0;
    return 1;
}

// Returns 1 when nothing is unsupported. The count handed back is the full number even if the
// array is smaller: with room for 2 and 3 unsupported items, two ids are written and the count is
// 3. A null array can be used to ask for the count alone.
int CVDTUnitWatcher::GetUnsupportedItems(int* ids, int* inOutCount)
{
    if (inOutCount == nullptr) return 0;
    const int capacity = ids != nullptr ? std::max(*inOutCount, 0) : 0;
    Inputs in;
    ReadInputs(&in, kReadChannels);
    std::vector<int32_t> items;
    UnitItems(&items, 1, 1);
    int n = 0;
    for (int32_t id : items) {
        int examined = 0;
        if (IsItemSupported(id, in, &examined) != 0 || examined == 0) continue;
        if (n < capacity) ids[n] = id;
        ++n;
    }
    *inOutCount = n;
    return n == 0 ? 1 : 0;
}

void CVDTUnitWatcher::GetSupportFlags(int* condOk, int* allItems, int* anyItem)
{
    Inputs in;
    ReadInputs(&in, kReadChannels);
    std::vector<int32_t> items;
    std::vector<int32_t> cond;
    UnitItems(&items, 1, 0);
    UnitItems(&cond, 0, 1);
    int all = 1;
    // A unit without trace items counts as having one that is supplied, so it is not ruled out for
    // lack of items.
    int any = items.empty() ? 1 : 0;
    for (int32_t id : items) {
        int examined = 0;
        const int ok = IsItemSupported(id, in, &examined);
        if (examined == 0) continue;
        // Items not examined change neither flag. Of three examined items with one unsupported,
        // allItems becomes 0 and anyItem 1.
        if (ok == 0) all = 0;
        else any = 1;
    }
    // Every condition item must be supplied, or a condition can never be
    // decided: the unit can run only when this holds.
    int conds = 1;
    for (int32_t id : cond) {
        int examined = 0;
        if (IsItemSupported(id, in, &examined) == 0 && examined != 0) conds = 0;
    }
    if (condOk != nullptr) *condOk = conds;
    if (allItems != nullptr) *allItems = all;
    if (anyItem != nullptr) *anyItem = any;
}

} // namespace Obd2Core
