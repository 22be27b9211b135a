#pragma once
// The table of the latest decoded mode-01 (or mode-02) value of every PID
// 0x01..0x4E, as the PID reader keeps it. It is stored byte-wise inside the
// vehicle sample record, so its layout (480 bytes on the 64-bit build, natural
// alignment, host byte order) must never change.
//
// Every PID holds the first answer of an ECU that supports it, but the
// monitor bytes of PIDs 0x01 and 0x41, which speak for the whole car and are
// merged over every ECU's answer (CVDAPidReader::MergeMonitorBytes); records
// kept before that hold the first ECU's support words and monitor bytes.
//
// The monitor bytes of PIDs 0x01 and 0x41 are as the car sent them: a set bit
// of B 4-6 or of D is a test NOT complete, and B bit 3 is set for a
// compression-ignition engine (VSDAMonitors.h). A status code the car sent without
// a meaning of its own is 0xFF (PIDs 0x03 and 0x12; PID 0x1C holds A - 1, so
// A = 0 is 0xFF too). A float the car did not send, or marked as unused, is a
// quiet NaN: the second trim of PIDs 0x06-0x09 from a one-byte answer, the
// trim of an oxygen sensor of PIDs 0x14-0x1B sent as FF. Records kept before
// these rules hold "complete" flags in those bits, 0 for the unknown codes and
// -100 % for the trims, and cannot be told apart from new ones.
//
// A PID that was read but that the car did not answer (NO DATA, or too few
// bytes) is marked as such, never left as a zero that reads as a value: see
// VSDAAnswer.h for where each PID's mark lies.
#include <cstddef>
#include <cstdint>

// Two values of one oxygen-sensor PID (0x14..0x1B: voltage V and trim %;
// 0x24..0x2B: equivalence ratio and voltage V).
struct tagVSDAPair_t {
    float fValue1;
    float fValue2;
};

// One wide-range oxygen-sensor PID 0x34..0x3B: equivalence ratio and current (mA).
struct tagVSDARatioCurrent_t {
    float fRatio;
    double dCurrent;
};

struct tagVSDAValues_t {
    uint8_t ucSupport01_20[4];   // answer bytes of PID 0x00, OR-ed over every ECU
    uint8_t ucPid01[4];          // monitor status, bytes A-D as received
    uint16_t usPid02;            // freeze-frame trouble code
    uint8_t ucPid03[2];          // fuel system 1 and 2 status (0..5, 0xFF unknown)
    float fPid04;                // engine load, %
    int16_t sPid05;              // coolant, deg C
    tagVSDAPair_t stPid06_09[4]; // short/long trims of banks 1 and 3, 2 and 4, % (NaN: not sent)
    uint16_t usPid0A;            // fuel pressure, kPa
    uint8_t ucPid0B;             // intake manifold pressure, kPa
    uint16_t usPid0C;            // engine speed, rpm
    uint8_t ucPid0D;             // vehicle speed, km/h
    float fPid0E;                // timing advance, degrees
    int16_t sPid0F;              // intake air, deg C
    float fPid10;                // MAF, g/s
    float fPid11;                // throttle, %
    uint8_t ucPid12;             // secondary air status (0..3, 0xFF unknown)
    uint8_t ucPid13;             // O2 sensors present (bank layout of 0x13)
    tagVSDAPair_t stPid14_1B[8]; // O2 sensor voltage and trim (NaN: not used in the trim)
    uint8_t ucPid1C;             // OBD standard, A - 1
    uint8_t ucPid1D;             // O2 sensors present (bank layout of 0x1D)
    uint8_t ucPid1E;             // bit 0: auxiliary input status
    uint16_t usPid1F;            // run time since start, s
    uint8_t ucSupport21_40[4];   // answer bytes of PID 0x20, OR-ed over every ECU
    uint16_t usPid21;            // distance with MIL on, km
    double dPid22;               // fuel rail pressure (relative), kPa
    uint32_t uiPid23;            // fuel rail pressure (direct), kPa
    tagVSDAPair_t stPid24_2B[8]; // equivalence ratio and voltage
    float fPid2C_2F[4];          // EGR / EGR error / evap purge / fuel level, %
    uint8_t ucPid30;             // warm-ups since codes cleared
    uint16_t usPid31;            // distance since codes cleared, km
    double dPid32;               // evap vapour pressure, Pa
    uint8_t ucPid33;             // barometric pressure, kPa
    tagVSDARatioCurrent_t stPid34_3B[8];
    float fPid3C_3F[4];          // catalyst temperatures, deg C
    uint8_t ucSupport41_60[4];   // answer bytes of PID 0x40, OR-ed over every ECU
    uint8_t ucPid41[4];          // drive-cycle monitors, bytes B-D as received (A zero)
    float fPid42;                // adapter battery voltage, V
    double dPid43;               // absolute load, %
    float fPid44;                // commanded equivalence ratio
    float fPid45;                // relative throttle, %
    int16_t sPid46;              // ambient air, deg C
    float fPid47_4C[6];          // throttle / pedal positions, commanded actuator, %
    uint16_t usPid4D;            // time run with MIL on, min
    uint16_t usPid4E;            // time since codes cleared, min
};

static_assert(sizeof(tagVSDAValues_t) == 480, "value table is stored byte-wise");
static_assert(offsetof(tagVSDAValues_t, ucSupport21_40) == 150);
static_assert(offsetof(tagVSDAValues_t, dPid22) == 160);
static_assert(offsetof(tagVSDAValues_t, stPid34_3B) == 272);
static_assert(offsetof(tagVSDAValues_t, ucSupport41_60) == 416);
static_assert(offsetof(tagVSDAValues_t, dPid43) == 432);
static_assert(offsetof(tagVSDAValues_t, usPid4E) == 478);
