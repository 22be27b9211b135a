#pragma once
// The open account's last downloaded drive statistics ("sample.mgr" and the
// kept copy "sample.db" in "dr/dwonload/") and its last tour search of a
// vehicle ("search.db" in the account folder itself, the tour files in
// "dr/tour_search/"). Each cache loads, is used and is dropped on its own;
// one recursive mutex guards both.
#include "online/storage/CStoSearchSampleCache.h"
#include "online/storage/IOLCBSMgrSinkDriveRecord.h"
#include "online/storage/IStoCtrl.h"
#include "online/storage/TStoSearchCache.h"

class CStoCtrlDriveRecord final : public IOLCBSMgrSinkDriveRecord, public IStoCtrl {
public:
    using tagSearchSampleParam_t = tagStoSearchSampleParam_t;
    using tagSearchSampleItem_t = tagStoSearchSampleItem_t;
    using tagSearchTourParam_t = tagStoSearchTourParam_t;
    using tagSearchTourItem_t = tagStoSearchTourItem_t;

    explicit CStoCtrlDriveRecord(const char* userPath);
    ~CStoCtrlDriveRecord();
    CStoCtrlDriveRecord(const CStoCtrlDriveRecord&) = delete;
    CStoCtrlDriveRecord& operator=(const CStoCtrlDriveRecord&) = delete;

    void SetSearchSampleRet(const _taguuid_t* vehicle, int beginTime, int endTime, int timeSpan, int searchTime,
                            const char* srcFile) override;
    int HasSearchSampleRet() override;
    const _taguuid_t* GetSearchSampleVehicle() override;
    int GetSearchSampleBeginTime() override;
    int GetSearchSampleEndTime() override;
    int GetSearchSampleTimeSpan() override;
    const char* GetSearchSampleFile() override;
    int GetSearchSampleTime() override;

    void SetSearchTourRet(const _taguuid_t* vehicle, int beginTime, int endTime, int searchTime, int count,
                          const tagOLCBNTourInfo_t* tours, const char* const* tourPaths) override;
    int HasSearchTourRet() override;
    const _taguuid_t* GetSearchTourVehicle() override;
    int GetSearchTourBeginTime() override;
    int GetSearchTourEndTime() override;
    int GetSearchTourCnt() override;
    const tagOLCBNTourInfo_t* GetSearchTourAt(int index) override;
    const char* GetSearchTourFileAt(int index) override;
    const char* GetSearchTourFileById(const _taguuid_t* id) override;
    int HasSearchTourFileAt(int index) override;
    int HasSearchTourFileById(const _taguuid_t* id) override;
    int GetSearchTourTime() override;

    void Tick() override;
    void Pause() override;
    void Resume() override;

    int IsSampleLoaded();
    int IsTourSearchLoaded();

private:
    void UseTours();

    sysHandle m_hMutex;
    char m_szUserPath[SYS_MAX_PATH];
    CStoSearchSampleCache m_sample;
    TStoSearchCache<tagStoSearchTourParam_t, tagStoSearchTourItem_t> m_tours;
};
