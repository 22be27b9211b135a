#pragma once
// The evaluator of one warning unit for one vehicle: a copy of the unit's
// rules (reloaded whenever the unit's version changes), the tick of the last
// evaluation and of each rule's last firing, and the value list that a rule's
// tree is tested against. Used only by the vehicle's warning manager, under
// its state mutex.
#include <cstdint>

#include "core/diagnosis/IWarningUnit.h"
#include "core/diagnosis/WarningAction.h"
#include "core/foundation/MonitorValue.h"
#include "core/foundation/TStructContainer.h"
#include "core/link/VSDAContentRequest.h"
#include "core/samples/ESSample.h"
#include "core/samples/PSSample.h"
#include "core/samples/VSSample.h"

namespace Obd2Core {

class IPSChunnel;
class IOSChunnel;
class CPSAssistToolDriveDistance;
class CPSAssistToolAccSpeed;
class CVSAssistToolFuel;
class CVSAssistToolContinueDriveTime;
class CVSAssistToolContinueIdleTime;
class CVSAssistToolAccSpeed;
class CVSAssistToolHeartCarTime;
class CVSAssistToolDriveTime;
class CVSAssistToolIdleTime;
class CVSAssistToolDriveDistance;

class CVehicleWarningUnit {
public:
    // The manager's ten statistic tools (not owned).
    struct Tools {
        CPSAssistToolDriveDistance* psDistance;
        CPSAssistToolAccSpeed* psAccSpeed;
        CVSAssistToolFuel* fuel;
        CVSAssistToolContinueDriveTime* continueDrive;
        CVSAssistToolContinueIdleTime* continueIdle;
        CVSAssistToolAccSpeed* accSpeed;
        CVSAssistToolHeartCarTime* warmUp;
        CVSAssistToolDriveTime* driveTime;
        CVSAssistToolIdleTime* idleTime;
        CVSAssistToolDriveDistance* distance;
    };

    // The live values of one evaluation turn, read once by the manager.
    struct Turn {
        tagVSSample_t vs;                      // 8-byte zero head, the link's latest value table
        uint8_t requested[kVSDAPidBitmapSize]; // the link's requested PIDs
        IPSChunnel* ps;                        // null when the vehicle has no position channel
        int32_t hasPS;                         // psRec holds the channel's latest record
        tagPSSample_t psRec;
        int32_t gps;                           // the current fix is a GPS fix
        IOSChunnel* os;
        int32_t hasES;
        tagESSample_t esRec;
    };

    // One entry of the value list.
    struct tagMonitorUnit_t {
        int32_t iItemId;
        int32_t iValid;
        tagMonitorValue_t stValue;
    };
    // Finds a value-list entry by its item id.
    class WarningUnitIDEnum {
    public:
        static bool IsMatch(const tagMonitorUnit_t& item, const int& id) { return item.iItemId == id; }
    };

    // Takes a reference of its own and a copy of the unit's rules.
    CVehicleWarningUnit(IWarningUnit* unit, const Tools& tools);
    ~CVehicleWarningUnit();
    CVehicleWarningUnit(const CVehicleWarningUnit&) = delete;
    CVehicleWarningUnit& operator=(const CVehicleWarningUnit&) = delete;

    // The evaluators' container finds one by its unit uuid.
    static bool IsMatch(CVehicleWarningUnit* item, const _taguuid_t& unit);
    const _taguuid_t& GetUnitUuid() const { return m_unitUuid; }

    // One evaluation: 1 when a rule fired (its reminder kind and up to 63
    // characters of its text in the outputs), else 0.
    int Evaluate(const Turn& turn, int32_t* remindKind, char16_t text[kWarningTextUnits]);
    // No evaluation and no firing yet.
    void ResetTimings();
    // The PIDs the rules need; supported is the link's supported-PID bitmap.
    void AddPollPids(const uint8_t* supported, uint8_t* request) const;

    // For tests: the value list as the last rule built it.
    int GetValueCount() const { return m_values.GetCount(); }

private:
    using ValueList = TStructContainer<tagMonitorUnit_t, int, WarningUnitIDEnum>;

    void Reload(uint32_t version);
    void DropRules();
    void BuildValues(const tagWarningCond_t& root, const Turn& turn);
    void AddValues(const tagWarningCond_t& node, const Turn& turn, int depth);
    // 1 with the value when the item gives one now.
    int ItemValue(int id, const Turn& turn, tagMonitorValue_t* out) const;
    int DerivedValue(int id, const Turn& turn, tagMonitorValue_t* out) const;
    int WalkNode(const tagWarningCond_t& node, int depth) const;
    int TestLeaf(const tagWarningCondLeaf_t& leaf) const;
    static void AddNodePids(const tagWarningCond_t& node, const uint8_t* supported, uint8_t* request, int depth);

    IWarningUnit* m_pUnit;
    _taguuid_t m_unitUuid;
    Tools m_tools;
    ValueList m_values;
    uint32_t m_uiVersion;
    tagWarningCondList_t m_rules;
    int32_t* m_pLastFire;     // one tick per rule, -1 never
    int32_t m_nLastEval;      // -1 never
};

} // namespace Obd2Core
