#pragma once
// The phone's position as the facade hands it to the online logic's position
// channel. Field n of the table below is valid when bit n of the leading map
// is set (OLSetPosValidBit); the channel reads the same bits back.
#include <cstdint>

struct _DEZUVPosRecord_t {
    uint8_t validBits[32];
    int32_t fixKind;              // bit 1: 1 a 2D fix, 2 a 3D fix
    uint32_t horizontalAccuracy;  // bit 2: metres
    int32_t altitude;             // bit 4: metres, 3D fixes only
    int32_t course;               // bit 5: 360 minus the course in degrees
    int32_t speed;                // bit 7: km/h
    int32_t time;                 // bit 6: seconds since 1970
    int32_t longitude;            // bit 3 (with latitude): 1/100000 degree, GCJ-02
    int32_t latitude;
};
static_assert(sizeof(_DEZUVPosRecord_t) == 64, "the position channel copies 64 bytes");

// The valid bits of the record's fields.
enum : int {
    kDEZUVPosBitFixKind = 1,
    kDEZUVPosBitAccuracy = 2,
    kDEZUVPosBitPoint = 3,
    kDEZUVPosBitAltitude = 4,
    kDEZUVPosBitCourse = 5,
    kDEZUVPosBitTime = 6,
    kDEZUVPosBitSpeed = 7,
};
