#pragma once
// The diagnosis manager of one vehicle, one of its six sub-managers: one
// runner per diagnosis unit of the vehicle's list, in list order, following
// the list as the diagnosis unit controller changes it. The worker thread
// ("Obd2CoreThread") drives it through IKestrovanePrototal; the online logic
// calls IVehicleDiagnoseMgr.
// Locks: the state mutex, then a runner's mutex. Listener events are
// collected under the state mutex and delivered after it is released (under
// the listener mutex), and the unit-list listener is registered and
// unregistered outside the state mutex, because the controller calls its
// listeners holding a lock of its own.

#include <atomic>
#include <vector>

#include "core/diagnosis/CClearTCRequest.h"
#include "core/diagnosis/IVDUnitProtocol.h"
#include "core/diagnosis/IVehicleDiagnoseMgr.h"
#include "core/foundation/IVehicleUnitsListen.h"
#include "core/link/IKestrovanePrototal.h"

namespace Obd2Core {

class CVehicleToolBox;
class CDiagnoseUnitCtrl;
class IUnitBase;
class CVDAMgr;

class CVehicleDiagnoseMgr : public IVehicleDiagnoseMgr, public IKestrovanePrototal, public IVehicleUnitsListen {
public:
    struct tagReqItem_t {
        _taguuid_t key;
        _tagVSDAContentRequest_t request;
    };

    CVehicleDiagnoseMgr();
    virtual ~CVehicleDiagnoseMgr();
    CVehicleDiagnoseMgr(const CVehicleDiagnoseMgr&) = delete;
    CVehicleDiagnoseMgr& operator=(const CVehicleDiagnoseMgr&) = delete;

    // IVehicleDiagnoseMgr
    int SetListener(IVehicleDiagnoseMgrListen* listener) override;
    int ClearListener() override;
    int IsCanRunUnitKind(int checkItem, int* out) override;
    int IsSupportModeMonitorItem(int checkItem, int subItem, int* out) override;
    int IsSupportTraceMonitorItem(int itemId, int* out) override;
    int GetUnitReportCount(const _taguuid_t& unit, int* count) override;
    int GetUnitReportCountInTimeSpan(const _taguuid_t& unit, int begin, int end, int* count, int* firstIdx) override;
    int GetUnitReportInfoByIdx(const _taguuid_t& unit, int idx, tagDiagnoseReportInfo_t* info) override;
    int GetReportById(const _taguuid_t& report, IVehicleDiagnoseReport** out) override;
    int IsHasReport(const _taguuid_t& report, int* has) override;
    int BeginCheckUnit(const _taguuid_t& unit, IVehicleDiagnoseReport** report) override;
    int EndCheckUnit(int keep, _taguuid_t* report) override;
    int CheckUnitItemsByIdx(int unitIdx, int* ids, int* inOutCount) override;
    int CheckUnitItemsById(const _taguuid_t& unit, int* ids, int* inOutCount) override;
    int GetUnitSupportByIdx(int unitIdx, int* condOk, int* allItems, int* anyItem) override;
    int GetUnitSupportById(const _taguuid_t& unit, int* condOk, int* allItems, int* anyItem) override;
    int BeginClearTC() override;
    int GetUploadReportCount(int* count) override;
    int BeginUploadReports(tagDataPack_t* pack, _taguuid_t* unit, tagDiagnoseReportInfo_t* info) override;
    int NextUploadReport(tagDataPack_t* pack, _taguuid_t* unit, tagDiagnoseReportInfo_t* info) override;
    int SetCurReportUploaded() override;
    int EndUploadReports() override;
    int CreateReportFromPack(const tagDataPack_t* pack, IVehicleDiagnoseReport** out) override;

    // IKestrovanePrototal
    int Init(CVehicleToolBox* toolBox) override;
    int Uninit() override;
    int Process() override;
    int GetPollRequest(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second) override;
    int OnContentUpdated(const _tagVSDAContentRequest_t* request) override;
    int GetInstantRequest(_tagVSDAContentRequest_t* out) override;
    int Pause() override;
    int Resume() override;
    int IsNeedUpdate() override;
    int ForceSaveToFileSys() override;

    // IVehicleUnitsListen
    void OnUpdated(const _taguuid_t& vehicle, const _taguuid_t& unit) override;
    void OnAdded(const _taguuid_t& vehicle, const _taguuid_t& unit, int index) override;
    void OnRemoved(const _taguuid_t& vehicle, const _taguuid_t& unit) override;
    void OnExchangeUnit(const _taguuid_t& vehicle, int a, int b) override;
    void OnReplaceUnit(const _taguuid_t& vehicle, int from, int to) override;
    void OnUpdatedAll() override;

    int GetRunnerCount();

private:
    struct tagEvent_t {
        int kind;                        // 0 mode begin, 1 mode step, 2 trace begin, 3 trace step, 4 finished, 5 stopped
        int unitIdx;                     // looked up again from the unit at delivery
        _taguuid_t unit;
        IVehicleDiagnoseReport* report;  // one reference, released after delivery
        char16_t title[128];
        int value;                       // progress or result
    };

    CDiagnoseUnitCtrl* UnitCtrl() const;
    CVDAMgr* Link() const;
    int IsConnected() const;
    int IsOurVehicle(const _taguuid_t& vehicle) const;
    int FindRunner(const _taguuid_t& unit) const;
    IVDUnitProtocol* MakeRunner(const _taguuid_t& unit);
    void RemoveRunnerAt(int idx);
    void DeleteFolderTree(const char* relFormat, const _taguuid_t* unit);
    void DeleteLeftoverFolders(const char* rel);
    // The units named by the sub-folders of a report folder of the vehicle.
    std::vector<_taguuid_t> ReportFolderUnits(const char* rel) const;
    void SyncRunners();
    void Deliver(std::vector<tagEvent_t>& events);
    static void PutRequest(std::vector<tagReqItem_t>& list, const _taguuid_t& key,
                           const _tagVSDAContentRequest_t& request);
    static void KeepAsked(std::vector<tagReqItem_t>& list, const std::vector<_taguuid_t>& asked);
    void ItemTitle(int item, char16_t* out128) const;
    int SupportedPids(uint8_t* map) const;

    CVehicleToolBox* m_pToolBox;
    IVehicleDiagnoseMgrListen* m_pListener;
    sysHandle m_hListenMutex;
    sysHandle m_hMutex;
    std::atomic<int> m_nInited;   // also read by the operations that take no lock
    std::vector<IVDUnitProtocol*> m_runners;
    CClearTCRequest* m_pClear;
    _taguuid_t m_runningUnit;
    _taguuid_t m_cursorUnit;
    int m_nCursor;
    CDiagnoseReportInfoList m_uploadList;
    std::vector<tagReqItem_t> m_firstPoll;
    std::vector<tagReqItem_t> m_secondPoll;
    std::vector<tagReqItem_t> m_instant;
};

} // namespace Obd2Core
