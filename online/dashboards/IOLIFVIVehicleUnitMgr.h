#pragma once
// The meter boards of the account's vehicles as the screens reach them
// (through the facade COLIFWrapperVIMgrUnitVehicle and the OLVIVehicleUnit*
// flat functions): each vehicle's ordered list of boards, the live
// monitoring of one board on the selected vehicle, and the boards' meter
// statistics per vehicle. Slots 14 to 25 (the statistics over a range or a
// tour) join with the meter statistics.
#include "core/samples/TourSample.h"
#include "online/core/OLIFMonitorRecords.h"
#include "systemlib/system/systemapi.h"

class IOLIFDataUpdateSink;
class IOLIFProportionStatSink;
class IOLIFContinuousStatSink;

class IOLIFVIVehicleUnitMgr {
public:
    virtual int GetUnitCntInVehicle(const _taguuid_t* vehicle, int* count) = 0;                              // 0
    virtual int GetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* unit) = 0;     // 1
    virtual int HasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* has) = 0;          // 2
    virtual int InsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int position) = 0;   // 3
    virtual int RemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit) = 0;                 // 4
    virtual int ExchangeUnitInVehicle(const _taguuid_t* vehicle, int position1, int position2) = 0;         // 5
    virtual int ReplaceUnitInVehicle(const _taguuid_t* vehicle, int from, int to) = 0;                      // 6
    virtual int IsUnitItemSupport(int itemId, int* supported) = 0;                                          // 7
    virtual int BeginMonitorUnit(const _taguuid_t* unit, IOLIFDataUpdateSink* sink) = 0;                    // 8
    virtual int EndMonitorUnit() = 0;                                                                       // 9
    virtual int GetUnitMeterStatValueInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                               const _taguuid_t* meter, int statKind,
                                               tagOLMonitorValue_t* value) = 0;                             // 10
    virtual int GetUnitBeginTimeInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* time) = 0;  // 11
    virtual int GetUnitEndTimeInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* time) = 0;    // 12
    virtual int ClearUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit) = 0;                  // 13
    virtual int BeginUnitMeterProportionStat(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                             const _taguuid_t* meter, int beginTime, int endTime, int count,
                                             const tagOLMonitorItemPartitionParam_t* partitions,
                                             IOLIFProportionStatSink* sink) = 0;                            // 14
    virtual int EndUnitMeterProportionStat() = 0;                                                           // 15
    virtual int BeginUnitMeterContinuousStat(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                             const _taguuid_t* meter, int beginTime, int endTime, int timeSpan,
                                             IOLIFContinuousStatSink* sink) = 0;                            // 16
    virtual int EndUnitMeterContinuousStat() = 0;                                                           // 17
    virtual int GetUnitMeterTourCntInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                             const _taguuid_t* meter, int* count) = 0;                      // 18
    virtual int GetUnitMeterTourSampleAtIdxInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                     const _taguuid_t* meter, int index,
                                                     Obd2Core::tagTourSample_t* tour) = 0;                  // 19
    virtual int GetUnitMeterTourSampleByTourIdInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                        const _taguuid_t* meter, const _taguuid_t* tourId,
                                                        Obd2Core::tagTourSample_t* tour) = 0;               // 20
    virtual int GetUnitMeterTourProportionStatInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                        const _taguuid_t* meter, const _taguuid_t* tourId,
                                                        int count, const tagOLMonitorItemPartitionParam_t* partitions,
                                                        int* ratios) = 0;                                   // 21
    virtual int GetUnitMeterTourContinuousStatInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                        const _taguuid_t* meter, const _taguuid_t* tourId,
                                                        int timeSpan, tagOLMonitorValueSamples_t* samples) = 0;  // 22
    virtual int GetUnitMeterTourTrackStatGeoShapesInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit,
                                                            const _taguuid_t* meter, const _taguuid_t* tourId,
                                                            int* count, tagPoint_t** points) = 0;           // 23
    virtual int GetUnitMeterTourTrackStatWeightSectionsInVehicle(
        const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* meter, const _taguuid_t* tourId,
        int partCount, const tagOLMonitorItemPartitionParam_t* partitions, int* count,
        tagOLGeoWeightSection_t** sections) = 0;                                                            // 24
    virtual int GetUnitMeterTourTrackStatImportPoisInVehicle(
        const _taguuid_t* vehicle, const _taguuid_t* unit, const _taguuid_t* meter, const _taguuid_t* tourId,
        int partCount, const tagOLMonitorItemPartitionParam_t* partitions, int* count,
        tagOLGeoImportantPoi_t** points) = 0;                                                               // 25

protected:
    ~IOLIFVIVehicleUnitMgr() = default;
};
