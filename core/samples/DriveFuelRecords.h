#pragma once
// The drive and fuel figures of a vehicle: the totals kept in
// "drive_record/mgr.db" and "fuel/mgr.db", the totals of a running tour that
// the user can restart, the fuel information the screens show, and the
// per-period statistics records exchanged with the cloud.
#include <cstddef>
#include <cstdint>

#include "core/foundation/MonitorValue.h"

namespace Obd2Core {

struct tagVDRTourInfo_t {
    uint32_t beginTime;      // seconds since 1970 from which the totals count
    int32_t driveDistance;   // m
    int32_t driveTime;       // s
    int32_t idlingTime;      // s
    float idlingFuel;
    float driveFuel;
    float idlingFuelSpend;
    float driveFuelSpend;
};
static_assert(sizeof(tagVDRTourInfo_t) == 32);

// The values are always the tour record minus the base.
struct tagVDRRunningTour_t {
    uint32_t running;
    tagVDRTourInfo_t values;
    int32_t baseDistance;
    int32_t baseDriveTime;
    int32_t baseIdleTime;
    float baseIdleFuel;
    float baseDriveFuel;
};
static_assert(sizeof(tagVDRRunningTour_t) == 56);

struct tagVFuelTourInfo_t {
    uint32_t beginTime;
    int32_t gasCalcKind;     // bit 0: 1 moving (l/100 km), 0 standing (l/h); bit 1: kVFuelNoEngineSize
    float instantGas;
    float avgGas;
    float dynamicGasUse;
    float staticGasUse;
    float dynamicGasSpend;
    float staticGasSpend;
};
static_assert(sizeof(tagVFuelTourInfo_t) == 32);
// The bit of gasCalcKind that says the fuel figures are no estimate: the
// formula needs the engine size and the vehicle has none. The record keeps
// its size; a reader of bit 0 alone still finds the moving flag.
constexpr int32_t kVFuelNoEngineSize = 2;

struct tagVDRSampleItem_t {
    int32_t beginTime;
    int32_t endTime;
    int32_t driveDistance;
    int32_t driveTime;
    int32_t idlingTime;
    float idlingFuel;
    float driveFuel;
    float idlingFuelSpend;
    float driveFuelSpend;
    tagPoint_t leftTopPos;
    tagPoint_t rightBottomPos;
    uint16_t urgentAcceCnt;
    uint16_t urgentDeceCnt;
    uint16_t tiredDriveCnt;
    uint16_t idlingLongCnt;
    uint8_t driveHour[3];    // bit 7 of byte 0 is hour 0, bit 0 of byte 2 hour 23
    uint8_t reserved;
};
static_assert(sizeof(tagVDRSampleItem_t) == 64);
static_assert(offsetof(tagVDRSampleItem_t, urgentAcceCnt) == 52);
static_assert(offsetof(tagVDRSampleItem_t, driveHour) == 60);

struct tagVFuelSampleItem_t {
    int32_t beginTime;
    int32_t endTime;
    int32_t distance;
    int32_t dynamicTime;
    int32_t staticTime;
    float dynamicGasUse;
    float staticGasUse;
    float dynamicGasSpend;
    float staticGasSpend;
};
static_assert(sizeof(tagVFuelSampleItem_t) == 36);

// The list form handed to the record store: count records in one array.
struct tagVDRSamples_t {
    int32_t count;
    tagVDRSampleItem_t* items;
};

struct tagVFuelSamples_t {
    int32_t count;
    tagVFuelSampleItem_t* items;
};

} // namespace Obd2Core
