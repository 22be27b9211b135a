/*
 * Decides whether a rule of one warning unit fires for the current values. Evaluate reloads the
 * rules when the unit's version changes, then takes them in order: it collects the values of the
 * items a rule's condition tree names into m_values and walks the tree against that list. Values
 * come from the records in the turn or from statistic tools that belong to the manager.
 * AddPollPids goes through the same trees to find the PIDs to request. There is no lock here; the
 * manager calls in under its state mutex.
 */
#include "core/diagnosis/CVehicleWarningUnit.h"

#include <cstring>

#include "core/samples/CPSAssistToolAccSpeed.h"
#include "core/samples/CPSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolAccSpeed.h"
#include "core/samples/CVSAssistToolContinueDriveTime.h"
#include "core/samples/CVSAssistToolContinueIdleTime.h"
#include "core/samples/CVSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolDriveTime.h"
#include "core/samples/CVSAssistToolFuel.h"
#include "core/samples/CVSAssistToolHeartCarTime.h"
#include "core/samples/CVSAssistToolIdleTime.h"
#include "core/dashboard/DataItemOps.h"
#include "core/diagnosis/TWBDUnitBaseInfo.h"
#include "core/foundation/CommonTools.h"
#include "core/foundation/DataItemTable.h"
#include "core/samples/VSItem.h"
#include "core/link/IOSChunnel.h"
#include "core/link/IPSChunnel.h"

