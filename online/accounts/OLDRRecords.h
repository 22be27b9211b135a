#pragma once
// The tour summaries the drive-record and fuel screens read. The core fills
// the same layouts; the managers copy them unchanged.
#include <cstdint>

#include "core/samples/DriveFuelRecords.h"

struct tagOLDRTourSummary_t {
    int32_t beginTime;        // seconds since 1970: tour start, or the last clearing of the totals
    int32_t driveDistance;
    int32_t driveTime;        // s
    int32_t idlingTime;       // s
    float idlingFuel;
    float driveFuel;
    float idlingFuelCost;
    float driveFuelCost;
};
static_assert(sizeof(tagOLDRTourSummary_t) == 32);
static_assert(sizeof(tagOLDRTourSummary_t) == sizeof(Obd2Core::tagVDRTourInfo_t));

struct tagOLFuelTourSummary_t {
    int32_t beginTime;
    int32_t fuelCalcKind;
    float instantConsumption;
    float averageConsumption;
    float movingFuelUsed;
    float standingFuelUsed;
    float movingFuelCost;
    float standingFuelCost;
};
static_assert(sizeof(tagOLFuelTourSummary_t) == 32);
static_assert(sizeof(tagOLFuelTourSummary_t) == sizeof(Obd2Core::tagVFuelTourInfo_t));
