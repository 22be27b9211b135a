#pragma once
// Position sample: one fix of the phone's position channel.
#include <cstdint>
#include "core/foundation/MonitorValue.h"

// Position types (item ids 1 to 7 are types 1 to 7).
enum PSTypeEnum : int32_t {
    PS_TYPE_FIX_KIND = 1, // 1 network fix, 2 satellite fix
    PS_TYPE_ACCURACY = 2, // horizontal accuracy, m
    PS_TYPE_POINT = 3,    // x and y
    PS_TYPE_ALTITUDE = 4, // m
    PS_TYPE_COURSE = 5,   // degrees
    PS_TYPE_FIX_TIME = 6, // seconds since 1970
    PS_TYPE_SPEED = 7     // km/h
};

struct tagPSSample_t {
    uint64_t u64Time;      // ms since 1970
    uint8_t ucSupport[32]; // type t present: bit 0x80 >> ((t - 1) % 8) of byte (t - 1) / 8
    int32_t iFixKind;
    int32_t iAccuracy;
    int32_t iAltitude;
    int32_t iCourse;
    int32_t iSpeed;
    int32_t iFixTime;
    tagPoint_t ptPos;
};
static_assert(sizeof(tagPSSample_t) == 72);
