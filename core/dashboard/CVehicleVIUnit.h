#pragma once
// The reference-counted wrapper of one board attached to a vehicle, as the
// online logic sees it. Every operation holds the unit mutex, so the worker's
// update step and the readers never overlap.
#include <atomic>
#include <functional>

#include "core/dashboard/CVehicleVIUnitInfo.h"
#include "core/samples/IAssistDataGet.h"
#include "core/dashboard/IVIUnit.h"
#include "core/dashboard/IVehicleVIUnit.h"
#include "core/samples/IVehicleTourContainer.h"

namespace Obd2Core {

class CVehicleToolBox;

class CVehicleVIUnit final : public IVehicleVIUnit, public IVehicleTourContainer {
public:
    CVehicleVIUnit(CVehicleToolBox* toolBox, IVIUnit* board);

    // IEntity
    int Release() override;
    int AddRef() override;
    int GetRefCount() override { return m_nRef.load(); }
    int GetUuid(_taguuid_t* uuid) override;

    // IVehicleVIUnit
    int GetMeterCount(int* count) override;
    int GetMeterIdByIdx(int idx, _taguuid_t* out) override;
    int GetStatBeginTime(int* out) override;
    int GetStatUpdateTime(int* out) override;
    int IsMeterSupportByIdx(int idx, int* out) override;
    int IsMeterSupportById(const _taguuid_t& meter, int* out) override;
    int IsMeterSupportStatValueByIdx(int idx, int stat, int* out) override;
    int IsMeterSupportStatValueById(const _taguuid_t& meter, int stat, int* out) override;
    int GetMeterStatValueByIdx(int idx, int stat, tagMonitorValue_t* out) override;
    int GetMeterStatValueById(const _taguuid_t& meter, int stat, tagMonitorValue_t* out) override;
    int GetMeterProportionStatByIdx(int idx, int begin, int end, int n, const tagMonitorPartitionParam_t* parts,
                                    int* ratios) override;
    int GetMeterProportionStatById(const _taguuid_t& meter, int begin, int end, int n,
                                   const tagMonitorPartitionParam_t* parts, int* ratios) override;
    int GetMeterContinuousStatByIdx(int idx, int begin, int end, const int* timeSpan,
                                    tagMonitorValueSamples_t* out) override;
    int GetMeterContinuousStatById(const _taguuid_t& meter, int begin, int end, const int* timeSpan,
                                   tagMonitorValueSamples_t* out) override;
    int ResetStat() override;

    // IVehicleTourContainer: the vehicle's stored tours, from its sample
    // manager; the tours are of the board's kind (items are meter indexes).
    // -1 (count 0) while the vehicle has no sample manager with a tour list.
    int GetTourCount(int* count) override;
    int GetTourCountInTimeSpan(int begin, int end, int* first, int* count) override;
    int GetTourInfoByIdx(int idx, tagTourSample_t* out) override;
    int GetTourById(const _taguuid_t& tour, IVehicleTour** out) override;
    int GetTourByIdx(int idx, IVehicleTour** out) override;
    int CreateTour(ITourSample* sample, IVehicleTour** out) override;

    // The VI manager's side.
    int Update();
    int AddPollPids(_tagVSDAContentRequest_t* request);
    void SyncMeters();
    int ForceSave();

    // Runs fn over the recorded history of the meter at idx (a series reader
    // of the meter's value type, built for the call) under the unit mutex and
    // answers its result; -1 for an index not on the board or a meter without
    // statistics. The proportion and continuous statistics of the samples
    // engine run through it.
    int ReadMeterSeriesByIdx(int idx, const std::function<int(IAssistDataGet*)>& fn);

    IVIUnit* GetBoard() const { return m_pBoard; }
    // For tests and the board's folder handling.
    CVehicleVIUnitInfo* GetInfo() const { return m_pInfo; }

private:
    ~CVehicleVIUnit();
    int Support(CVehicleVIUnitMeterInfo* m, int* out);
    int SupportStat(CVehicleVIUnitMeterInfo* m, int stat, int* out);
    int StatValue(CVehicleVIUnitMeterInfo* m, int stat, tagMonitorValue_t* out);
    // fn over a series reader of the meter's value type, made for the call;
    // -1 for no meter or a meter without statistics.
    static int WithReader(CVehicleVIUnitMeterInfo* m, const std::function<int(IAssistDataGet*)>& fn);
    static int Proportion(CVehicleVIUnitMeterInfo* m, int begin, int end, int n,
                          const tagMonitorPartitionParam_t* parts, int* ratios);
    static int Continuous(CVehicleVIUnitMeterInfo* m, int begin, int end, const int* timeSpan,
                          tagMonitorValueSamples_t* out);

    sysHandle m_hMutex;
    std::atomic<int> m_nRef;
    IVIUnit* m_pBoard;
    CVehicleToolBox* m_pToolBox;
    CVehicleVIUnitInfo* m_pInfo;
};

} // namespace Obd2Core
