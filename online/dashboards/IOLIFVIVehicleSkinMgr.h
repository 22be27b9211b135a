#pragma once
// Each vehicle's ordered list of skins; every slot is one operation of the
// core's skin controller. -4 for the null arguments, -1 while closed.
#include "systemlib/system/systemapi.h"

class IOLIFVIVehicleSkinMgr {
public:
    virtual int GetSkinCntInVehicle(const _taguuid_t* vehicle, int* out) = 0;                          // 0
    virtual int GetSkinIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* out) = 0; // 1
    virtual int HasSkinInVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin, int* out) = 0;    // 2
    virtual int InsertSkinToVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin, int position) = 0; // 3
    virtual int RemoveSkinInVehicle(const _taguuid_t* vehicle, const _taguuid_t* skin) = 0;           // 4
    virtual int ExchangeSkinInVehicle(const _taguuid_t* vehicle, int a, int b) = 0;                   // 5
    virtual int ReplaceSkinInVehicle(const _taguuid_t* vehicle, int from, int to) = 0;                // 6

protected:
    ~IOLIFVIVehicleSkinMgr() = default;
};
