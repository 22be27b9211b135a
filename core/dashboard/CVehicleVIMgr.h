#pragma once
// The dashboard sub-manager of one vehicle: keeps the boards attached to the
// vehicle (one CVehicleVIUnit each, in the order of the vehicle's board list
// in the VI unit controller), asks the vehicle manager for the PIDs they need
// (speed, engine speed and the watched board's PIDs in the fast list, the
// other boards' in the slow list), runs every board's update step after each
// request, and advances the vehicle's running counters ("vi/dyna_info.db")
// from the live speed while connected, telling its listener (outside its
// mutex) when they moved. No thread of its own: the protocol
// calls come on "Obd2CoreThread", the IVehicleVIMgr calls on the online
// logic's thread, the list events from the VI unit controller.
#include <cstdint>

#include "core/samples/CVSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolDriveTime.h"
#include "core/samples/CVSAssistToolIdleTime.h"
#include "core/dashboard/CVehicleDynaInfo.h"
#include "core/dashboard/CVehicleVIUnit.h"
#include "core/dashboard/IVehicleVIMgr.h"
#include "core/foundation/IVehicleUnitsListen.h"
#include "core/foundation/TEntityContainer.h"
#include "core/link/IKestrovanePrototal.h"

namespace Obd2Core {

class CVIUnitCtrl;

class CVehicleVIMgr : public IVehicleVIMgr, public IKestrovanePrototal, public IVehicleUnitsListen {
public:
    CVehicleVIMgr();
    virtual ~CVehicleVIMgr();
    CVehicleVIMgr(const CVehicleVIMgr&) = delete;
    CVehicleVIMgr& operator=(const CVehicleVIMgr&) = delete;

    // IVehicleVIMgr
    int SetListener(IVehicleVIMgrListen* listener) override;
    int ClearListener() override;
    int GetUnitCount(int* count) override;
    int GetUnitByIdx(int idx, IVehicleVIUnit** out) override;
    int GetSupportItemCount(int* count) override;
    int GetSupportItemByIdx(int idx, int* item) override;
    int IsItemSupport(int item, int* out) override;
    int SetWatchUnit(const _taguuid_t& unit, IVehicleVIUnitListen* listener) override;
    int ClearWatchUnit() override;
    int GetDynaInfo(int* totalDist, int* driveDist, int* driveTime) override;
    int SetDynaInfo(int totalDist, int driveDist, int driveTime) override;
    int GetDynaInfoSyncVer(int* out) override;
    int GetDynaInfoChanged(int* out) override;
    int SyncDynaInfo(int totalDist, int driveDist, int driveTime, int syncVer) override;
    int GetCurPos(tagPoint_t* point, int* kind, int* time) override;

    // IKestrovanePrototal
    int Init(CVehicleToolBox* toolBox) override;
    int Uninit() override;
    int Process() override;
    int GetPollRequest(_tagVSDAContentRequest_t* fast, _tagVSDAContentRequest_t* slow) override;
    int OnContentUpdated(const _tagVSDAContentRequest_t* request) override;
    int GetInstantRequest(_tagVSDAContentRequest_t* request) override;
    int Pause() override;
    int Resume() override;
    int ForceSaveToFileSys() override;
    int IsNeedUpdate() override;

    // IVehicleUnitsListen
    void OnUpdated(const _taguuid_t& vehicle, const _taguuid_t& unit) override;
    void OnAdded(const _taguuid_t& vehicle, const _taguuid_t& unit, int index) override;
    void OnRemoved(const _taguuid_t& vehicle, const _taguuid_t& unit) override;
    void OnExchangeUnit(const _taguuid_t& vehicle, int a, int b) override;
    void OnReplaceUnit(const _taguuid_t& vehicle, int from, int to) override;
    void OnUpdatedAll() override;

    // A tour imported from the adapter: distance in metres, time in seconds.
    void AddMileageAndTime(int distance, int time);

    // The unit attached with that board uuid, with a reference added; null when none.
    CVehicleVIUnit* GetAttachedUnit(const _taguuid_t& unit);

private:
    CVIUnitCtrl* UnitCtrl() const;
    int IsForMe(const _taguuid_t& vehicle) const;
    void DeleteUnitFolder(const _taguuid_t& unit) const;
    void RemoveStaleUnitFolders() const;
    void ReloadBases();
    void BeginTools();
    void EndTools();
    void FoldRun(const tagVSDAValues_t* values, const uint8_t* bitmap);
    // Shifts the run's bases so that the counters read these values now.
    void MoveBasesTo(int totalDist, int driveDist, int driveTime);
    int ConnectionState() const;
    int IsWatched(const _taguuid_t& unit) const;
    struct DynaCounters {
        int32_t total = 0, driveDist = 0, driveTime = 0;
    };
    DynaCounters ReadCounters() const;
    void NotifyCounterChanges(const DynaCounters& before, const DynaCounters& after);
    int ProcessLocked(DynaCounters* before, DynaCounters* after);
    void AddMileageAndTimeLocked(int distance, int time);

    CVehicleToolBox* m_pToolBox;
    IVehicleVIMgrListen* m_pListen;
    IVehicleVIUnitListen* m_pUnitListen;
    sysHandle m_hListenMutex;
    sysHandle m_hMutex;
    int32_t m_nInited;
    int32_t m_nLastState;
    CVehicleDynaInfo* m_pDynaInfo;
    TEntityContainer<CVehicleVIUnit>* m_pUnits;
    int32_t m_nWatch;
    _taguuid_t m_watchUnit;
    int32_t m_nDriveDistBase;
    int32_t m_nDriveTimeBase;
    int32_t m_nTotalDistBase;
    CVSAssistToolDriveTime m_driveTime;
    CVSAssistToolIdleTime m_idleTime;
    CVSAssistToolDriveDistance m_distance;
};

} // namespace Obd2Core
