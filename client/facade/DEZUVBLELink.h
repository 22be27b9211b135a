// DEZUVBLELink.h - the vehicle link's Bluetooth LE bridge as the adapter
// search of the binding screen reaches it. The search and the connection are
// the core's (BLEMgr*, each handle a central of its own); this only hands
// them up in the screens' records, so that no screen includes the core.
#pragma once

#include <cstdint>

// The adapter search's UUIDs. Each field is a NUL-terminated byte string: a
// 16-bit UUID is its two bytes, high byte first.
struct tagBLEUuidParam_t {
  char serviceGetBtAddr[34];
  char serviceRead[34];
  char serviceWrite[34];
  char characteristicGetBtAddr[34];
  char characteristicRead[34];
  char characteristicWrite[34];
};
static_assert(sizeof(tagBLEUuidParam_t) == 204, "six fields of 34 bytes");

// An adapter: its address text ("%02X-..."), then its name, both UTF-8. A
// text that does not fit its field with the terminator leaves it all zero.
struct tagBLEDevInfo_t {
  char btAddr[32];
  char name[32];
};
static_assert(sizeof(tagBLEDevInfo_t) == 64, "two fields of 32 bytes");

// Every call blocks its caller (never the main loop: a scan takes seconds)
// and answers as the core's bridge does; a null handle is refused.
class DEZUVBLELink {
 public:
  DEZUVBLELink() = delete;

  // exitFlag: the caller's, kept until release; non-zero ends every wait.
  static void* create(int32_t* exitFlag);
  // 0 when the scan ran (4,000 ms quiet, or 1,000 ms after the last new
  // adapter), -1 when refused or ended by the exit flag.
  static int32_t search(void* h, const tagBLEUuidParam_t* param);
  static int32_t searchedDevCount(void* h);
  // 0 connected with the address read, -1 failed (nothing left connected).
  static int32_t connectByIdx(void* h, int32_t idx, const tagBLEUuidParam_t* param);
  // 0; all zero when none is connected; -4 for a null record.
  static int32_t getConnectDev(void* h, tagBLEDevInfo_t* out);
  static int32_t disconnect(void* h);
  static int32_t release(void* h);  // with a connection still held
};
