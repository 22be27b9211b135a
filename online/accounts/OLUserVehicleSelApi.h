#pragma once
// The flat functions of the vehicle selection (C callers). Each answers -7
// while the logic reloads its managers or has none, -1 while the account is
// closed; see IOLIFUserVehicleSelMgr for the rest. The position record is the
// phone's 64-byte record (valid bits from byte 0, fix kind at byte 32, the
// coordinates at bytes 56 to 63).
#include <cstdint>

#include "systemlib/system/systemapi.h"

extern "C" {
int OLUserVehicleSelSelCurVehicle(const _taguuid_t* vehicle);
int OLUserVehicleSelGetCurSelVehicle(_taguuid_t* out);
int OLUserVehicleSelConnectVehicle();
int OLUserVehicleSelDisconnectVehicle();
int OLUserVehicleSelIsConnectVehicle(int* out);
// text: 32 UTF-16 units or null.
int OLUserVehicleSelGetVehicleConnectStatus(const _taguuid_t* vehicle, int* status, char16_t* text);
int OLUserVehicleSelBtDeviceIsOpened(int* out);
// 0 none, 1 two-dimensional, 2 three-dimensional fix.
int OLUserVehicleSelSetPosCapability(int capability);
int OLUserVehicleSelSetPos(const uint8_t* record);
}
