/*
 * Runs one check unit against the vehicle link and gathers the answers into a mode report. The
 * caller drives it: Step starts a check when the unit's start condition is met and moves it on,
 * and GetRequests says what to ask the car next. No answer is passed in; Step compares the link's
 * last request kind and PID map with what the current item needs, then reads the link's actors to
 * build a report item. The state goes from idle to begun to checking, and ends as finished or,
 * when the link drops, stopped. It stays there until TakeReport or Reset brings it back to idle.
 * Item and sub-item positions are shared by the request side and the stepping side, so both see
 * the same current question.
 */
#include "core/diagnosis/CVDMUnitWatcher.h"

#include <cstring>

#include "core/dashboard/IVehicleVIMgr.h"
#include "core/diagnosis/CVDMReportInfoItemFF.h"
#include "core/diagnosis/CVDMReportInfoItemO2SMonitor.h"
#include "core/diagnosis/CVDMReportInfoItemSpecMonitor.h"
#include "core/diagnosis/CVDMReportInfoItemSysStatus.h"
#include "core/diagnosis/CVDMReportInfoItemTC.h"
#include "core/diagnosis/CVDMReportInfoItemUTC.h"
#include "core/diagnosis/CVDMReportInfoItemVI.h"
#include "core/diagnosis/CVehicleDiagnoseModeReport.h"
#include "core/diagnosis/IDiagnoseModeUnit.h"
#include "core/foundation/CToolBox.h"
#include "core/foundation/CommonTools.h"
#include "core/foundation/DataItemTable.h"
#include "core/link/CVDAActorFreezeFrame.h"
#include "core/link/CVDAActorO2SMonitor.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAActorSpecialMonitor.h"
#include "core/link/CVDAActorTroubleCode.h"
#include "core/link/CVDAActorUnconfirmedTroubleCode.h"
#include "core/link/CVDAActorVehicleInfo.h"
#include "core/link/CVDAMgr.h"
#include "core/link/CVehicleToolBox.h"
#include "core/link/IKestrovanePrototal.h"
#include "core/link/IOSChunnel.h"
#include "core/link/IPSChunnel.h"
#include "core/samples/ESSample.h"
#include "core/samples/PSSample.h"

