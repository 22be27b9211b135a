#pragma once
// Told before a vehicle leaves the open account's core (deleted by the user),
// while its managers still exist: whoever keeps a pointer into that vehicle
// (a meter-board watch, a running check) lets go of it here. Listeners
// register for their own lifetime; the call comes on the thread that deletes
// the vehicle, under the global interface lock, and must not wait for
// "Obd2LogicMainThread".
#include "systemlib/system/systemapi.h"

class IOLVehicleLeaveListen {
public:
    virtual void OnVehicleLeaving(const _taguuid_t* vehicle) = 0;

protected:
    ~IOLVehicleLeaveListen() = default;
};

// Registration (a listener is registered at most once; removing an absent one
// does nothing) and the announcement to every registered listener. The
// registry holds no lock while a listener runs; once the removal returns, the
// listener is called no more, a call into it on another thread having ended
// first. So an owner removes its listener before it takes the locks that
// OnVehicleLeaving takes.
void OLAddVehicleLeaveListen(IOLVehicleLeaveListen* listener);
void OLRemoveVehicleLeaveListen(IOLVehicleLeaveListen* listener);
void OLNotifyVehicleLeaving(const _taguuid_t* vehicle);
