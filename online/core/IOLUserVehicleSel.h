#pragma once
// The user manager's vehicle-selection part (COLMgrUserVehicleSel) as the
// controller uses it: ending the connection at shutdown and telling the
// current vehicle to the adapter operations.
#include "systemlib/system/systemapi.h"

class IOLUserVehicleSel {
public:
    virtual int CloseConnection() = 0;
    // -17 when no vehicle is selected (the out stays as given).
    virtual int GetCurSelVehicle(_taguuid_t* out) = 0;

protected:
    ~IOLUserVehicleSel() = default;
};