namespace Obd2Core {

namespace {

// The request kind that answers a check item (1-7), 0 for another id.
int ItemRequestKind(uint32_t item)
{
    // Index 0 is a filler so that a check item id is its own index: item 3 gives kKinds[3],
    // VSDA_REQ_TROUBLE_CODES. The range test below must stay in step with the table size.
    static const int kKinds[8] = {0, VSDA_REQ_PIDS, VSDA_REQ_FREEZE_FRAME, VSDA_REQ_TROUBLE_CODES,
                                  VSDA_REQ_O2S_MONITOR, VSDA_REQ_SPECIAL_MONITOR, VSDA_REQ_PENDING_CODES,
                                  VSDA_REQ_VEHICLE_INFO};
    return item >= 1 && item <= 7 ? kKinds[item] : 0;
}

} // namespace

// The unit is held by a reference of its own, given back in the destructor. The tool box and the
// list are kept as plain pointers, so they must outlive the watcher.
CVDMUnitWatcher::CVDMUnitWatcher(CVehicleToolBox* toolBox, IDiagnoseModeUnit* unit, CVDUnitReportMgrInfo* list)
    : m_pToolBox(toolBox), m_pUnit(unit), m_pReport(nullptr), m_uiState(kIdle), m_nCurItem(0), m_nCurSubItem(0),
      m_nLastIdleRequest(0), m_nExistTCStarted(0), m_nConnectStartedDone(0), m_uiConnectStamp(0),
      m_nConnectStartedTimeDone(0), m_nHasLoopStart(0), m_uiLastLoopStart(0), m_nByHand(0), m_pList(list)
{
    std::memset(m_requested, 0, sizeof(m_requested));
    if (m_pUnit != nullptr) {
        m_pUnit->AddRef();
    }
}

CVDMUnitWatcher::~CVDMUnitWatcher()
{
    // Drops the report and the lists of a check that was never taken.
    Reset();
    if (m_pUnit != nullptr) {
        m_pUnit->Release();
    }
}

// Null without a tool box. The Add methods use the result unchecked, which holds because StepCheck
// calls them only after IsConnected has returned 1, and that needs a link.
CVDAMgr* CVDMUnitWatcher::Link() const
{
    return m_pToolBox != nullptr ? m_pToolBox->m_pVDAMgr : nullptr;
}

int CVDMUnitWatcher::IsConnected() const
{
    CVDAMgr* link = Link();
    return link != nullptr && link->GetState() == VEHICLE_STATE_CONNECTED ? 1 : 0;
}

CConfigCtrl* CVDMUnitWatcher::Config() const
{
    if (m_pToolBox == nullptr || m_pToolBox->GetCoreTools() == nullptr) {
        return nullptr;
    }
    return m_pToolBox->GetCoreTools()->GetConfigCtrl();
}

// A check taken over by hand answers Manual whatever the unit says. This one value decides how a
// check runs: Manual asks all PIDs of the sensor item in one request, any other condition asks
// them one sub-item at a time.
int CVDMUnitWatcher::StartCond() const
{
    if (m_nByHand != 0) {
        return Manual;
    }
    int32_t cond = 0;
    if (m_pUnit != nullptr) {
        m_pUnit->GetStartCond(&cond);
    }
    return cond;
}

void CVDMUnitWatcher::FreeLists()
{
    m_items.clear();
    m_subItems.clear();
    m_notOffered.clear();
}

// Makes the report and copies the unit's choices into three parallel lists. Returns 1 when a check
// has begun, 0 when one is already held, there is no unit or the report cannot be created; on 0
// the state is unchanged.
int CVDMUnitWatcher::Begin()
{
    if (m_uiState != kIdle || m_pUnit == nullptr) {
        return 0;
    }
    CVehicleDiagnoseModeReport* report = new CVehicleDiagnoseModeReport(m_pToolBox, m_pList);
    if (report->CreateNew(m_pUnit) != 0) {
        // The new report is not yet stored in m_pReport, so neither Reset nor the destructor would
        // release it.
        report->Release();
        return 0;
    }
    FreeLists();
    // Both maps stay empty without a link, and then each PID sub-item of items 1 and 2 except 1024
    // is filtered out below.
    uint8_t sensorMap[kVSDAPidBitmapSize] = {};
    uint8_t frameMap[kVSDAPidBitmapSize] = {};
    CVDAMgr* link = Link();
    if (link != nullptr) {
        link->GetSensor()->GetSupportedPids(sensorMap);
        link->GetFreezeFrame()->GetSupportedPids(frameMap);
    }
    int32_t n = 0;
    m_pUnit->GetItemCnt(&n);
    for (int32_t i = 0; i < n; ++i) {
        int32_t item = 0;
        m_pUnit->GetItemByIdx(i, &item);
        m_items.push_back(static_cast<uint32_t>(item));
        std::vector<uint32_t> kept;
        std::vector<uint32_t> notOffered;
        int32_t subs = 0;
        m_pUnit->GetSubItemCnt(item, &subs);
        for (int32_t j = 0; j < subs; ++j) {
            int32_t sub = 0;
            m_pUnit->GetSubItem(item, j, &sub);
            // Only PID sub-items are filtered, each against the map of its own source: the live
            // sensor map for item 1, the freeze frame map for item 2. 1024 is kept whatever the
            // map says, and the request code likewise asks no PID for it.
            if ((item == 1 || item == 2) && IsModeUnitPidItem(sub) != 0 && sub != 1024) {
                const uint8_t* map = item == 1 ? sensorMap : frameMap;
                if (IsPidSupportBit(map, ItemToPid(sub)) == 0) {
                    // Nothing to ask the car for, but the person chose it:
                    // the sensor item names it as not offered. (The freeze
                    // frame shows what the car froze, not what was chosen.)
                    if (item == 1) notOffered.push_back(static_cast<uint32_t>(sub));
                    continue;
                }
            }
            kept.push_back(static_cast<uint32_t>(sub));
        }
        // One entry is pushed to each list for every item, even an empty one, because m_nCurItem
        // indexes m_items, m_subItems and m_notOffered alike. Skipping an empty entry would shift
        // the sub-items of all later items.
        m_subItems.push_back(std::move(kept));
        m_notOffered.push_back(std::move(notOffered));
    }
    m_pReport = report;
    m_uiState = kBegun;
    m_nCurItem = 0;
    m_nCurSubItem = 0;
    std::memset(m_requested, 0, sizeof(m_requested));
    return 1;
}

int CVDMUnitWatcher::BeginByHand()
{
    // A check its start condition began is taken over where it stands: the
    // user asked for this unit's report and gets the one under way.
    if (m_nByHand != 0) {
        return 0;  // one check by hand at a time
    }
    // Begin is tried only from idle; a check already begun or running keeps its report and its
    // position.
    if (m_uiState == kIdle && Begin() == 0) {
        return 0;
    }
    // A finished or stopped check cannot be taken over: its report has to be collected with
    // TakeReport or dropped with Reset first.
    if (m_uiState != kBegun && m_uiState != kChecking) {
        return 0;
    }
    // From here StartCond returns Manual, so a sensor item in progress is asked again as a whole
    // and its sub-item position no longer counts. Items already closed stay as they are.
    m_nByHand = 1;
    return 1;
}

// Call repeatedly. A check that starts here gets its first StepCheck in the same call. Finished
// and stopped states are only reported back, so no new check starts before the report is taken or
// reset.
uint32_t CVDMUnitWatcher::Step()
{
    if (m_uiState == kIdle) {
        if (IsAutoStart() != 0) {
            Begin();
        }
    }
    if (m_uiState == kBegun || m_uiState == kChecking) {
        StepCheck();
    }
    return m_uiState;
}

// Returns 1 at the moment a check is due and records that at once, so asking again does not give 1
// a second time for the same event. Step calls it only while idle. Manual has no case here and
// falls to the default, so such a unit never starts by itself.
int CVDMUnitWatcher::IsAutoStart()
{
    const int connected = IsConnected();
    const uint32_t now = SysGetTickCount();
    uint32_t param = 0;
    if (m_pUnit != nullptr) {
        m_pUnit->GetStartParam(&param);
    }
    switch (StartCond()) {
    // Fires once per connection: the mark is set on the first connected call and cleared only by a
    // call that finds the link down.
    case ConnectStarted:
        if (connected == 0) {
            m_nConnectStartedDone = 0;
            return 0;
        }
        if (m_nConnectStartedDone == 0) {
            m_nConnectStartedDone = 1;
            return 1;
        }
        return 0;
    case ConnectStartedTime:
        if (connected == 0) {
            m_uiConnectStamp = 0;
            m_nConnectStartedTimeDone = 0;
            return 0;
        }
        if (m_uiConnectStamp == 0) {
            // A stamp of 0 means "not connected yet", so a tick count that happens to be 0 is
            // stored as 1.
            m_uiConnectStamp = now != 0 ? now : 1;
            return 0;
        }
        // The difference must exceed the start parameter, not just reach it: with a parameter of
        // 5000, a difference of 5000 still waits and 5001 starts the check. After that nothing
        // more starts on this connection.
        if (m_nConnectStartedTimeDone == 0 && SysTickDiff(now, m_uiConnectStamp) > param) {
            m_nConnectStartedTimeDone = 1;
            return 1;
        }
        return 0;
    case ConnectLoop:
        if (connected == 0) {
            m_nHasLoopStart = 0;
            return 0;
        }
        // The first round starts as soon as the link is up, later ones when the difference from
        // the last start exceeds the parameter. The interval runs from start to start, not from
        // the end of a check; a check that takes longer delays the next round until the watcher is
        // idle again.
        if (m_nHasLoopStart == 0 || SysTickDiff(now, m_uiLastLoopStart) > param) {
            m_nHasLoopStart = 1;
            m_uiLastLoopStart = now;
            return 1;
        }
        return 0;
    case ExistTC: {
        if (connected == 0) {
            m_nExistTCStarted = 0;
            return 0;
        }
        // No null test is needed: connected is nonzero only when Link() returned an object.
        CVDAMgr* link = Link();
        int codes = link->GetTroubleCode()->GetCount() + link->GetUnconfirmedTroubleCode()->GetCount();
        // Stored and unconfirmed codes count together, so one of either kind is enough. The mark
        // keeps the same codes from starting check after check on one connection.
        if (codes > 0 && m_nExistTCStarted == 0) {
            m_nExistTCStarted = 1;
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// Clears both requests first, so a kind of 0 tells the caller there is nothing to ask. The first
// is filled only while checking and the second only while idle. A check that has just begun gives
// neither until Step has moved it to checking.
void CVDMUnitWatcher::GetRequests(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second)
{
    if (first != nullptr) std::memset(first, 0, sizeof(*first));
    if (second != nullptr) std::memset(second, 0, sizeof(*second));
    if (m_uiState == kChecking && first != nullptr) {
        if (StartCond() == Manual) {
            GetItemRequest(first);
        } else {
            GetSubItemRequest(first);
        }
    } else if (m_uiState == kIdle && second != nullptr) {
        GetIdleRequest(second);
    }
}

void CVDMUnitWatcher::GetIdleRequest(_tagVSDAContentRequest_t* second)
{
    if (IsConnected() == 0 || StartCond() != ExistTC) {
        return;
    }
    // Alternates between the two code reads, starting with the stored codes because the last kind
    // is 0 at first: stored, pending, stored and so on. These reads keep the counts fresh that
    // IsAutoStart adds up for ExistTC.
    second->nKind = m_nLastIdleRequest == VSDA_REQ_TROUBLE_CODES ? VSDA_REQ_PENDING_CODES : VSDA_REQ_TROUBLE_CODES;
    m_nLastIdleRequest = second->nKind;
}

// Builds the request for a whole item, as a check by hand uses it. Only item 1 carries PIDs; for
// the other items the kind says it all.
void CVDMUnitWatcher::GetItemRequest(_tagVSDAContentRequest_t* first)
{
    if (m_nCurItem < 0 || m_nCurItem >= static_cast<int>(m_items.size())) {
        return;
    }
    const uint32_t item = m_items[static_cast<size_t>(m_nCurItem)];
    first->nKind = ItemRequestKind(item);
    if (item != 1) {
        return;
    }
    uint8_t supported[kVSDAPidBitmapSize] = {};
    if (Link() != nullptr) {
        Link()->GetSensor()->GetSupportedPids(supported);
    }
    for (uint32_t sub : m_subItems[static_cast<size_t>(m_nCurItem)]) {
        // Sub-items that are not PIDs have no bit to set. They still appear in the report, since
        // AddSensorItem marks them from the item lists.
        if (IsModeUnitPidItem(static_cast<int>(sub)) != 0 && sub != 1024) {
            int pid = ItemToPid(static_cast<int>(sub));
            if (IsPidSupportBit(supported, pid) != 0) {
                SetPidSupportBit(first->ucPids, pid);
            }
        }
    }
    // Kept so that StepCheck can tell the answer to this request from a PID read with another map.
    std::memcpy(m_requested, first->ucPids, sizeof(m_requested));
}

// Map with the single PID of the current sub-item, or an empty one when the position is out of
// range or the sub-item has no PID. GetSubItemRequest sends it and StepCheck compares with it, so
// what is asked and what is waited for cannot drift apart.
void CVDMUnitWatcher::MakeSubItemPidMap(uint8_t* map) const
{
    std::memset(map, 0, kVSDAPidBitmapSize);
    if (m_nCurItem < 0 || m_nCurItem >= static_cast<int>(m_items.size())) {
        return;
    }
    const std::vector<uint32_t>& subs = m_subItems[static_cast<size_t>(m_nCurItem)];
    if (m_nCurSubItem < 0 || m_nCurSubItem >= static_cast<int>(subs.size())) {
        return;
    }
    int pid = ItemToPid(static_cast<int>(subs[static_cast<size_t>(m_nCurSubItem)]));
    if (pid > 0) {
        SetPidSupportBit(map, pid);
    }
}

void CVDMUnitWatcher::GetSubItemRequest(_tagVSDAContentRequest_t* first)
{
    if (m_nCurItem < 0 || m_nCurItem >= static_cast<int>(m_items.size())) {
        return;
    }
    const uint32_t item = m_items[static_cast<size_t>(m_nCurItem)];
    first->nKind = ItemRequestKind(item);
    if (item == 1) {
        MakeSubItemPidMap(first->ucPids);
    }
}

// The sub-item position must go back to 0, or the next item would begin in the middle of its list.
void CVDMUnitWatcher::NextItem()
{
    ++m_nCurItem;
    m_nCurSubItem = 0;
}

// Closes at most one item per call. An item closes when the link's last request kind is the one
// that answers it; until then the call changes nothing and the same request is given out again.
void CVDMUnitWatcher::StepCheck()
{
    if (m_uiState == kBegun) {
        // Filling starts once, on the first step after Begin and before any item is added.
        m_pReport->BeginFill();
        m_uiState = kChecking;
    }
    if (IsConnected() == 0) {
        // The report is neither finished nor saved here. It stays held, with the items gathered so
        // far, until TakeReport or Reset.
        m_uiState = kStopped;
        return;
    }
    CVDAMgr* link = Link();
    const int lastKind = link->GetLastKind();
    const uint8_t* lastMap = link->GetLastParam();
    const int n = static_cast<int>(m_items.size());
    if (m_nCurItem < n) {
        const uint32_t item = m_items[static_cast<size_t>(m_nCurItem)];
        switch (item) {
        case 1: {
            if (lastKind != VSDA_REQ_PIDS) {
                break;
            }
            const std::vector<uint32_t>& subs = m_subItems[static_cast<size_t>(m_nCurItem)];
            if (StartCond() == Manual) {
                // Both the kind and the PID map must match. A read of other PIDs has the same kind
                // but must not close this item.
                if (std::memcmp(lastMap, m_requested, kVSDAPidBitmapSize) == 0) {
                    AddSensorItem();
                    std::memset(m_requested, 0, sizeof(m_requested));
                    NextItem();
                }
                break;
            }
            // Must come before subs is indexed below, since an empty list has no current sub-item.
            if (subs.empty()) {
                // Values chosen and none the car offers: still a result that
                // names them.
                if (!m_notOffered[static_cast<size_t>(m_nCurItem)].empty()) {
                    AddSensorItem();
                }
                NextItem();
                break;
            }
            const uint32_t f = subs[static_cast<size_t>(m_nCurSubItem)];
            uint8_t map[kVSDAPidBitmapSize];
            MakeSubItemPidMap(map);
            // Moves on when the last read was for just this PID. Sub-items that are not PIDs, and
            // 1024, 1043 and 1053, do not wait for a map of their own; any PID read lets them
            // pass. Only one sub-item passes per step, so a list of three needs at least three
            // steps before the item is added.
            if (std::memcmp(lastMap, map, kVSDAPidBitmapSize) == 0 || f == 1024 || f == 1043 || f == 1053 ||
                IsModeUnitPidItem(static_cast<int>(f)) == 0) {
                ++m_nCurSubItem;
            }
            if (m_nCurSubItem >= static_cast<int>(subs.size())) {
                // One report item covers the whole list: it is added after the last sub-item and
                // takes the sensor values as they stand then.
                AddSensorItem();
                std::memset(m_requested, 0, sizeof(m_requested));
                NextItem();
            }
            break;
        }
        case 2:
            if (lastKind == VSDA_REQ_FREEZE_FRAME) {
                AddFreezeFrameItem();
                NextItem();
            }
            break;
        case 3:
            if (lastKind == VSDA_REQ_TROUBLE_CODES) {
                AddTCItem(false);
                NextItem();
            }
            break;
        case 4:
            if (lastKind == VSDA_REQ_O2S_MONITOR) {
                AddO2SMonitorItem();
                NextItem();
            }
            break;
        case 5:
            if (lastKind == VSDA_REQ_SPECIAL_MONITOR) {
                AddSpecMonitorItem();
                NextItem();
            }
            break;
        case 6:
            if (lastKind == VSDA_REQ_PENDING_CODES) {
                AddTCItem(true);
                NextItem();
            }
            break;
        case 7:
            if (lastKind == VSDA_REQ_VEHICLE_INFO) {
                AddVIItem();
                NextItem();
            }
            break;
        default:
            // No request answers an unknown check item: it is passed over,
            // or the check would never end.
            NextItem();
            break;
        }
    }
    // Tested after the switch, so the step that closes the last item also finishes the report. A
    // unit without items finishes on its first connected step.
    if (m_nCurItem >= n) {
        m_pReport->FinishAndSave();
        m_uiState = kFinished;
    }
}

// Hands the report and the watcher's reference to the caller, who must release it; with a null out
// the reference is released here. The pointer may be null if no check was begun. The watcher goes
// back to idle from any state, so a running check is given up.
void CVDMUnitWatcher::TakeReport(CVehicleDiagnoseModeReport** out)
{
    if (out != nullptr) {
        *out = m_pReport;
    } else if (m_pReport != nullptr) {
        m_pReport->Release();
    }
    m_pReport = nullptr;
    FreeLists();
    std::memset(m_requested, 0, sizeof(m_requested));
    m_uiState = kIdle;
    m_nByHand = 0;
}

// Unlike TakeReport, this leaves the check running and gives the caller an extra reference to
// release. Without a report the caller gets null.
void CVDMUnitWatcher::GetReport(CVehicleDiagnoseModeReport** out)
{
    if (out == nullptr) {
        return;
    }
    *out = m_pReport;
    if (m_pReport != nullptr) {
        m_pReport->AddRef();
    }
}

// Drops the check and its report. The marks of the start conditions are left alone, so a unit that
// starts once per connection does not start again on the same one.
void CVDMUnitWatcher::Reset()
{
    FreeLists();
    if (m_pReport != nullptr) {
        m_pReport->Release();
        m_pReport = nullptr;
    }
    m_uiState = kIdle;
    m_nByHand = 0;
    std::memset(m_requested, 0, sizeof(m_requested));
}

// Counts closed items only: with three items and the first one closed it gives 1 * 100 / 3 = 33.
// Sub-items do not show. Idle, finished and stopped all give 100, so 100 alone does not prove that
// a check was completed.
int CVDMUnitWatcher::GetProgress() const
{
    if (m_uiState == kChecking) {
        if (m_items.empty()) {
            return 0;
        }
        int p = m_nCurItem * 100 / static_cast<int>(m_items.size());
        return p > 100 ? 100 : p;
    }
    return m_uiState == kBegun ? 0 : 100;
}

// The id of the item being checked, or 0 when no check is running or the last item is closed.
int CVDMUnitWatcher::GetCurItem() const
{
    if (m_uiState != kChecking || m_nCurItem < 0 || m_nCurItem >= static_cast<int>(m_items.size())) {
        return 0;
    }
    return static_cast<int>(m_items[static_cast<size_t>(m_nCurItem)]);
}

// Tells whether a chosen value can be read now. The answers start at 0, so a missing tool box or
// channel counts as not supported. Ids with no rule here, 1024 among them, count as readable.
int CVDMUnitWatcher::IsSubItemReadable(int sub)
{
    int32_t a = 0;
    int32_t b = 0;
    if (sub == 257) {
        IOSChunnel* os = m_pToolBox != nullptr ? m_pToolBox->m_pOSChunnel : nullptr;
        if (os != nullptr) os->IsSupport(3, &a);
        return a != 0 ? 1 : 0;
    }
    if (sub == 256) {
        IOSChunnel* os = m_pToolBox != nullptr ? m_pToolBox->m_pOSChunnel : nullptr;
        if (os != nullptr) {
            os->IsSupport(1, &a);
            os->IsSupport(2, &b);
        }
        // Both kinds are needed; one alone leaves 256 unreadable. Sub-item 1 follows the same rule
        // with the position channel.
        return a != 0 && b != 0 ? 1 : 0;
    }
    if (sub == 1) {
        IPSChunnel* ps = m_pToolBox != nullptr ? m_pToolBox->m_pPSChunnel : nullptr;
        if (ps != nullptr) {
            ps->IsSupportKind(1, &a);
            ps->IsSupportKind(2, &b);
        }
        return a != 0 && b != 0 ? 1 : 0;
    }
    // Asks the link's current sample rather than the supported PID map that Begin uses, so the
    // answer depends on what the sample holds at this moment.
    if (sub >= 1025 && sub <= 1100) {
        CVDAMgr* link = Link();
        if (link == nullptr) return 0;
        tagVSDAValues_t values;
        std::memset(&values, 0, sizeof(values));
        link->GetSensor()->GetValues(&values);
        return IsPidSupportInSample(&values, ItemToPid(sub));
    }
    return 1;
}

// Returns 1 when nothing is missing and 0 at the first unreadable sub-item. Only item 1 is
// examined, so at most one id is reported.
int CVDMUnitWatcher::GetUnsupportedItems(int* ids, int* inOutCount)
{
    if (m_pUnit == nullptr) return 1;
    int32_t n = 0;
    m_pUnit->GetItemCnt(&n);
    for (int32_t i = 0; i < n; ++i) {
        int32_t item = 0;
        m_pUnit->GetItemByIdx(i, &item);
        if (item != 1) continue;
        int32_t subs = 0;
        m_pUnit->GetSubItemCnt(item, &subs);
        for (int32_t j = 0; j < subs; ++j) {
            int32_t sub = 0;
            m_pUnit->GetSubItem(item, j, &sub);
            if (IsSubItemReadable(sub) == 0) {
                // The count is the room in ids on entry and the number of ids on return. With a
                // count of 0 nothing is written to ids, but the count still becomes 1. When the
                // method returns 1 the count is left as it came, so the return value must be
                // looked at first.
                if (inOutCount != nullptr) {
                    if (*inOutCount >= 1 && ids != nullptr) ids[0] = 1;
                    *inOutCount = 1;
                }
                return 0;
            }
        }
    }
    return 1;
}

// Item 1 counts as readable only if each of its sub-items is; the other items count as readable
// without a test. A unit with items 1 and 3 and one unreadable sensor gives allItems 0 and anyItem
// 1; with item 1 alone both are 0.
void CVDMUnitWatcher::GetSupportFlags(int* condOk, int* allItems, int* anyItem)
{
    int all = 1;
    int any = 0;
    int32_t n = 0;
    if (m_pUnit != nullptr) m_pUnit->GetItemCnt(&n);
    for (int32_t i = 0; i < n; ++i) {
        int32_t item = 0;
        m_pUnit->GetItemByIdx(i, &item);
        if (item != 1) {
            any = 1;
            continue;
        }
        int32_t subs = 0;
        m_pUnit->GetSubItemCnt(item, &subs);
        bool readable = true;
        for (int32_t j = 0; j < subs && readable; ++j) {
            int32_t sub = 0;
            m_pUnit->GetSubItem(item, j, &sub);
            readable = IsSubItemReadable(sub) != 0;
        }
        if (readable) any = 1;
        else all = 0;
    }
    // A unit without items lacks nothing, so both item flags come out as 1.
    if (n == 0) any = 1;
    if (condOk != nullptr) *condOk = 1;
    if (allItems != nullptr) *allItems = all;
    if (anyItem != nullptr) *anyItem = any;
}

// Takes a snapshot of the sensor values, position, phone sample and counters at the moment the
// item closes. The record is zeroed first, so a source that is missing or fails leaves zeros.
// Unlike the other Add methods it does not look at LastReadFailed.
void CVDMUnitWatcher::AddSensorItem()
{
    tagVDMSensorRecord_t rec;
    std::memset(&rec, 0, sizeof(rec));
    // The values asked for and those the car does not offer: the record's
    // support words tell the two apart wherever the report is read.
    if (m_nCurItem < static_cast<int>(m_subItems.size())) {
        for (const auto* list : {&m_subItems[static_cast<size_t>(m_nCurItem)],
                                 &m_notOffered[static_cast<size_t>(m_nCurItem)]}) {
            for (uint32_t sub : *list) {
                CVDMReportInfoItemSensor::SetSubItemBit(
                    rec.ucBitmap, CVDMReportInfoItemSensor::SubItemNoOfItemId(static_cast<int>(sub)));
            }
        }
    }
    if (m_pToolBox != nullptr && m_pToolBox->m_pPSChunnel != nullptr) {
        tagPSSample_t ps;
        std::memset(&ps, 0, sizeof(ps));
        if (m_pToolBox->m_pPSChunnel->GetData(&ps) == 0) {
            // The copy starts 8 bytes into the sample, as for the phone sample below; the record
            // has no room for those leading bytes. A change to the sample layouts must keep this
            // offset right.
            std::memcpy(rec.ucPos, reinterpret_cast<const uint8_t*>(&ps) + 8, sizeof(rec.ucPos));
        }
    }
    if (m_pToolBox != nullptr && m_pToolBox->m_pOSChunnel != nullptr) {
        tagESSample_t es;
        std::memset(&es, 0, sizeof(es));
        if (m_pToolBox->m_pOSChunnel->GetData(&es) == 0) {
            std::memcpy(rec.ucPhone, reinterpret_cast<const uint8_t*>(&es) + 8, sizeof(rec.ucPhone));
        }
    }
    Link()->GetSensor()->GetValues(&rec.stValues);
    // The cast gives null for a null manager as well as for one of another type, and then both
    // counters stay 0.
    IVehicleVIMgr* vi = m_pToolBox != nullptr ? dynamic_cast<IVehicleVIMgr*>(m_pToolBox->m_pVIMgr) : nullptr;
    if (vi != nullptr) {
        int total = 0, driven = 0, time = 0;
        vi->GetDynaInfo(&total, &driven, &time);
        // Mind the crossing: counter 1 is the total and counter 2 the driven value, although the
        // call delivers them in one go. The time is read but not kept.
        rec.iCounter2 = driven;
        rec.iCounter1 = total;
    }
    auto* item = new CVDMReportInfoItemSysStatus(Config());
    item->SetRecord(rec);
    m_pReport->AddItem(item);
}

// Speaks about the link's latest read, so it is meaningful only right after StepCheck has matched
// that read to the current item.
int CVDMUnitWatcher::LastReadFailed()
{
    // 10 is a read that had nothing to do (a frame no code froze, a request
    // with no PID to ask), -20 a service this bus does not have (O2 tests on
    // CAN): the car was not asked, so it owed no answer.
    const int result = Link()->GetLastResult();
    return result != 0 && result != 10 && result != -20 ? 1 : 0;
}

// The item goes into the report even so, marked as unanswered, so a reader can tell "not answered"
// from "not checked".
void CVDMUnitWatcher::AddNoAnswerItem(CVDMReportInfoItem* item)
{
    item->SetNoAnswer();
    m_pReport->AddItem(item);
}

void CVDMUnitWatcher::AddFreezeFrameItem()
{
    tagVDMSensorRecord_t rec;
    std::memset(&rec, 0, sizeof(rec));
    uint8_t map[kVSDAPidBitmapSize] = {};
    Link()->GetFreezeFrame()->GetSupportedPids(map);
    // Number 4 is marked in every frame; numbers 5 to 80 only when the freeze frame map offers
    // their PID.
    CVDMReportInfoItemSensor::SetSubItemBit(rec.ucBitmap, 4);
    for (int no = 5; no <= 80; ++no) {
        if (IsPidSupportBit(map, CVDMReportInfoItemSensor::PidOfSubItemNo(no)) != 0) {
            CVDMReportInfoItemSensor::SetSubItemBit(rec.ucBitmap, no);
        }
    }
    Link()->GetFreezeFrame()->GetValues(&rec.stValues);
    auto* item = new CVDMReportInfoItemFF(Config());
    item->SetRecord(rec);
    // A frame with PIDs not answered keeps what did come (its item says the
    // rest is missing). A read that failed with not one PID answered failed
    // as a whole: the table holds what an earlier read left, if anything,
    // none of it this car's answer now, so no item is made of it.
    if (LastReadFailed() != 0 && item->AnyShownAnswered() == 0) {
        // The item has not been added to the report yet, so it can be deleted here.
        delete item;
        // Clears the marks as well as the values, so the unanswered item does not carry over what
        // was in the actor's table.
        std::memset(&rec, 0, sizeof(rec));
        item = new CVDMReportInfoItemFF(Config());
        item->SetRecord(rec);
        AddNoAnswerItem(item);
        return;
    }
    m_pReport->AddItem(item);
}

void CVDMUnitWatcher::AddTCItem(bool pending)
{
    // A code read that failed is not "none stored".
    if (LastReadFailed() != 0) {
        AddNoAnswerItem(pending ? new CVDMReportInfoItemUTC(Config()) : new CVDMReportInfoItemTC(Config()));
        return;
    }
    CVDAActorCodeList* actor = pending ? static_cast<CVDAActorCodeList*>(Link()->GetUnconfirmedTroubleCode())
                                       : static_cast<CVDAActorCodeList*>(Link()->GetTroubleCode());
    // A negative count is taken as 0, since it would become a huge size for the vector below.
    const int n = actor->GetCount() > 0 ? actor->GetCount() : 0;
    std::vector<uint16_t> codes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        codes[static_cast<size_t>(i)] = actor->GetCode(i);
    }
    CVDMReportInfoItemTC* item = pending ? new CVDMReportInfoItemUTC(Config()) : new CVDMReportInfoItemTC(Config());
    item->SetCodesByValue(n, codes.data());
    // A read that failed is not "none stored".
    m_pReport->AddItem(item);
}

void CVDMUnitWatcher::AddO2SMonitorItem()
{
    if (LastReadFailed() != 0) {
        AddNoAnswerItem(new CVDMReportInfoItemO2SMonitor(Config()));
        return;
    }
    tagVSDAValues_t values;
    std::memset(&values, 0, sizeof(values));
    Link()->GetSensor()->GetValues(&values);
    // PID 0x13 and PID 0x1D both tell which oxygen sensors are present, in two layouts: 0x13 with
    // four sensors per bank, 0x1D with two. The flag is stored with the byte because the same bit
    // means another sensor in each.
    const int fourPerBank = IsPidSupportInSample(&values, 0x13) != 0 ? 1 : 0;
    const uint8_t present = fourPerBank != 0 ? values.ucPid13 : values.ucPid1D;
    CVDAActorO2SMonitor* actor = Link()->GetO2SMonitor();
    std::vector<int32_t> counts;
    std::vector<uint8_t> tids;
    std::vector<float> triples;
    const int sensors = actor->GetCount();
    // Flattens the results into three lists: tests per sensor, then test ids and min, max and
    // value for all sensors in a row. Two sensors with 2 and 1 tests give counts 2 and 1, three
    // ids and nine floats, and the last test's floats start at index 6. The lists can be split
    // again only by walking the counts in order.
    for (int k = 0; k < sensors; ++k) {
        const int no = actor->GetSensorNo(k);
        const int t = actor->GetValueCount(no) > 0 ? actor->GetValueCount(no) : 0;
        counts.push_back(t);
        for (int p = 0; p < t; ++p) {
            uint8_t tid = 0;
            tagObd2O2TestValue_t v;
            std::memset(&v, 0, sizeof(v));
            actor->GetValue(no, p, &tid, &v);
            tids.push_back(tid);
            triples.push_back(v.fMin);
            triples.push_back(v.fMax);
            triples.push_back(v.fValue);
        }
    }
    auto* item = new CVDMReportInfoItemO2SMonitor(Config());
    item->SetResults(fourPerBank, present, static_cast<int>(counts.size()), counts.data(), tids.data(),
                     triples.data());
    // Sensors the car has, and not one test of them came, or a test the car
    // listed that did not come: the car did not answer all of it (the actor
    // reads on past a failed read and keeps what came).
    if ((sensors > 0 && tids.empty()) || actor->GetMissedCount() > 0) {
        AddNoAnswerItem(item);
        return;
    }
    m_pReport->AddItem(item);
}

void CVDMUnitWatcher::AddSpecMonitorItem()
{
    if (LastReadFailed() != 0) {
        auto* empty = new CVDMReportInfoItemSpecMonitor(Config());
        // An empty CAN record is set here too, the same form that is used below when there are no
        // results.
        empty->SetResults(CVDMReportInfoItemSpecMonitor::kFormCan, 0, nullptr, nullptr);
        AddNoAnswerItem(empty);
        return;
    }
    CVDAActorSpecialMonitor* actor = Link()->GetSpecialMonitor();
    const int kind = actor->GetKind();
    const int n = actor->GetCount() > 0 ? actor->GetCount() : 0;
    auto* item = new CVDMReportInfoItemSpecMonitor(Config());
    // Kind 1 fills the legacy form and kind 2 the CAN form. The form passed to SetResults must
    // match the list that is filled; the other pointer is null.
    if (kind == 1) {
        std::vector<tagReportLegacyTest_t> tests(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            tagObd2Mode6Test_t t;
            std::memset(&t, 0, sizeof(t));
            actor->GetItem(i, &t);
            tagReportLegacyTest_t& r = tests[static_cast<size_t>(i)];
            std::memset(&r, 0, sizeof(r));
            r.ucCid = t.ucCompId;
            r.ucTid = t.ucTestId;
            r.uiValue = static_cast<uint32_t>(t.nValue);
            r.uiLimit = static_cast<uint32_t>(t.nLimit);
            r.iLimitKind = t.nLimitIsMax != 0 ? 1 : 0;
        }
        item->SetResults(CVDMReportInfoItemSpecMonitor::kFormLegacy, n, tests.data(), nullptr);
    } else {
        // Without results the CAN form keeps an empty, readable record.
        std::vector<tagReportCanTest_t> tests(static_cast<size_t>(kind == 2 ? n : 0));
        for (size_t i = 0; i < tests.size(); ++i) {
            tagObd2CanMode6Test_t t;
            std::memset(&t, 0, sizeof(t));
            actor->GetItemValue(static_cast<int>(i), &t);
            tagReportCanTest_t& r = tests[i];
            std::memset(&r, 0, sizeof(r));
            r.ucMid = t.ucMonitorId;
            r.ucTid = t.ucTestId;
            r.ucUasId = t.ucUnitScaling;
            r.usValue = t.usValue;
            r.usMin = t.usMin;
            r.usMax = t.usMax;
        }
        item->SetResults(CVDMReportInfoItemSpecMonitor::kFormCan, static_cast<int>(tests.size()), nullptr,
                         tests.data());
    }
    // Not one test result read (the car left the list of its tests or every
    // test unanswered, or listed none): there is nothing that passed.
    if (n == 0) {
        AddNoAnswerItem(item);
        return;
    }
    m_pReport->AddItem(item);
}

void CVDMUnitWatcher::AddVIItem()
{
    if (LastReadFailed() != 0) {
        AddNoAnswerItem(new CVDMReportInfoItemVI(Config()));
        return;
    }
    CVDAActorVehicleInfo* actor = Link()->GetVehicleInfo();
    char vin[20] = {};
    tagObd2CalIdValue_t cal;
    tagObd2CvnValue_t cvn;
    tagObd2IptValue_t ipt;
    std::memset(&cal, 0, sizeof(cal));
    std::memset(&cvn, 0, sizeof(cvn));
    std::memset(&ipt, 0, sizeof(ipt));
    // The getters return 0 on success, which is turned round into a flag of 1 for a block that is
    // there.
    int hasVin = actor->GetVin(vin) == 0 ? 1 : 0;
    int hasCal = actor->GetCalId(&cal) == 0 ? 1 : 0;
    int hasCvn = actor->GetCvn(&cvn) == 0 ? 1 : 0;
    const int hasIpt = actor->GetIpt(&ipt) == 0 ? 1 : 0;
    // The actor reads each block the car lists and keeps it empty when the
    // car then sends nothing: such a block is no answer, not an empty line.
    const int missing = (hasVin != 0 && vin[0] == 0) || (hasCal != 0 && cal.nCount <= 0) ||
                        (hasCvn != 0 && cvn.nCount <= 0);
    // These flags may be cleared only after missing has been worked out, because clearing them
    // loses the difference between a block that came empty and one that was not listed. With a VIN
    // read and a calibration id count of 0, missing is 1 and hasCal becomes 0: the item keeps the
    // VIN and is marked as not fully answered.
    if (hasVin != 0 && vin[0] == 0) hasVin = 0;
    if (hasCal != 0 && cal.nCount <= 0) hasCal = 0;
    if (hasCvn != 0 && cvn.nCount <= 0) hasCvn = 0;
    auto* item = new CVDMReportInfoItemVI(Config());
    // SetInfo treats a block with flag 0 as not present, so the zeroed buffers of unread blocks
    // can be passed along.
    item->SetInfo(vin, &cal, &cvn, ipt.nCounters, hasVin, hasCal, hasCvn, hasIpt);
    // Not one block read (the car lists none): nothing passed either.
    const int nothing = hasVin == 0 && hasCal == 0 && hasCvn == 0 && hasIpt == 0;
    if (missing != 0 || nothing != 0) {
        AddNoAnswerItem(item);
        return;
    }
    m_pReport->AddItem(item);
}

} // namespace Obd2Core
