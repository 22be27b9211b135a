#pragma once
// The open account's caches of the diagnosis side: the last diagnosis-unit
// search ("diag/unit_search/", pictures and unit files) and the last search of
// the reports of one unit on one vehicle ("diag/report_search/", report files).
// Each cache loads, is used and is dropped on its own; one recursive mutex
// guards both.
#include "online/storage/CStoSearchUnitCache.h"
#include "online/storage/IOLCBSMgrSinkDiag.h"
#include "online/storage/IStoCtrl.h"
#include "online/storage/TStoSearchCache.h"

class CStoCtrlDiag final : public IOLCBSMgrSinkDiag, public IStoCtrl {
public:
    using tagSearchUnitParam_t = tagStoSearchUnitParam_t;
    using tagSearchUnitItem_t = tagStoSearchUnitItem_t;
    using tagSearchReportParam_t = tagStoSearchReportParam_t;
    using tagSearchReportItem_t = tagStoSearchReportItem_t;

    explicit CStoCtrlDiag(const char* userPath);
    ~CStoCtrlDiag();
    CStoCtrlDiag(const CStoCtrlDiag&) = delete;
    CStoCtrlDiag& operator=(const CStoCtrlDiag&) = delete;

    void SetSearchUnitRet(int sortKind, int searchTime, int count, const tagOLCBNUnitIdxWithPic_t* units,
                          const char* const* picPaths, const char* const* unitPaths) override;
    int HasSearchUnitRet() override;
    int GetSearchUnitSortKind() override;
    int GetSearchUnitCnt() override;
    const tagStoSearchUnitItem_t* GetSearchUnitAt(int index) override;
    const char* GetSearchUnitPicAt(int index) override;
    const char* GetSearchUnitPicById(const _taguuid_t* id) override;
    const char* GetSearchUnitFileAt(int index) override;
    const char* GetSearchUnitFileById(const _taguuid_t* id) override;
    int HasSearchUnitFileAt(int index) override;
    int HasSearchUnitFileById(const _taguuid_t* id) override;
    int GetSearchUnitTime() override;

    void SetSearchReportRet(const _taguuid_t* vehicle, const _taguuid_t* unit, int beginTime, int endTime,
                            int searchTime, int count, const tagOLCBNDiagReport_t* reports,
                            const char* const* reportPaths) override;
    int HasSearchReportRet() override;
    const _taguuid_t* GetSearchReportVehicle() override;
    const _taguuid_t* GetSearchReportUnit() override;
    int GetSearchReportBeginTime() override;
    int GetSearchReportEndTime() override;
    int GetSearchReportCnt() override;
    int GetSearchReportTime() override;
    const tagStoSearchReportItem_t* GetSearchReportAt(int index) override;
    const char* GetSearchReportFileAt(int index) override;
    const char* GetSearchReportFileById(const _taguuid_t* id) override;
    int HasSearchReportFileAt(int index) override;
    int HasSearchReportFileById(const _taguuid_t* id) override;

    void Tick() override;
    void Pause() override;
    void Resume() override;

    // Whether each cache is in memory (for upkeep checks).
    int IsUnitSearchLoaded();
    int IsReportSearchLoaded();

private:
    void UseReports();

    sysHandle m_hMutex;
    char m_szUserPath[SYS_MAX_PATH];
    CStoSearchUnitCache m_units;
    TStoSearchCache<tagStoSearchReportParam_t, tagStoSearchReportItem_t> m_reports;
};
