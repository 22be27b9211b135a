#pragma once
// The statistics side of one board attached to a vehicle: one meter record
// per meter of the board (in the board's order), the run tools of the
// board's derived items, the vehicle tour being followed, and the dirty
// state of the board's and meters' record files under "vi/<board>/".
#include <cstdint>

#include "core/samples/CPSAssistToolAccSpeed.h"
#include "core/samples/CPSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolAccSpeed.h"
#include "core/samples/CVSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolDriveTime.h"
#include "core/samples/CVSAssistToolHeartCarTime.h"
#include "core/samples/CVSAssistToolFuel.h"
#include "core/samples/CVSAssistToolIdleTime.h"
#include "core/dashboard/CVehicleVIUnitMeterInfo.h"
#include "core/samples/ITourSample.h"
#include "core/dashboard/IVIUnit.h"
#include "core/foundation/TObjectContainer.h"
#include "core/foundation/TStructContainer.h"
#include "core/link/VSDAContentRequest.h"

namespace Obd2Core {

class CVehicleToolBox;

class CVehicleVIUnitInfo {
public:
    class CVVIUMICompare {
    public:
        static bool IsMatch(CVehicleVIUnitMeterInfo* item, const _taguuid_t& key);
    };
    struct tagUnitTimes_t {
        int32_t nBeginTime;
        int32_t nUpdateTime;
    };
    // Base info of the board record file: i32 begin time, i32 update time.
    class CVVIUnitBaseInfoBD {
    public:
        void Clear() { m_times = tagUnitTimes_t{}; }
        int Size() const { return 8; }
        int Write(const char* base, uint8_t* buf);
        int Read(const char* base, const uint8_t* buf, int len);
        int ToItem(const char* base, tagUnitTimes_t& item) const;
        int FromItem(const char* base, const tagUnitTimes_t& item);
        tagUnitTimes_t m_times{};
    };
    typedef TObjectContainer<CVehicleVIUnitMeterInfo, _taguuid_t, CVVIUMICompare> CMeterList;

    CVehicleVIUnitInfo(CVehicleToolBox* toolBox, IVIUnit* board);
    // Saves, removes stale meter folders, prunes tours older than the keep days.
    ~CVehicleVIUnitInfo();
    CVehicleVIUnitInfo(const CVehicleVIUnitInfo&) = delete;
    CVehicleVIUnitInfo& operator=(const CVehicleVIUnitInfo&) = delete;

    // 0 when any meter received a value, 10 otherwise.
    int Update();
    // -17 (record unchanged) when not connected, else 0.
    int AddPollPids(_tagVSDAContentRequest_t* request);
    void SyncMeters();
    void Save();
    void ResetStat();

    int GetMeterCount() const { return m_meters.GetCount(); }
    CVehicleVIUnitMeterInfo* GetMeterByIdx(int idx) const { return m_meters.GetItemPtrByIdx(idx); }
    CVehicleVIUnitMeterInfo* GetMeterById(const _taguuid_t& uuid) const;
    int GetBeginTime() const { return m_nBeginTime; }
    int GetUpdateTime() const { return m_nUpdateTime; }
    int IsTracking() const { return m_pTour != nullptr ? 1 : 0; }

    // "vi/<board>/" under the vehicle folder.
    void GetUnitFolder(char* out512) const;

private:
    void BeginTour(ITourSample* sample);
    void EndTour();
    int CollectValues();
    int TakeValue(CVehicleVIUnitMeterInfo* meter, int fresh, const tagVSSample_t* sample, const uint8_t* bitmap,
                  tagMonitorValue_t* out);
    int DerivedValue(int item, tagMonitorValue_t* out) const;
    void MarkDirty(const _taguuid_t& meter);
    void StartTools();
    void DeleteMeterFolder(const _taguuid_t& meter) const;
    void RemoveStaleMeterFolders() const;
    void PruneOldTours();
    int ConnectionState() const;

    CVehicleToolBox* m_pToolBox;
    IVIUnit* m_pBoard;
    _taguuid_t m_uuid;
    int32_t m_nBeginTime;
    int32_t m_nUpdateTime;
    CMeterList m_meters;
    CVSAssistToolDriveDistance m_distance;
    CVSAssistToolDriveTime m_driveTime;
    CVSAssistToolIdleTime m_idleTime;
    CVSAssistToolHeartCarTime m_warmUp;
    CVSAssistToolFuel m_fuel;
    CVSAssistToolAccSpeed m_acc;
    CPSAssistToolAccSpeed m_psAcc;
    CPSAssistToolDriveDistance m_psDistance;
    ITourSample* m_pTour;
    uint32_t m_nLastSaveTick;
    int32_t m_nDirty;
    TStructContainer<_taguuid_t, _taguuid_t, CUuidCompare> m_dirtyMeters;
};

} // namespace Obd2Core
