#pragma once
// The adapter workers' host over the online logic controller. The workers are
// made while the controller itself is still being built, so the controller is
// looked up at each call (OLPeekCtrl) and a missing one reads as "no account".
#include "online/core/device/IOLDeviceWorkerHost.h"

class COLDeviceWorkerCtrlHost final : public IOLDeviceWorkerHost {
public:
    static COLDeviceWorkerCtrlHost* Instance();

    Obd2Core::ICtrl* GetCoreCtrl() override;
    int GetCurSelVehicle(_taguuid_t* out) override;
    IOBD2DataChunnel* CreateBTChannel(const tagOLDeviceBT_t* device, const _taguuid_t* vehicle) override;
    IOLCBSMgrSink* GetStorage() override;
};
