#pragma once
// Hands the recorded adapter software to the adapter driver: through the
// selected vehicle's own link when it is started, else through a temporary
// Bluetooth LE channel and a one-shot driver session. Only a file that
// matches the digest published with its version is handed over
// (IOLDeviceSoftwareDigests.h); anything else ends the update with -1.
//
// Arm comes from a facade call, Run from "Obd2LogicMainThread"; the listener
// is called on "Obd2CoreThread" (vehicle link) or inside Run (one-shot
// session). The worker's mutex is not held while the driver is asked to
// start, so a listener on the core thread never waits behind it.
#include "core/link/driver/Obd2DeviceDefine.h"
#include "online/core/IOLDeviceSoftwareUpdate.h"
#include "online/core/IOLIFSink.h"
#include "online/core/device/IOLDeviceWorkerHost.h"
#include "systemlib/system/systemapi.h"

class COLWorkerDeviceSoftwareUpdate final : public IOLDeviceSoftwareUpdate, public IObd2DevicesoftWareUpdateListener {
public:
    explicit COLWorkerDeviceSoftwareUpdate(IOLDeviceWorkerHost* host);
    ~COLWorkerDeviceSoftwareUpdate() override;
    COLWorkerDeviceSoftwareUpdate(const COLWorkerDeviceSoftwareUpdate&) = delete;
    COLWorkerDeviceSoftwareUpdate& operator=(const COLWorkerDeviceSoftwareUpdate&) = delete;

    int Arm(const tagOLDeviceBT_t* device, IOLIFSink* sink) override;
    int Run() override;

    // IObd2DevicesoftWareUpdateListener
    void OnProgress(int32_t percent) override;
    void OnFinish(int32_t result) override;

    int GetState();

private:
    // Reports the end once and makes the worker idle; with the mutex held.
    void FinishLocked(int result);

    IOLDeviceWorkerHost* m_pHost;
    sysHandle m_hMutex;
    int m_nState;
    tagOLDeviceBT_t m_device;
    IOLIFSink* m_pSink;
    // Counts the updates started; a listener call that belongs to an update
    // already ended (reported) is ignored.
    unsigned m_nRound;
};
