#pragma once
// Base and delta records of the phone-sensor sections. The same bytes serve as
// a section's base record, its write state and read state in memory, and as
// the stored records of both stored forms.
#include <cstdint>

#include "systemlib/system/systemapi.h"

struct tagESBDDivSampleBaseInfo_t {
    uint64_t u64Time;    // first sample; in a state: the current sample
    uint64_t u64EndTime; // last sample of the section
    uint8_t ucSupport[32];
    int16_t sValue[3];   // the three angles, degrees
    uint8_t ucReserved[2];
};
static_assert(sizeof(tagESBDDivSampleBaseInfo_t) == 56);

struct tagESBDDivSample_t {
    uint16_t u16TimeStep; // ms
    int8_t cValue[3];     // angle changes in steps of 2 degrees
    uint8_t ucReserved;
};
static_assert(sizeof(tagESBDDivSample_t) == 6);

inline void SwapSectionRecord(tagESBDDivSampleBaseInfo_t& r)
{
    SysSwapBytes(&r.u64Time, 8);
    SysSwapBytes(&r.u64EndTime, 8);
    SysSwapArray(r.sValue, 3, 2);
}

inline void SwapSectionRecord(tagESBDDivSample_t& r) { SysSwap16(&r.u16TimeStep); }
