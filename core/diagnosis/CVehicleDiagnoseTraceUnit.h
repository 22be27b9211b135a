#pragma once
// The runner of one trace unit on one vehicle: its report list
// ("diag/t_reports/<unit>/mgr.db" in the vehicle folder), a cache of opened
// reports, the watcher that runs its recordings, the listing of every kept
// report and the pruning of the list by the kept days. Every operation holds
// the runner's own recursive mutex (taken after the manager's state mutex).
// Trace runners are instant runners: the manager steps them after its
// one-shot requests and asks them for their PID request as one.

#include <vector>

#include "core/diagnosis/IVDUnitProtocol.h"

namespace Obd2Core {

class CVehicleToolBox;
class CVDUnitReportMgrInfo;
class CVDTUnitWatcher;
class CVehicleDiagnoseTraceReport;
class IDiagnoseTraceUnit;

class CVehicleDiagnoseTraceUnit : public IVDUnitProtocol {
public:
    static constexpr uint32_t kSaveSpacingMs = 60000;
    static constexpr uint32_t kIdleReportMs = 60000;

    // Takes its own reference to the unit; reads the report list.
    CVehicleDiagnoseTraceUnit(CVehicleToolBox* toolBox, IDiagnoseTraceUnit* unit);
    // Saves the list and deletes report files the list does not name
    // (not when the list could not be read or written).
    ~CVehicleDiagnoseTraceUnit() override;
    CVehicleDiagnoseTraceUnit(const CVehicleDiagnoseTraceUnit&) = delete;
    CVehicleDiagnoseTraceUnit& operator=(const CVehicleDiagnoseTraceUnit&) = delete;

    int GetUnitUuid(_taguuid_t* out) override;
    int GetUnitKind() override;
    int GetReportCount() override;
    int GetReportCountInTimeSpan(int begin, int end, int* firstIdx) override;
    int GetReportInfoByIdx(int idx, tagDiagnoseReportInfo_t* out) override;
    int GetReportInfoById(const _taguuid_t& report, tagDiagnoseReportInfo_t* out) override;
    int GetReportByIdx(int idx, IVehicleDiagnoseReport** out) override;
    int GetReportById(const _taguuid_t& report, IVehicleDiagnoseReport** out) override;
    int IsHasReport(const _taguuid_t& report) override;
    int GetUnsupportedItems(int* ids, int* inOutCount) override;
    int GetSupportFlags(int* condOk, int* allItems, int* anyItem) override;
    int GetUploadReportInfos(CDiagnoseReportInfoList& infos) override;
    int SetReportUploaded(const _taguuid_t& report) override;
    int Start() override;
    int Stop() override;
    int End(_taguuid_t* report) override;
    int Step() override;
    int GetRequests(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second) override;
    int IsRunning() override;
    int GetCurReport(IVehicleDiagnoseReport** out) override;
    int PackReport(const _taguuid_t& report, tagDataPack_t* pack) override;
    int CreateReportFromPack(const tagDataPack_t* pack, IVehicleDiagnoseReport** out) override;
    int IsChecking() override;
    int IsInstantRun() override;
    int SaveReportList(int force) override;

    // The report file of a listed report.
    void ReportFilePath(const _taguuid_t& report, char* path512) const;

private:
    struct tagCached_t {
        CVehicleDiagnoseTraceReport* report;
        _taguuid_t uuid;
        uint32_t lastUse;
    };

    void ListPath(char* path512) const;
    void PruneReports();
    void DropIdleReports();
    void DeleteReportFile(const _taguuid_t& report);
    void DeleteOrphanReportFiles();
    // Lists a kept report with flags 3 and caches it; takes the caller's reference.
    void AddReport(CVehicleDiagnoseTraceReport* report);
    int FindCached(const _taguuid_t& report) const;
    void Uncache(const _taguuid_t& report);
    // A cached or newly opened report with a reference for the caller; the
    // new one is cached when asked.
    int OpenReport(const _taguuid_t& report, int cache, CVehicleDiagnoseTraceReport** out);

    CVehicleToolBox* m_pToolBox;
    IDiagnoseTraceUnit* m_pUnit;
    _taguuid_t m_unitUuid;
    sysHandle m_hMutex;
    CVDUnitReportMgrInfo* m_pList;
    std::vector<tagCached_t> m_cache;
    int m_nChanged;
    uint32_t m_uiLastSave;
    int m_nListTrusted;   // the list was read (or found missing) and its last write did not fail
    CVDTUnitWatcher* m_pWatcher;
};

} // namespace Obd2Core
