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
