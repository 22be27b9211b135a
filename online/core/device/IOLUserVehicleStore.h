#pragma once
// What the vehicle connection needs of the open account's user storage: the
// adapter bound to a vehicle and the selected vehicle. Same operations as
// those slots of the user storage controller.
#include "online/core/net/OLCBNRecords.h"
#include "systemlib/system/systemapi.h"

class IOLUserVehicleStore {
public:
    // The stored 148-byte adapter part of the vehicle; null when the account
    // has no such vehicle. Valid until the next change of the account's data.
    virtual const tagOLCBNVehicleDeviceInfo_t* GetVehicleDeviceInfoById(const _taguuid_t* vehicle) = 0;
    // Stores the selection (all zeros: none) and saves it at once.
    virtual void SetSelectedVehicle(const _taguuid_t* vehicle) = 0;
    // The stored selection: 0 and the id, or -17 when none is stored (all
    // zeros). A store that keeps no selection answers -17.
    virtual int GetSelectedVehicle(_taguuid_t* out)
    {
        (void)out;
        return -17;
    }

protected:
    ~IOLUserVehicleStore() = default;
};
