#pragma once
// Where the adapter workers (self check, tour files, software update) find
// the open account's parts: the vehicle core's root control, the vehicle
// selection, the storage manager and a way to build a temporary Bluetooth LE
// channel. The online logic controller is the host (COLDeviceWorkerCtrlHost);
// each getter is asked when needed, because the parts come and go with the
// account.
#include "core/dashboard/ICtrl.h"
#include "core/link/driver/IOBD2DataChunnel.h"
#include "online/core/IOLCBSMgrSink.h"
#include "online/core/OLDeviceBT.h"
#include "systemlib/system/systemapi.h"

class IOLDeviceWorkerHost {
public:
    // Null while no account's core control exists.
    virtual Obd2Core::ICtrl* GetCoreCtrl() = 0;
    // The selected vehicle; nonzero (out untouched) when none is selected.
    virtual int GetCurSelVehicle(_taguuid_t* out) = 0;
    // A channel to the adapter, deleted by the caller; null when none can be built.
    virtual IOBD2DataChunnel* CreateBTChannel(const tagOLDeviceBT_t* device, const _taguuid_t* vehicle) = 0;
    // Null while the controller runs without a storage manager.
    virtual IOLCBSMgrSink* GetStorage() = 0;

protected:
    ~IOLDeviceWorkerHost() = default;
};
