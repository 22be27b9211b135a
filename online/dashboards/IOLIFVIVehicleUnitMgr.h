#pragma once
// The meter boards of the account's vehicles as the screens reach them
// (through the facade COLIFWrapperVIMgrUnitVehicle and the OLVIVehicleUnit*
// flat functions): each vehicle's ordered list of boards, the live
// monitoring of one board on the selected vehicle, and the boards' meter
// statistics per vehicle. Slots 14 to 25 (the statistics over a range or a
// tour) join with the meter statistics.
#include "online/core/OLIFMonitorRecords.h"
#include "systemlib/system/systemapi.h"

class IOLIFDataUpdateSink;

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

protected:
    ~IOLIFVIVehicleUnitMgr() = default;
};
