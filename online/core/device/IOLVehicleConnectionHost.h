#pragma once
// Where the vehicle connection finds the open account's parts: the vehicle
// core's root control, the global event sink and the user storage. The
// online logic controller is the host; each getter is asked when needed.
#include "core/dashboard/ICtrl.h"
#include "online/core/device/IOLUserVehicleStore.h"
#include "online/core/device/IOLVehicleEventSink.h"

class IOLVehicleConnectionHost {
public:
    // Null while no account is open.
    virtual Obd2Core::ICtrl* GetCoreCtrl() = 0;
    // Null drops the events.
    virtual IOLVehicleEventSink* GetVehicleEventSink() = 0;
    // Null while no account is open.
    virtual IOLUserVehicleStore* GetUserVehicleStore() = 0;

protected:
    ~IOLVehicleConnectionHost() = default;
};
