// BTL4Defs.h - the records of the Bluetooth LE bridge (BLEMgr* functions).
#pragma once

#include <cstdint>

// The UUIDs of a connection, chosen by the caller. Each field holds a UUID
// as raw bytes, most significant first, ended by a zero byte; the bytes
// before the first zero (2, 4 or 16) make the UUID. A 16-bit UUID is thus two
// bytes followed by a zero (0x18 0xF0 0x00).
struct tagBTL4ConnectParam_t {
  char serviceGetBtAddr[34];         // service holding the address characteristic (0x180A)
  char serviceRead[34];              // service holding the notify characteristic (0x18F0)
  char serviceWrite[34];             // service holding the write characteristic (0x18F0)
  char characteristicGetBtAddr[34];  // read once for the address (0x2A23)
  char characteristicRead[34];       // notifies the adapter's data (0x2AF0)
  char characteristicWrite[34];      // takes command bytes (0x2AF1)
};
static_assert(sizeof(tagBTL4ConnectParam_t) == 204, "tagBTL4ConnectParam_t is 6 x 34 bytes");

// An adapter as reported to the caller. Each text is copied only when it is
// shorter than 32 bytes; otherwise its field stays all zero.
struct tagBTL_DeviceInfo_t {
  char btAddr[32];  // "01-02-0A-0B-C0-FF"
  char name[32];    // advertised name, UTF-8
};
static_assert(sizeof(tagBTL_DeviceInfo_t) == 64, "tagBTL_DeviceInfo_t is 2 x 32 bytes");
