#pragma once
// Each vehicle's ordered list of warning units, which the vehicle's warning
// evaluation follows. Pointer arguments are checked first (-4); then -1 while
// the manager is closed or the unit sync is busy; otherwise the core answers.
#include "systemlib/system/systemapi.h"

class IOLIFWarnVehicleUnitMgr {
public:
    virtual int GetUnitCntInVehicle(const _taguuid_t* vehicle, int* out) = 0;                          // 0
    virtual int GetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* out) = 0; // 1
    virtual int HasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* out) = 0;    // 2
    virtual int InsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int position) = 0; // 3
    virtual int RemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit) = 0;           // 4
    virtual int ExchangeUnitInVehicle(const _taguuid_t* vehicle, int a, int b) = 0;                   // 5
    virtual int ReplaceUnitInVehicle(const _taguuid_t* vehicle, int from, int to) = 0;                // 6

protected:
    ~IOLIFWarnVehicleUnitMgr() = default;
};
