// BTDefs.h - constants of the Bluetooth LE central stand-in.
//
// The numbering follows the phone platform's central framework so that code
// written against it (the link's device manager) reads the same values.
#pragma once

#include <cstdint>

// Central manager states.
constexpr int32_t BT_STATE_UNKNOWN = 0;
constexpr int32_t BT_STATE_RESETTING = 1;
constexpr int32_t BT_STATE_UNSUPPORTED = 2;
constexpr int32_t BT_STATE_UNAUTHORIZED = 3;
constexpr int32_t BT_STATE_POWERED_OFF = 4;
constexpr int32_t BT_STATE_POWERED_ON = 5;

// Peripheral connection states.
constexpr int32_t BT_PERIPHERAL_DISCONNECTED = 0;
constexpr int32_t BT_PERIPHERAL_CONNECTING = 1;
constexpr int32_t BT_PERIPHERAL_CONNECTED = 2;

// Characteristic write types.
constexpr int32_t BT_WRITE_WITH_RESPONSE = 0;
constexpr int32_t BT_WRITE_WITHOUT_RESPONSE = 1;

// Error codes carried by CBTError (ATT / link layer style).
constexpr int32_t BT_ERR_UNKNOWN = 1;
constexpr int32_t BT_ERR_INVALID_PARAMETERS = 2;
constexpr int32_t BT_ERR_NOT_CONNECTED = 4;
constexpr int32_t BT_ERR_CONNECTION_TIMEOUT = 6;
constexpr int32_t BT_ERR_PERIPHERAL_DISCONNECTED = 7;
constexpr int32_t BT_ERR_CONNECTION_FAILED = 10;
constexpr int32_t BT_ERR_READ_NOT_PERMITTED = 102;
constexpr int32_t BT_ERR_WRITE_NOT_PERMITTED = 103;
