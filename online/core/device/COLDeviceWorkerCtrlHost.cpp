/*
 * Passes each request of the adapter workers on to the online controller found at that moment,
 * with null or -1 as the answer when there is none. Channels come from the controller factory
 * instead.
 */
#include "online/core/device/COLDeviceWorkerCtrlHost.h"

#include "online/core/COLCtrlFactory.h"
#include "online/core/COLMgrCtrl.h"

COLDeviceWorkerCtrlHost* COLDeviceWorkerCtrlHost::Instance()
{
    // Built at the first call and shared from then on; callers must not delete it.
    static COLDeviceWorkerCtrlHost host;
    return &host;
}

Obd2Core::ICtrl* COLDeviceWorkerCtrlHost::GetCoreCtrl()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->GetCoreCtrl() : nullptr;
}

int COLDeviceWorkerCtrlHost::GetCurSelVehicle(_taguuid_t* out)
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->GetCurSelVehicle(out) : -1;
}

IOBD2DataChunnel* COLDeviceWorkerCtrlHost::CreateBTChannel(const tagOLDeviceBT_t* device, const _taguuid_t* vehicle)
{
    // Does not go through OLPeekCtrl, so a channel can be asked for before a controller is found.
    return OLGetCtrlFactory()->CreateBTChannel(device, vehicle);
}

IOLCBSMgrSink* COLDeviceWorkerCtrlHost::GetStorage()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->GetStorage() : nullptr;
}
