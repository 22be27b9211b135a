#pragma once
// What the readiness monitors of PIDs 0x01 and 0x41 stand for. Bits 0-7 of
// bytes C (supported) and D (not complete) name different monitors on a
// spark-ignition and a compression-ignition engine; B bit 3 says which:
//   bit  spark ignition        compression ignition
//   0    catalyst              NMHC catalyst
//   1    heated catalyst       NOx/SCR aftertreatment
//   2    evaporative system    (reserved)
//   3    secondary air         boost pressure
//   4    A/C refrigerant       (reserved)
//   5    oxygen sensor         exhaust gas sensor
//   6    oxygen sensor heater  PM filter
//   7    EGR (and/or VVT)      EGR and/or VVT
// Records kept before B bit 3 was read hold it clear: they read as spark
// ignition, as they did.

#include "core/link/VSDAValues.h"

// 1 when the car says its engine is compression ignition. Either status
// tells: an ECU may leave bit 3 of PID 0x41 clear (older editions reserve
// it) while PID 0x01 sets it, and the engine is the same for both.
inline int VSDAIsCompressionIgnition(const tagVSDAValues_t& values)
{
    return ((values.ucPid01[1] | values.ucPid41[1]) & 0x08) != 0 ? 1 : 0;
}

// 1 for the bits of C and D a compression-ignition engine leaves reserved.
inline int VSDAIsReservedOnCompression(int bit)
{
    return bit == 2 || bit == 4 ? 1 : 0;
}

// 1 for the bits of C and D that name the same monitor on both engines.
inline int VSDAIsSameOnBothEngines(int bit)
{
    return bit == 7 ? 1 : 0;
}

// Monitor m (0-10) of the status bytes A-D of PID 0x01 or 0x41: 0-2 are the
// misfire, fuel system and components monitors of B bits 0-2 (not complete:
// B bits 4-6), 3-10 the monitors of C bits 0-7 (not complete: D bits 0-7).
// 1 when the car has monitor m (PID 0x01), or runs it this drive cycle (PID
// 0x41); 0 for any other m.
inline int VSDAMonitorSupported(const uint8_t bytes[4], int m)
{
    if (m >= 0 && m < 3) return (bytes[1] >> m) & 1;
    if (m >= 3 && m < 11) return (bytes[2] >> (m - 3)) & 1;
    return 0;
}

// 1 when monitor m's test is not complete; 0 for any other m.
inline int VSDAMonitorNotComplete(const uint8_t bytes[4], int m)
{
    if (m >= 0 && m < 3) return (bytes[1] >> (4 + m)) & 1;
    if (m >= 3 && m < 11) return (bytes[3] >> (m - 3)) & 1;
    return 0;
}
