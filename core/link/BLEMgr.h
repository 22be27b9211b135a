// BLEMgr.h - the flat bridge to the Bluetooth LE link, over an opaque
// manager handle. Every call blocks its caller until it is done; none may be
// made on the "bt40" queue. Used by the online logic's Bluetooth channel and
// by the adapter-search worker through the facade (DEZUVBLELink), each with
// a manager of its own.
#pragma once

#include <cstdint>

#include "core/link/BTL4Defs.h"

typedef void* BLEMgrHandle;

// New manager; exitFlag (may be null) is the caller's flag that ends every wait.
BLEMgrHandle BLEMgrCreate(int32_t* exitFlag);
// 0; releases the manager with its connection.
int32_t BLEMgrRelease(BLEMgrHandle h);
// 0; *isOpen = 1 when Bluetooth is powered on, else 0.
int32_t BLEMgrIsBTOpen(BLEMgrHandle h, uint32_t* isOpen);
// 0 when the scan ran, -1 when refused or aborted; blocks for the scan.
int32_t BLEMgrSearch(BLEMgrHandle h, const tagBTL4ConnectParam_t* param);
int32_t BLEMgrGetSearchedDevCount(BLEMgrHandle h);
// 0; the found list keeps only the connected peripheral (index 0), if any.
int32_t BLEMgrClearSearchRetExceptConnectDev(BLEMgrHandle h);
// 0 connected, -1 failed; idx must be below the found count.
int32_t BLEMgrConnectByIdx(BLEMgrHandle h, int32_t idx, const tagBTL4ConnectParam_t* param);
// 0; tears the connection down.
int32_t BLEMgrDisconnect(BLEMgrHandle h);
// 0; address and name of the connected adapter, all zero when none.
int32_t BLEMgrGetConnectDev(BLEMgrHandle h, tagBTL_DeviceInfo_t* out);
// 0 usable, -1 not.
int32_t BLEMgrIsConnectOK(BLEMgrHandle h);
// Bytes copied (0 when none arrived within 200 ms or the link is down).
int32_t BLEMgrReadData(BLEMgrHandle h, char* buf, int32_t size);
// len when handed to the platform, 0 when not connected.
int32_t BLEMgrWriteData(BLEMgrHandle h, const char* data, int32_t len);
