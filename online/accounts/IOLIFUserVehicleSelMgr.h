#pragma once
// The current vehicle and its connection as the screens reach them (through
// the facade COLIFWrapperUserMgrVehicleSel and the OLUserVehicleSel* flat
// functions). Position and phone-data records are the phone channels' own
// byte layouts and are forwarded unchanged.
#include <cstdint>

#include "systemlib/system/systemapi.h"

class IOLIFUserVehicleSelMgr {
public:
    virtual int SelCurVehicle(const _taguuid_t* vehicle) = 0;                                   // 0
    virtual int GetCurSelVehicle(_taguuid_t* out) = 0;                                          // 1
    virtual int ConnectVehicle() = 0;                                                           // 2
    virtual int DisconnectVehicle() = 0;                                                        // 3
    virtual int IsConnectVehicle(int* out) = 0;                                                 // 4
    // text: 32 units or null.
    virtual int GetVehicleConnectStatus(const _taguuid_t* vehicle, int* status, char16_t* text) = 0;  // 5
    virtual int BtDeviceIsOpened(int* out) = 0;                                                 // 6
    // Flags, not result codes: 0 also when the vehicle cannot be read.
    virtual int IsVehicleGenericDevice(const _taguuid_t* vehicle) = 0;                          // 7
    virtual int IsVehicleYarxDevice(const _taguuid_t* vehicle) = 0;                             // 8
    virtual int SetPosCapability(int capability) = 0;                                           // 9
    virtual int GetPosCapability(int* out) = 0;                                                 // 10
    // The phone's 64-byte position record.
    virtual int SetPos(const uint8_t* record) = 0;                                              // 11
    // The 32-byte phone capability record / a phone data record of 38 bytes.
    virtual int SetPhoneData(const uint8_t* record) = 0;                                        // 12
    virtual int SetPhoneDataEx(const uint8_t* record) = 0;                                      // 13

protected:
    ~IOLIFUserVehicleSelMgr() = default;
};