namespace Obd2Core {

namespace {

constexpr int kPidSpeed = 0x0D;

// Whole seconds between two ticks: the 32-bit difference in signed division.
int32_t SecondsBetween(uint32_t now, int32_t then)
{
    // The unsigned subtraction carries over a wrap of the tick counter: a stored -1000 and a now
    // of 1000 give 2000 ms, so 2 s. Parts of a second are cut, 1999 ms being 1 s. The gap has to
    // stay below 2^31 ms, about 24.8 days.
    return static_cast<int32_t>(now - static_cast<uint32_t>(then)) / 1000;
}

void SetInt(tagMonitorValue_t* out, int64_t value)
{
    // The kind written here later decides in TestLeaf which field of the leaf is compared, so an
    // item has to keep the same kind as its rules use.
    out->iKind = MONITOR_VALUE_INT;
    out->iValue = static_cast<int32_t>(value);
}

void SetReal(tagMonitorValue_t* out, double value)
{
    out->iKind = MONITOR_VALUE_REAL;
    out->dValue = value;
}

} // namespace

CVehicleWarningUnit::CVehicleWarningUnit(IWarningUnit* unit, const Tools& tools)
    : m_pUnit(unit), m_unitUuid{}, m_tools(tools), m_uiVersion(0), m_rules{}, m_pLastFire(nullptr), m_nLastEval(-1)
{
    m_pUnit->AddRef();
    m_pUnit->GetUuid(&m_unitUuid);
    uint32_t version = 0;
    m_pUnit->GetVersion(&version);
    // Reload first drops the old rules, which is why the initialiser list has to leave m_rules
    // empty and m_pLastFire null.
    Reload(version);
}

CVehicleWarningUnit::~CVehicleWarningUnit()
{
    DropRules();
    m_pUnit->Release();
}

bool CVehicleWarningUnit::IsMatch(CVehicleWarningUnit* item, const _taguuid_t& unit)
{
    return item != nullptr && std::memcmp(&item->m_unitUuid, &unit, sizeof(unit)) == 0;
}

void CVehicleWarningUnit::DropRules()
{
    DestroyWarningCondList(&m_rules);
    delete[] m_pLastFire;
    m_pLastFire = nullptr;
}

void CVehicleWarningUnit::Reload(uint32_t version)
{
    DropRules();
    m_uiVersion = version;
    if (m_pUnit->GetActions(&m_rules) != 0) {
        // An empty list makes the loops over the rules do nothing, so the unit stays silent until
        // its version changes again.
        std::memset(&m_rules, 0, sizeof(m_rules));
    }
    if (m_rules.iCount > 0) {
        // One entry per rule, at the same index as in pActions. The memory is not initialised;
        // ResetTimings below has to fill it before Evaluate reads it.
        m_pLastFire = new int32_t[static_cast<size_t>(m_rules.iCount)];
    }
    ResetTimings();
}

void CVehicleWarningUnit::ResetTimings()
{
    // -1 stands for never: the next Evaluate runs without waiting for checkSecond, and no rule is
    // held back by its span.
    m_nLastEval = -1;
    for (int i = 0; i < m_rules.iCount; ++i) {
        m_pLastFire[i] = -1;
    }
}

int CVehicleWarningUnit::Evaluate(const Turn& turn, int32_t* remindKind, char16_t text[kWarningTextUnits])
{
    uint32_t version = m_uiVersion;
    // If the version cannot be read, the loaded rules stay in use. A reload also resets the times,
    // so changed rules are tested in this very call.
    if (m_pUnit->GetVersion(&version) == 0 && version != m_uiVersion) {
        Reload(version);
    }
    const uint32_t now = SysGetTickCount();
    // With checkSecond 5 and a last evaluation at tick 10000, a call at 14900 counts 4 s and
    // returns, and one at 15000 goes on.
    if (m_nLastEval != -1 && SecondsBetween(now, m_nLastEval) < m_rules.checkSecond) {
        return 0;
    }
    for (int i = 0; i < m_rules.iCount; ++i) {
        const tagWarningAction_t& rule = m_rules.pActions[i];
        BuildValues(rule.stCond, turn);
        if (m_pLastFire[i] != -1 && SecondsBetween(now, m_pLastFire[i]) < m_rules.warnSecondSpan) {
            continue;
        }
        if (WalkNode(rule.stCond, 0) != 0) {
            // The first rule that holds ends the evaluation. If rules 0 and 1 both hold, 0 fires
            // now; at the next evaluation 0 is skipped if its span still runs, and 1 gets its
            // turn.
            m_pLastFire[i] = static_cast<int32_t>(now);
            *remindKind = rule.iRemindKind;
            SysWcsCpy(text, kWarningTextUnits, rule.szText);
            m_nLastEval = static_cast<int32_t>(now);
            return 1;
        }
    }
    // Noted without a hit as well, so the check interval runs from one evaluation to the next and
    // not from the last warning.
    m_nLastEval = static_cast<int32_t>(now);
    return 0;
}

// ----- value list

void CVehicleWarningUnit::BuildValues(const tagWarningCond_t& root, const Turn& turn)
{
    // Emptied from the end, so the array keeps its size between rules.
    while (m_values.GetCount() > 0) {
        m_values.RemoveItemByIdx(m_values.GetCount() - 1);
    }
    AddValues(root, turn, 0);
}

void CVehicleWarningUnit::AddValues(const tagWarningCond_t& node, const Turn& turn, int depth)
{
    const auto* leaves = static_cast<const tagWarningCondLeaf_t*>(node.pLeaves);
    for (int i = 0; leaves != nullptr && i < node.iLeafCount; ++i) {
        const int id = leaves[i].iItemId;
        // An item named by several leaves is read once, so those leaves compare the same value.
        if (m_values.FindIdxByKey(id) >= 0) {
            continue;
        }
        tagMonitorUnit_t entry;
        std::memset(&entry, 0, sizeof(entry));
        entry.iItemId = id;
        // An item without a value is entered too, with iValid 0; that spares a second lookup and
        // lets TestLeaf see that it is missing.
        entry.iValid = ItemValue(id, turn, &entry.stValue);
        m_values.InsertItem(m_values.GetCount(), entry);
    }
    // The limit has to be the same as in WalkNode. If the walk went deeper than this, it would
    // meet leaves whose values were never collected.
    for (int i = 0; node.pChildren != nullptr && i < node.iChildCount && depth < kMaxWarningTreeDepth; ++i) {
        AddValues(node.pChildren[i], turn, depth + 1);
    }
}

int CVehicleWarningUnit::ItemValue(int id, const Turn& turn, tagMonitorValue_t* out) const
{
    int type = 0;
    int sub = 0;
    int32_t yes = 0;
    if (IsPSItem(id) != 0) {
        ItemToPSType(id, &type, &sub);
        // Three things must hold: the channel answers the question, it supports the type, and a
        // record was read in this turn.
        if (turn.ps == nullptr || turn.ps->IsSupport(type, &yes) != 0 || yes == 0 || turn.hasPS == 0) {
            return 0;
        }
        GetItemValue(id, &turn.psRec, out);
        return 1;
    }
    if (IsESItem(id) != 0) {
        ItemToESType(id, &type, &sub);
        if (turn.os == nullptr || turn.os->IsSupport(type, &yes) != 0 || yes == 0 || turn.hasES == 0) {
            return 0;
        }
        GetItemValue(id, &turn.esRec, out);
        return 1;
    }
    if (IsVSItem(id) != 0) {
        int pid = 0;
        ItemToVSType(id, &pid, &sub);
        // The PID has to be among the requested ones and the sample must hold a value for it;
        // otherwise the item counts as missing, not as zero.
        if (IsPidSupportBit(turn.requested, pid) == 0 || VSItemHasValue(pid, sub, &turn.vs) == 0) {
            return 0;
        }
        GetItemValue(id, &turn.vs, out);
        return 1;
    }
    if (IsApplyItem(id) != 0) {
        return DerivedValue(id, turn, out);
    }
    return 0;
}

int CVehicleWarningUnit::DerivedValue(int id, const Turn& turn, tagMonitorValue_t* out) const
{
    const bool speed = IsPidSupportBit(turn.requested, kPidSpeed) != 0;
    const bool fuel = GetFuelCalcMethod(turn.requested) != 0;
    const bool gps = turn.ps != nullptr && turn.gps != 0;
    const CVSAssistToolFuel& f = *m_tools.fuel;
    // These offsets are used again in AddNodePids, which requests the PIDs behind them. A new case
    // that needs a PID has to be added there as well, or its value may never become available.
    switch (id - kApplyItemFirst) {
    case 0: // continuous idle time, s
        if (!speed) return 0;
        SetInt(out, m_tools.continueIdle->m_i64ContinueTime / 1000);
        return 1;
    case 1: // continuous driving time, s
        if (!speed) return 0;
        SetInt(out, m_tools.continueDrive->m_i64ContinueTime / 1000);
        return 1;
    case 2: // engine running time, s
        if (!speed) return 0;
        // Added before the division, so the parts of a second are not lost twice: 1600 ms and 1600
        // ms give 3 s, where dividing each first would give 2.
        SetInt(out, (m_tools.driveTime->m_i64DriveTime + m_tools.idleTime->m_i64IdleTime) / 1000);
        return 1;
    case 3: // warm-up time, s
        if (!speed) return 0;
        SetInt(out, m_tools.warmUp->m_i64HeartTime / 1000);
        return 1;
    case 4: // consumption while standing, l/h
        // This item and the next read the same figure, whose unit depends on m_nMoving. Exactly
        // one of them has a value at a time when fuel can be calculated.
        if (!fuel || f.m_nMoving != 0) return 0;
        SetReal(out, f.m_fCurConsumption);
        return 1;
    case 5: // consumption while moving, l/100 km
        if (!fuel || f.m_nMoving == 0) return 0;
        SetReal(out, f.m_fCurConsumption);
        return 1;
    case 6:
        if (!fuel) return 0;
        SetReal(out, f.m_fAvgConsumption);
        return 1;
    case 7:
        if (!fuel) return 0;
        SetReal(out, f.m_dIdleFuel);
        return 1;
    case 8:
        if (!fuel) return 0;
        SetReal(out, f.m_dDriveFuel);
        return 1;
    case 9:
        if (!fuel) return 0;
        SetReal(out, f.m_dIdleFuel + f.m_dDriveFuel);
        return 1;
    case 10:
        if (!fuel) return 0;
        SetReal(out, f.m_dIdleCost);
        return 1;
    case 11:
        if (!fuel) return 0;
        SetReal(out, f.m_dDriveCost);
        return 1;
    case 12:
        if (!fuel) return 0;
        SetReal(out, f.m_dIdleCost + f.m_dDriveCost);
        return 1;
    case 13: // acceleration from the speed, m/s2
        if (!speed) return 0;
        SetReal(out, m_tools.accSpeed->m_fAccSpeed);
        return 1;
    case 14: // distance from the speed, m
        if (!speed) return 0;
        // The tool counts in centimetres: 12345 becomes 123 m.
        SetInt(out, m_tools.distance->m_nDistance / 100);
        return 1;
    case 15: // acceleration from the positions, m/s2
        if (!gps) return 0;
        SetReal(out, m_tools.psAccSpeed->m_fAccSpeed);
        return 1;
    case 16: // distance from the positions, m
        if (!gps) return 0;
        SetInt(out, m_tools.psDistance->m_nDistance / 100);
        return 1;
    default:
        return 0;
    }
}

// ----- tree walk

int CVehicleWarningUnit::WalkNode(const tagWarningCond_t& node, int depth) const
{
    const auto* leaves = static_cast<const tagWarningCondLeaf_t*>(node.pLeaves);
    for (int i = 0; leaves != nullptr && i < node.iLeafCount; ++i) {
        const int holds = TestLeaf(leaves[i]);
        // The walk stops as soon as the result is settled: one hit is enough for ANY, one miss for
        // ALL. Leaves come before child nodes, so a subtree is entered only when the leaves left
        // the matter open.
        if (holds != 0 && node.iRelation == WARN_NODE_ANY) return 1;
        if (holds == 0 && node.iRelation == WARN_NODE_ALL) return 0;
    }
    for (int i = 0; node.pChildren != nullptr && i < node.iChildCount && depth < kMaxWarningTreeDepth; ++i) {
        const int holds = WalkNode(node.pChildren[i], depth + 1);
        if (holds != 0 && node.iRelation == WARN_NODE_ANY) return 1;
        if (holds == 0 && node.iRelation == WARN_NODE_ALL) return 0;
    }
    // Nothing settled the result above. An ANY node therefore had no hit and fails, also when it
    // is empty; an ALL node had no miss and holds, also when it is empty.
    return node.iRelation != WARN_NODE_ANY ? 1 : 0;
}

int CVehicleWarningUnit::TestLeaf(const tagWarningCondLeaf_t& leaf) const
{
    const int at = m_values.FindIdxByKey(leaf.iItemId);
    tagMonitorUnit_t entry;
    // A missing value makes the leaf fail whatever its relation is. Losing the position thus does
    // not count as having left a rectangle or a circle.
    if (at < 0 || m_values.GetItemByIdx(at, entry) != 0 || entry.iValid == 0) {
        return 0;
    }
    const tagMonitorValue_t& v = entry.stValue;
    const int kind = v.iKind;
    // The value's kind, not the leaf, chooses between dValue and iValue. Reals are compared
    // exactly, also for equality.
    if (kind == MONITOR_VALUE_REAL || (kind >= MONITOR_VALUE_INT && kind <= MONITOR_VALUE_TIME)) {
        const bool real = kind == MONITOR_VALUE_REAL;
        const double a = real ? v.dValue : 0.0;
        const double b = real ? leaf.dValue : 0.0;
        const int32_t ia = real ? 0 : v.iValue;
        const int32_t ib = real ? 0 : leaf.iValue;
        switch (leaf.iRelation) {
        case WARN_REL_GREATER: return real ? a > b : ia > ib;
        case WARN_REL_LESS: return real ? a < b : ia < ib;
        case WARN_REL_GREATER_EQUAL: return real ? a >= b : ia >= ib;
        case WARN_REL_LESS_EQUAL: return real ? a <= b : ia <= ib;
        case WARN_REL_EQUAL: return real ? a == b : ia == ib;
        default: return 0;
        }
    }
    if (kind != MONITOR_VALUE_POINT) {
        return 0;
    }
    switch (leaf.iRelation) {
    case WARN_REL_IN_RECT: return IsPointInRect(v.ptValue, leaf.rect) != 0 ? 1 : 0;
    case WARN_REL_OUT_RECT: return IsPointInRect(v.ptValue, leaf.rect) != 0 ? 0 : 1;
    case WARN_REL_IN_CIRCLE:
    case WARN_REL_OUT_CIRCLE: {
        // Coordinates are stored as whole numbers of 1/100000: 5212345 becomes 52.12345.
        const double d = CalcGeoDistance(v.ptValue.x / 100000.0, v.ptValue.y / 100000.0, leaf.circle.x / 100000.0,
                                         leaf.circle.y / 100000.0);
        // Cut to whole metres before the comparison, so 100.9 m still lies inside a radius of 100.
        const int32_t metres = static_cast<int32_t>(d);
        const bool inside = metres <= leaf.circle.radius;
        // One comparison serves both relations: a point outside gives false for inside and false
        // for IN_CIRCLE, which are equal, so OUT_CIRCLE holds.
        return (leaf.iRelation == WARN_REL_IN_CIRCLE) == inside ? 1 : 0;
    }
    default: return 0;
    }
}

// ----- poll request

void CVehicleWarningUnit::AddPollPids(const uint8_t* supported, uint8_t* request) const
{
    for (int i = 0; i < m_rules.iCount; ++i) {
        // Rules still silent within their span are included, so their values are at hand when the
        // span ends.
        AddNodePids(m_rules.pActions[i].stCond, supported, request, 0);
    }
}

void CVehicleWarningUnit::AddNodePids(const tagWarningCond_t& node, const uint8_t* supported, uint8_t* request,
                                      int depth)
{
    const auto* leaves = static_cast<const tagWarningCondLeaf_t*>(node.pLeaves);
    for (int i = 0; leaves != nullptr && i < node.iLeafCount; ++i) {
        const int id = leaves[i].iItemId;
        if (IsVSItem(id) != 0) {
            int pid = 0;
            int sub = 0;
            ItemToVSType(id, &pid, &sub);
            SetPidSupportBit(request, pid);
        } else if (id >= kApplyItemFirst + 4 && id <= kApplyItemFirst + 12) {
            // Which PIDs the fuel calculation needs depends on what the vehicle supports, hence
            // the supported bitmap is passed along.
            AddFuelCalcPids(supported, request);
        } else if ((id >= kApplyItemFirst && id <= kApplyItemFirst + 3) || id == kApplyItemFirst + 13 ||
                   id == kApplyItemFirst + 14) {
            // The tools behind these items work from the speed. The two items derived from
            // positions match no branch, as they need no PID.
            SetPidSupportBit(request, kPidSpeed);
        }
    }
    for (int i = 0; node.pChildren != nullptr && i < node.iChildCount && depth < kMaxWarningTreeDepth; ++i) {
        AddNodePids(node.pChildren[i], supported, request, depth + 1);
    }
}

} // namespace Obd2Core
