// BTSimPeripheralConfig.h - the settings of a simulated adapter peripheral.
#pragma once

#include <cstdint>
#include <cstring>

// Faults a simulated peripheral can show (bits of tagBTSimPeripheralConfig_t::faults).
constexpr int32_t BTSIM_FAULT_REFUSE_CONNECT = 0x0001;      // the connection attempt fails
constexpr int32_t BTSIM_FAULT_STALL_CONNECT = 0x0002;       // the connection is never made
constexpr int32_t BTSIM_FAULT_STALL_SERVICES = 0x0004;      // service discovery never answers
constexpr int32_t BTSIM_FAULT_STALL_CHARACTERISTICS = 0x0008;
constexpr int32_t BTSIM_FAULT_STALL_ADDR_READ = 0x0010;     // the address read never answers
constexpr int32_t BTSIM_FAULT_SERVICES_ERROR = 0x0020;      // service discovery reports an error
constexpr int32_t BTSIM_FAULT_ADDR_READ_ERROR = 0x0040;     // the address read reports an error
constexpr int32_t BTSIM_FAULT_WRITE_ERROR = 0x0080;         // writes are reported as failed and lost
constexpr int32_t BTSIM_FAULT_EOM = 0x0100;                 // "EOM" notified after each answer burst

struct tagBTSimPeripheralConfig_t {
  char name[64];              // advertised name (UTF-8); empty: no name
  uint8_t addrValue[16];      // value of the address characteristic 0x2A23
  int32_t addrValueLen;       // its length (the system id has 8 bytes)
  int32_t advertising;        // 1: in range, advertising while not connected
  uint32_t advertiseDelayMs;  // from the start of a scan to the first report
  uint32_t advertiseIntervalMs;  // between repeated reports (scan with duplicates)
  uint32_t connectDelayMs;    // from the connection request to the connection
  uint32_t gattDelayMs;       // for each discovery, read and notify switch
  int32_t notifyChunk;        // bytes per notification (20 with the default MTU of 23)
  int32_t hasDeviceInfoService;  // 0x180A with 0x2A23
  int32_t hasDataService;        // 0x18F0
  int32_t hasAddrChar;           // 0x2A23
  int32_t hasNotifyChar;         // 0x2AF0
  int32_t hasWriteChar;          // 0x2AF1
  int32_t rssi;
  int32_t faults;             // BTSIM_FAULT_* bits
};

// The adapter as it comes: name "YARX", address 01-02-0A-0B-C0-FF, full GATT
// layout, in range, quick answers.
inline tagBTSimPeripheralConfig_t BTSimDefaultConfig() {
  tagBTSimPeripheralConfig_t c;
  memset(&c, 0, sizeof(c));
  strcpy(c.name, "YARX");
  const uint8_t addr[8] = {0x01, 0x02, 0x0A, 0x0B, 0xC0, 0xFF, 0xFE, 0x00};
  memcpy(c.addrValue, addr, sizeof(addr));
  c.addrValueLen = 8;
  c.advertising = 1;
  c.advertiseDelayMs = 150;
  c.advertiseIntervalMs = 300;
  c.connectDelayMs = 60;
  c.gattDelayMs = 10;
  c.notifyChunk = 20;
  c.hasDeviceInfoService = 1;
  c.hasDataService = 1;
  c.hasAddrChar = 1;
  c.hasNotifyChar = 1;
  c.hasWriteChar = 1;
  c.rssi = -58;
  return c;
}
