#pragma once
// One run of a trace unit on the connected vehicle: it waits until the
// unit's begin condition holds, records the values of the unit's trace items
// into a new trace report until the end condition holds (or the user ends
// it), and hands the written report to its runner. It also answers which
// PIDs a run needs polled and which of the unit's items the vehicle and the
// phone can supply now. No lock of its own: its runner calls it under the
// runner's mutex.
//
// Run states: 0 idle, 1 waiting for the begin condition, 2 recording,
// 3 finished (report written, waiting to be taken), 4 failed (the link left
// the connected state). Step codes: 0 nothing, 1 recording began, 2 a
// recording turn, 3 finished, 4 failed.

#include <cstdint>
#include <vector>

#include "core/foundation/DiagnoseTraceCond.h"
#include "core/foundation/MonitorValue.h"
#include "core/link/VSDAContentRequest.h"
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
#include "core/samples/ESSample.h"
#include "core/samples/PSSample.h"
#include "core/samples/VSSample.h"

namespace Obd2Core {

class CVehicleToolBox;
class CVDUnitReportMgrInfo;
class CVehicleDiagnoseTraceReport;
class IDiagnoseTraceUnit;
struct tagDiagnoseTraceLeafCond_t;

class CVDTUnitWatcher {
public:
    enum StateEnum { kIdle = 0, kWaiting = 1, kRecording = 2, kFinished = 3, kFailed = 4 };

    // One entry of the monitored-value list.
    struct tagMonitorUnit_t {
        int32_t iItemId;
        int32_t iValid;
        tagMonitorValue_t stValue;
    };

    CVDTUnitWatcher(CVehicleToolBox* toolBox, IDiagnoseTraceUnit* unit, CVDUnitReportMgrInfo* list);
    virtual ~CVDTUnitWatcher();
    CVDTUnitWatcher(const CVDTUnitWatcher&) = delete;
    CVDTUnitWatcher& operator=(const CVDTUnitWatcher&) = delete;

    // 1 when a run was started (state 0 only), else 0.
    virtual int Start();
    virtual int Step();
    // Both cleared; the first gets the poll request while waiting or recording.
    virtual void GetRequests(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second);
    // The report with a reference for the caller (or null), then Reset.
    virtual void TakeReport(CVehicleDiagnoseTraceReport** out);
    virtual void GetCurReport(CVehicleDiagnoseTraceReport** out);
    // Drops the run and its report; nothing is written.
    virtual void Reset();
    // Keeps a run that is recording, with or without an end condition (1,
    // report out); a run still waiting is dropped (0).
    virtual int End(CVehicleDiagnoseTraceReport** out);
    virtual void Process();
    virtual int IsAutoStart();
    virtual void GetIdleRequest(_tagVSDAContentRequest_t* second);
    virtual void BuildPollRequest(_tagVSDAContentRequest_t* first);

    int GetState() const { return m_nState; }
    // count: capacity in, number of unsupported items out. 1 when none.
    int GetUnsupportedItems(int* ids, int* inOutCount);
    void GetSupportFlags(int* condOk, int* allItems, int* anyItem);

    // For tests: the monitored-value list as the last evaluation built it.
    const std::vector<tagMonitorUnit_t>& GetMonitoredValues() const { return m_values; }
    // Tree walk over the monitored-value list (tests drive it directly).
    int WalkNode(const tagDiagnoseTraceCond_t& node, int depth) const;
    int TestLeaf(const tagDiagnoseTraceLeafCond_t& leaf) const;
    void SetMonitoredValues(const std::vector<tagMonitorUnit_t>& values) { m_values = values; }

private:
    // What one turn reads of the link and the phone channels.
    struct Inputs {
        int connected;
        tagVSSample_t vs;
        uint8_t supported[kVSDAPidBitmapSize];
        uint8_t requested[kVSDAPidBitmapSize];
        int fresh;                        // the last request read PIDs and succeeded
        uint8_t lastPids[kVSDAPidBitmapSize];
        int hasPS;
        tagPSSample_t ps;
        int gps;                          // the position fix is of kind 2
        int hasES;
        tagESSample_t es;
    };

    enum { kReadChannels = 1, kReadLast = 2 };
    void ReadInputs(Inputs* in, int parts) const;
    int IsConnected() const;
    void BeginTools(const uint8_t* supported);
    void EndTools();
    void FeedTools(const Inputs& in);
    void DropTrees();
    void WaitingStep();
    void RecordingStep();
    void StopCheck();
    void BuildValues(const tagDiagnoseTraceCond_t& root, const Inputs& in);
    void AddValues(const tagDiagnoseTraceCond_t& node, const Inputs& in, int depth);
    int ConditionValue(int id, const Inputs& in, tagMonitorValue_t* out) const;
    int RecordValue(int id, const Inputs& in, tagMonitorValue_t* out) const;
    int DerivedValue(int id, tagMonitorValue_t* out) const;
    // The unit's trace items, then (withConds) its begin and end trees' leaf
    // items, each once.
    void UnitItems(std::vector<int32_t>* ids, int withTrace, int withConds) const;
    int IsItemSupported(int id, const Inputs& in, int* examined) const;

    CVehicleToolBox* m_pToolBox;
    IDiagnoseTraceUnit* m_pUnit;
    int m_nState;
    CVehicleDiagnoseTraceReport* m_pReport;
    CPSAssistToolDriveDistance m_psDistance;
    CPSAssistToolAccSpeed m_psAccSpeed;
    CVSAssistToolFuel m_fuel;
    CVSAssistToolContinueDriveTime m_continueDrive;
    CVSAssistToolContinueIdleTime m_continueIdle;
    CVSAssistToolAccSpeed m_accSpeed;
    CVSAssistToolHeartCarTime m_warmUp;
    CVSAssistToolDriveTime m_driveTime;
    CVSAssistToolIdleTime m_idleTime;
    CVSAssistToolDriveDistance m_distance;
    tagDiagnoseTraceCond_t m_begin;
    tagDiagnoseTraceCond_t m_end;
    std::vector<tagMonitorUnit_t> m_values;
    int m_nFirstTurn;
    CVDUnitReportMgrInfo* m_pList;
};

// 1 when the tree has neither leaves nor children.
int IsEmptyTraceCond(const tagDiagnoseTraceCond_t& node);

} // namespace Obd2Core
