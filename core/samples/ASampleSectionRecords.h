#pragma once
// Base and delta records of the derived-sample sections (idle and drive). The
// same bytes serve as a section's base record, its write state and read state
// in memory, and as the stored records of both stored forms.
#include <cstdint>

#include "systemlib/system/systemapi.h"

// Base record of an idle section (kind 1).
struct tagABDDivSampleBaseInfo_t {
    uint64_t u64Time;    // first sample; in a state: the current sample
    uint64_t u64EndTime; // last sample of the section
    uint8_t ucSupport[32];
    int32_t iDriveTime;
    int32_t iIdleTime;
    int32_t iHeartTime;
    float fIdleFuelRate;
    float fAvgFuelRate;
    float fIdleFuel;
    float fDriveFuel;
    float fPSAccSpeed;
    int32_t iPSDistance;
    int32_t iVSDistance;
    int32_t iUrgentAccCount;
    int32_t iUrgentDecCount;
};
static_assert(sizeof(tagABDDivSampleBaseInfo_t) == 96);

// Delta record of an idle section: the changes from the previous sample.
struct tagABDDivIdleSample_t {
    uint16_t u16TimeStep;    // ms; the idle time grows by (step + 500) / 1000 s
    uint8_t ucIdleFuel;      // x 100
    uint8_t ucHeartTime;     // s
    int16_t sIdleFuelRate;   // x 100
    int16_t sAvgFuelRate;    // x 100
    int16_t sPSAccSpeed;     // x 100
    uint16_t u16PSDistance;  // m
};
static_assert(sizeof(tagABDDivIdleSample_t) == 12);

// Base record of a drive section (kind 2).
struct tagABDDivDriveSampleBaseInfo_t {
    uint64_t u64Time;
    uint64_t u64EndTime;
    uint8_t ucSupport[32];
    int32_t iDriveTime;
    int32_t iIdleTime;
    int32_t iHeartTime;
    float fDriveFuelRate;
    float fAvgFuelRate;
    float fIdleFuel;
    float fDriveFuel;
    float fPSAccSpeed;
    int32_t iPSDistance;
    int32_t iVSDistance;
    int32_t iUrgentAccCount;
    int32_t iUrgentDecCount;
    float fVSAccSpeed;
    uint8_t ucReserved[4];
};
static_assert(sizeof(tagABDDivDriveSampleBaseInfo_t) == 104);

// Delta record of a drive section.
struct tagABDDivDriveSample_t {
    uint16_t u16TimeStep;    // ms; the drive time grows by (step + 500) / 1000 s
    uint8_t ucDriveFuel;     // x 100
    uint8_t ucReserved;
    int16_t sDriveFuelRate;  // x 100
    int16_t sAvgFuelRate;    // x 100
    int16_t sVSAccSpeed;     // x 100
    uint16_t u16VSDistance;  // m
    int16_t sPSAccSpeed;     // x 100
    uint16_t u16PSDistance;  // m
    uint8_t ucUrgentAcc;
    uint8_t ucUrgentDec;
};
static_assert(sizeof(tagABDDivDriveSample_t) == 18);

// Byte-order conversions of the records, in place. The support bitmap and
// single bytes are never converted; the drive record's last 4 bytes neither.
inline void SwapSectionRecord(tagABDDivSampleBaseInfo_t& r)
{
    SysSwapBytes(&r.u64Time, 8);
    SysSwapBytes(&r.u64EndTime, 8);
    SysSwapArray(&r.iDriveTime, 12, 4);
}

inline void SwapSectionRecord(tagABDDivDriveSampleBaseInfo_t& r)
{
    SysSwapBytes(&r.u64Time, 8);
    SysSwapBytes(&r.u64EndTime, 8);
    SysSwapArray(&r.iDriveTime, 13, 4);
}

inline void SwapSectionRecord(tagABDDivIdleSample_t& r)
{
    SysSwap16(&r.u16TimeStep);
    SysSwapArray(&r.sIdleFuelRate, 4, 2);
}

inline void SwapSectionRecord(tagABDDivDriveSample_t& r)
{
    SysSwap16(&r.u16TimeStep);
    SysSwapArray(&r.sDriveFuelRate, 6, 2);
}
