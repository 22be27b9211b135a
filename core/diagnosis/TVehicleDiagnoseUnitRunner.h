#pragma once
// The shared part of the runners of one diagnosis unit on one vehicle (mode
// and trace units): the report list ("diag/<reports>/<unit>/mgr.db" in the
// vehicle folder), a cache of opened reports, the watcher, the listing of the
// reports, the pruning of the list by the kept days, the sweep of report files
// the list does not name and the packing of reports. Every operation holds the
// runner's own recursive mutex (taken after the manager's state mutex). A
// runner class adds what its watcher does differently: starting, ending,
// stepping and the current report.
//
// The members are defined in TVehicleDiagnoseUnitRunner.cpp, which
// instantiates the template for the mode and trace runners.

#include <vector>

#include "core/diagnosis/IVDUnitProtocol.h"

namespace Obd2Core {

class CVehicleToolBox;
class CVDUnitReportMgrInfo;

template <class TIface, class TReport, class TUnit, class TWatcher>
class TVehicleDiagnoseUnitRunner : public TIface {
public:
    static constexpr uint32_t kSaveSpacingMs = 60000;
    static constexpr uint32_t kIdleReportMs = 60000;

    // Saves the list and deletes report files the list does not name
    // (not when the list could not be read or written).
    ~TVehicleDiagnoseUnitRunner() override;
    TVehicleDiagnoseUnitRunner(const TVehicleDiagnoseUnitRunner&) = delete;
    TVehicleDiagnoseUnitRunner& operator=(const TVehicleDiagnoseUnitRunner&) = delete;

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
    int Stop() override;
    int GetRequests(_tagVSDAContentRequest_t* first, _tagVSDAContentRequest_t* second) override;
    int IsRunning() override;
    int PackReport(const _taguuid_t& report, tagDataPack_t* pack) override;
    int CreateReportFromPack(const tagDataPack_t* pack, IVehicleDiagnoseReport** out) override;
    int IsChecking() override;
    int SaveReportList(int force) override;

    // The report file of a listed report.
    void ReportFilePath(const _taguuid_t& report, char* path512) const;

protected:
    struct tagCached_t {
        TReport* report;
        _taguuid_t uuid;
        uint32_t lastUse;
    };

    // Takes its own reference to the unit; reads the report list.
    // reportsDir: the folder of the unit's reports below "diag/".
    TVehicleDiagnoseUnitRunner(CVehicleToolBox* toolBox, TUnit* unit, const char* reportsDir);

    // The upkeep of every step before the watcher's: pruning, dropping idle
    // reports and saving titles the list has taken.
    void StepUpkeep();

    TUnit* m_pUnit;
    sysHandle m_hMutex;
    CVDUnitReportMgrInfo* m_pList;
    std::vector<tagCached_t> m_cache;
    int m_nChanged;
    TWatcher* m_pWatcher;

private:
    void ListPath(char* path512) const;
    void PruneReports();
    void DropIdleReports();
    void DeleteReportFile(const _taguuid_t& report);
    void DeleteOrphanReportFiles();
    // Lists again every report file of the unit's folder that opens as a
    // report of its own name, oldest first, and saves the list.
    void RebuildReportList(const char* path);
    int FindCached(const _taguuid_t& report) const;
    void Uncache(const _taguuid_t& report);
    // A cached or newly opened report with a reference for the caller; the
    // new one is cached when asked.
    int OpenReport(const _taguuid_t& report, int cache, TReport** out);

    CVehicleToolBox* m_pToolBox;
    const char* m_pReportsDir;
    _taguuid_t m_unitUuid;
    uint32_t m_uiLastSave;
    int m_nListDamaged = 0;  // the list file is there but unreadable: never saved over
    int m_nListTrusted;   // the list was read (or found missing) and its last write did not fail
    int m_nRebuilt = 0;   // rebuilt from the report files in this run: no file is taken for an orphan
};

} // namespace Obd2Core
