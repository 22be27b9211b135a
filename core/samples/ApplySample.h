#pragma once
// Derived drive sample: a snapshot of the tour's running figures.
#include <cstdint>

// Derived types (item ids 4096 to 4112 are types 1 to 17).
enum ApplyTypeEnum : int32_t {
    APPLY_TYPE_DRIVE_TIME = 1,
    APPLY_TYPE_IDLE_TIME = 2,
    APPLY_TYPE_TOTAL_TIME = 3,
    APPLY_TYPE_HEART_TIME = 4,
    APPLY_TYPE_IDLE_FUEL_RATE = 5,
    APPLY_TYPE_DRIVE_FUEL_RATE = 6,
    APPLY_TYPE_AVG_FUEL_RATE = 7,
    APPLY_TYPE_IDLE_FUEL = 8,
    APPLY_TYPE_DRIVE_FUEL = 9,
    APPLY_TYPE_TOTAL_FUEL = 10,
    APPLY_TYPE_IDLE_COST = 11,
    APPLY_TYPE_DRIVE_COST = 12,
    APPLY_TYPE_TOTAL_COST = 13,
    APPLY_TYPE_VS_ACC_SPEED = 14,
    APPLY_TYPE_VS_DISTANCE = 15,
    APPLY_TYPE_PS_ACC_SPEED = 16,
    APPLY_TYPE_PS_DISTANCE = 17
};

struct tagApplySample_t {
    uint64_t u64Time;      // ms since 1970
    uint8_t ucSupport[32]; // item k is bit k - 1, most significant bit of byte 0 first
    int32_t iDriveTime;    // s
    int32_t iIdleTime;     // s
    int32_t iTotalTime;    // s
    int32_t iHeartTime;    // warm-up, s
    float fIdleFuelRate;   // l/h while standing
    float fDriveFuelRate;  // l/100 km while moving
    float fAvgFuelRate;    // l/100 km of the tour
    float fIdleFuel;       // l
    float fDriveFuel;      // l
    float fTotalFuel;      // l
    float fIdleCost;
    float fDriveCost;
    float fTotalCost;
    float fVSAccSpeed;     // m/s2 from the vehicle speed
    int32_t iVSDistance;   // m from the vehicle speed
    float fPSAccSpeed;     // m/s2 from the positions
    int32_t iPSDistance;   // m from the positions
    int32_t iUrgentAccCount;
    int32_t iUrgentDecCount;
    uint8_t ucReserved[4];
};
static_assert(sizeof(tagApplySample_t) == 120);
