#pragma once
// How the vehicle connection registers its listeners with a vehicle's
// drive-record and fuel managers, which the core hands out only as
// IKestrovanePrototal. Whoever builds those managers registers a binder that
// turns the pointer into the manager and calls its SetListener /
// ClearListener. Without a binder nothing is registered and those two
// events never come.
#include "core/link/IKestrovanePrototal.h"
#include "core/samples/IVehicleDriveRecordMgrListen.h"
#include "core/samples/IVehicleFuelMgrListen.h"

class IOLVehicleTotalsMgrBinder {
public:
    virtual ~IOLVehicleTotalsMgrBinder() = default;
    // 0 when registered; the managers may be null (the vehicle has none).
    virtual int SetDriveRecordListener(Obd2Core::IKestrovanePrototal* mgr,
                                       Obd2Core::IVehicleDriveRecordMgrListen* listener) = 0;
    virtual int ClearDriveRecordListener(Obd2Core::IKestrovanePrototal* mgr) = 0;
    virtual int SetFuelListener(Obd2Core::IKestrovanePrototal* mgr, Obd2Core::IVehicleFuelMgrListen* listener) = 0;
    virtual int ClearFuelListener(Obd2Core::IKestrovanePrototal* mgr) = 0;
};

// Not owned; null removes it. Set before vehicles are opened.
void OLSetVehicleTotalsMgrBinder(IOLVehicleTotalsMgrBinder* binder);
IOLVehicleTotalsMgrBinder* OLGetVehicleTotalsMgrBinder();
