#pragma once
// Base and delta records of the position sections (network fixes and
// satellite fixes). The same bytes serve as a section's base record, its write
// state and read state in memory, and as the stored records of both stored
// forms.
#include <cstdint>

#include "systemlib/system/systemapi.h"

// Network-fix section (kind 1).
struct tagPSBDDivNetSampleBaseInfo_t {
    uint64_t u64Time;    // first sample; in a state: the current sample
    uint64_t u64EndTime; // last sample; in a state: the current sample too
    uint8_t ucSupport[32];
    int32_t iAccuracy;
    int32_t iX;
    int32_t iY;
    int32_t iReserved;
};
static_assert(sizeof(tagPSBDDivNetSampleBaseInfo_t) == 64);

struct tagPSBDDivNetSample_t {
    uint16_t u16TimeStep; // ms
    int8_t cAccuracy;     // in units of 1000 m
    uint8_t ucReserved;
    int16_t sX;
    int16_t sY;
};
static_assert(sizeof(tagPSBDDivNetSample_t) == 8);

// Satellite-fix section (kind 2).
struct tagPSBDDivGPSSampleBaseInfo_t {
    uint64_t u64Time;
    uint64_t u64EndTime;
    uint8_t ucSupport[32];
    int32_t iAccuracy;
    int32_t iX;
    int32_t iY;
    int16_t sAltitude;
    int16_t sCourse;
    uint16_t u16Speed;
    uint8_t ucReserved[2];
    int32_t iFixTime;
};
static_assert(sizeof(tagPSBDDivGPSSampleBaseInfo_t) == 72);

struct tagPSBDDivGPSSample_t {
    uint16_t u16TimeStep; // ms
    int8_t cAccuracy;     // m
    uint8_t ucReserved;
    int16_t sX;
    int16_t sY;
    int8_t cAltitude;     // m
    int8_t cCourse;       // in steps of 2 degrees
    int8_t cSpeed;        // km/h
    uint8_t ucFixTime;    // s
};
static_assert(sizeof(tagPSBDDivGPSSample_t) == 12);

inline void SwapSectionRecord(tagPSBDDivNetSampleBaseInfo_t& r)
{
    SysSwapBytes(&r.u64Time, 8);
    SysSwapBytes(&r.u64EndTime, 8);
    SysSwapArray(&r.iAccuracy, 4, 4);
}

inline void SwapSectionRecord(tagPSBDDivGPSSampleBaseInfo_t& r)
{
    SysSwapBytes(&r.u64Time, 8);
    SysSwapBytes(&r.u64EndTime, 8);
    SysSwapArray(&r.iAccuracy, 3, 4);
    SysSwapArray(&r.sAltitude, 4, 2); // altitude, course, speed and the reserved pair
    SysSwapBytes(&r.iFixTime, 4);
}

inline void SwapSectionRecord(tagPSBDDivNetSample_t& r)
{
    SysSwap16(&r.u16TimeStep);
    SysSwapArray(&r.sX, 2, 2);
}

inline void SwapSectionRecord(tagPSBDDivGPSSample_t& r)
{
    SysSwap16(&r.u16TimeStep);
    SysSwapArray(&r.sX, 2, 2);
}
