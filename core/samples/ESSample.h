#pragma once
// Phone-sensor sample: three angles from the phone's motion sensors.
#include <cstdint>

// Phone-sensor types (item ids 256 to 258 are types 1 to 3).
enum ESTypeEnum : int32_t {
    ES_TYPE_ANGLE1 = 1, // -180..180
    ES_TYPE_ANGLE2 = 2, // -180..180
    ES_TYPE_ANGLE3 = 3  // 0..360
};

struct tagESSample_t {
    uint64_t u64Time;      // ms since 1970
    uint8_t ucSupport[32]; // type t present: bit 0x80 >> ((t - 1) % 8) of byte (t - 1) / 8
    int16_t sValue[3];     // angles of types 1, 2, 3, degrees
    uint8_t ucReserved[2];
};
static_assert(sizeof(tagESSample_t) == 48);
