#pragma once
// One request of a vehicle sub-manager to the vehicle manager: a kind and,
// for live values, the wanted mode-01 PIDs. Always zero-filled before use and
// compared as a whole record (the padding included).
#include <cstdint>

namespace Obd2Core {

enum : int32_t {
    VSDA_REQ_NONE = 0,
    VSDA_REQ_PIDS = 1,            // mode-01 values of the PIDs in the bitmap
    VSDA_REQ_FREEZE_FRAME = 2,
    VSDA_REQ_TROUBLE_CODES = 3,
    VSDA_REQ_CLEAR_CODES = 4,
    VSDA_REQ_O2S_MONITOR = 5,
    VSDA_REQ_SPECIAL_MONITOR = 6,
    VSDA_REQ_PENDING_CODES = 7,
    VSDA_REQ_VEHICLE_INFO = 8,
};

constexpr int kVSDAPidBitmapSize = 33;

struct _tagVSDAContentRequest_t {
    int32_t nKind;
    // PID n at byte (n-1)/8, mask 0x80 >> ((n-1) % 8); zero unless kind 1.
    uint8_t ucPids[kVSDAPidBitmapSize];
};
static_assert(sizeof(_tagVSDAContentRequest_t) == 40);

// Connection states of a vehicle.
enum : int32_t {
    VEHICLE_STATE_STOPPED = 0,
    VEHICLE_STATE_WAIT_LINK = 1,
    VEHICLE_STATE_INIT = 2,
    VEHICLE_STATE_CONNECTED = 3,
};

// The three settings of a vehicle that the fuel statistics use.
struct tagVehicleSetting_t {
    int32_t nFuelGrade;       // octane number, default 93
    float fDisplacement;      // litres, default 1.4
    float fFuelPrice;         // per litre, default 8.0
};
static_assert(sizeof(tagVehicleSetting_t) == 12);

} // namespace Obd2Core
