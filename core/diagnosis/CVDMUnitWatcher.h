#pragma once
// Runs the checks of one mode unit on one vehicle: decides when a check
// starts (the unit's start condition), names the requests the check needs,
// reads what the vehicle link executed and turns the answers, check item by
// check item, into the items of a mode report. Its runner calls it under the
// runner's mutex; it has no lock of its own.
//   state 0 idle, 1 begun, 2 checking, 3 finished, 4 stopped

#include <cstdint>
#include <vector>

#include "core/link/VSDAContentRequest.h"

namespace Obd2Core {

class CVehicleToolBox;
class CVehicleDiagnoseModeReport;
class CVDUnitReportMgrInfo;
class IDiagnoseModeUnit;
class CVDAMgr;
class CVDMReportInfoItem;
class CConfigCtrl;

class CVDMUnitWatcher {
public:
    enum : uint32_t { kIdle = 0, kBegun = 1, kChecking = 2, kFinished = 3, kStopped = 4 };

    CVDMUnitWatcher(CVehicleToolBox* toolBox, IDiagnoseModeUnit* unit, CVDUnitReportMgrInfo* list);
    virtual ~CVDMUnitWatcher();
    CVDMUnitWatcher(const CVDMUnitWatcher&) = delete;
    CVDMUnitWatcher& operator=(const CVDMUnitWatcher&) = delete;

    // 1 begun, 0 not (a check runs, or no report could be made).
    virtual int Begin();
    // A check the user asked for, whatever the start condition: it runs
    // item by item as a manual unit's does, and until it ends (finished,
    // stopped or reset) the unit counts as run by hand. A check already
    // begun on its own is taken over. 1 begun or taken over, 0 not.
    int BeginByHand();
    int IsByHand() const { return m_nByHand; }
    virtual uint32_t Step();
    virtual void GetRequests(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second);
    // The report with its reference goes to the caller; the watcher is idle.
    virtual void TakeReport(CVehicleDiagnoseModeReport** out);
    // The report being built with a reference added, or null.
    virtual void GetReport(CVehicleDiagnoseModeReport** out);
    virtual void Reset();

    int GetUnsupportedItems(int* ids, int* inOutCount);
    void GetSupportFlags(int* condOk, int* allItems, int* anyItem);
    int IsSubItemReadable(int sub);
    int GetProgress() const;
    int GetCurItem() const;
    uint32_t GetState() const { return m_uiState; }

protected:
    virtual void StepCheck();
    virtual int IsAutoStart();
    virtual void GetIdleRequest(_tagVSDAContentRequest_t* second);
    virtual void GetItemRequest(_tagVSDAContentRequest_t* first);
    virtual void GetSubItemRequest(_tagVSDAContentRequest_t* first);

private:
    CVDAMgr* Link() const;
    int IsConnected() const;
    CConfigCtrl* Config() const;
    int StartCond() const;
    void MakeSubItemPidMap(uint8_t* map) const;
    void NextItem();
    void FreeLists();

    void AddSensorItem();
    // 1 when the last executed request failed as a whole: the item of that
    // read holds nothing the car sent and is added empty, as not answered.
    int LastReadFailed();
    // Marks the item as not answered and hands it to the report.
    void AddNoAnswerItem(CVDMReportInfoItem* item);
    void AddFreezeFrameItem();
    void AddTCItem(bool pending);
    void AddO2SMonitorItem();
    void AddSpecMonitorItem();
    void AddVIItem();

    CVehicleToolBox* m_pToolBox;
    IDiagnoseModeUnit* m_pUnit;
    CVehicleDiagnoseModeReport* m_pReport;
    std::vector<uint32_t> m_items;
    std::vector<std::vector<uint32_t>> m_subItems;
    // Per item, the chosen sub-items whose PID the car does not list: never
    // asked for, named in the report.
    std::vector<std::vector<uint32_t>> m_notOffered;
    uint32_t m_uiState;
    int m_nCurItem;
    int m_nCurSubItem;
    uint8_t m_requested[kVSDAPidBitmapSize];
    int m_nLastIdleRequest;
    int m_nExistTCStarted;
    int m_nConnectStartedDone;
    uint32_t m_uiConnectStamp;
    int m_nConnectStartedTimeDone;
    int m_nHasLoopStart;
    uint32_t m_uiLastLoopStart;
    int m_nByHand;
    CVDUnitReportMgrInfo* m_pList;
};

} // namespace Obd2Core
