/*
 * Runs one adapter update through three states: 0 idle, 1 armed, 2 handed to the driver. Arm
 * stores the adapter and the sink, a later Run checks the recorded file and starts the driver, and
 * the driver's OnFinish, or Run itself on a failure, goes back to 0 through FinishLocked. The
 * mutex guards these fields but is released for the file check and the driver call, so Run works
 * on local copies and tests state and round again after retaking the lock.
 */
#include "online/core/device/COLWorkerDeviceSoftwareUpdate.h"

#include <cstring>

#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "online/core/device/IOLDeviceSoftwareDigests.h"

COLWorkerDeviceSoftwareUpdate::COLWorkerDeviceSoftwareUpdate(IOLDeviceWorkerHost* host)
    : m_pHost(host), m_hMutex(SysCreateMutex()), m_nState(0), m_device{}, m_pSink(nullptr), m_nRound(0)
{
}

COLWorkerDeviceSoftwareUpdate::~COLWorkerDeviceSoftwareUpdate() { SysCloseMutex(m_hMutex); }

int COLWorkerDeviceSoftwareUpdate::GetState()
{
    CSysAutoLock lock(m_hMutex);
    return m_nState;
}

int COLWorkerDeviceSoftwareUpdate::Arm(const tagOLDeviceBT_t* device, IOLIFSink* sink)
{
    if (device == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    // Only an idle worker can be armed; replacing the sink during an update would send its end to
    // the wrong receiver.
    if (m_nState != 0) {
        return -1;
    }
    std::memcpy(&m_device, device, sizeof(m_device));
    m_pSink = sink;
    m_nState = 1;
    return 0;
}

// The sink is copied first because the members are reset before the call: when it hears the result
// the worker is already idle. It is called with the mutex held.
void COLWorkerDeviceSoftwareUpdate::FinishLocked(int result)
{
    IOLIFSink* sink = m_pSink;
    m_nState = 0;
    m_pSink = nullptr;
    std::memset(&m_device, 0, sizeof(m_device));
    // Moves when an update ends, not at Arm: a Run that noted round 4 finds 5 once its update was
    // reported.
    ++m_nRound;
    if (sink != nullptr) {
        sink->OnFinished(result);
    }
}

int COLWorkerDeviceSoftwareUpdate::Run()
{
    char path[512] = {};
    char16_t version[32] = {};
    tagOLDeviceBT_t device;
    unsigned round = 0;
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != 1) {
            return 10;
        }
        IOLCBSMgrSink* storage = m_pHost->GetStorage();
        if (storage == nullptr || storage->GetDeviceSoftwareFile(path) != 0 || path[0] == 0) {
            FinishLocked(-17);
            return 0;
        }
        path[sizeof(path) - 1] = 0;
        if (storage->GetDeviceSoftwareVersion(version) != 0) {
            std::memset(version, 0, sizeof(version));
        }
        version[31] = 0;
        std::memcpy(&device, &m_device, sizeof(device));
        round = m_nRound;
    }
    _taguuid_t selected;
    std::memset(&selected, 0, sizeof(selected));
    m_pHost->GetCurSelVehicle(&selected);
    Obd2Core::ICtrl* core = m_pHost->GetCoreCtrl();
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    if (core == nullptr || core->GetVehicleCtrl(&vehicles) != 0 || vehicles == nullptr) {
        return -1;  // no account's core yet: stays armed
    }
    // A file from the network reaches the adapter only when it is the
    // published one: a wrong image can leave the adapter unusable.
    if (OLCheckDeviceSoftwareFile(version, path) != 0) {
        CSysAutoLock lock(m_hMutex);
        if (m_nState == 1 && m_nRound == round) {
            FinishLocked(-1);
        }
        return 0;
    }
    {
        CSysAutoLock lock(m_hMutex);
        if (m_nState != 1 || m_nRound != round) {
            return 0;
        }
        m_nState = 2;  // the listener may answer before the start returns
    }
    // Stays -1 when no channel is created or it does not open; the check at the end then reports
    // -17.
    int rc = -1;
    Obd2Core::IKestrovane* vehicle = nullptr;
    if (vehicles->GetByUuid(&selected, &vehicle) == 0 && vehicle != nullptr && vehicle->GetConnectState() != 0) {
        rc = vehicle->DeviceUpdateSoftware(this, path);
    } else {
        const _taguuid_t none = {};
        IOBD2DataChunnel* channel = m_pHost->CreateBTChannel(&device, &none);
        if (channel != nullptr) {
            if (channel->Open() == 0) {
                rc = core->DeviceUpdateSoftware(channel, this, path);
                channel->Close();
            }
            delete channel;
        }
    }
    // With rc 0 and no end reported yet, the worker stays in state 2 until OnFinish, and Arm
    // answers -1 meanwhile.
    CSysAutoLock lock(m_hMutex);
    // Reported through the listener already (a one-shot session reports its
    // end and answers too): the sink has heard it once.
    if (rc != 0 && m_nState == 2 && m_nRound == round) {
        FinishLocked(-17);
    }
    return 0;
}

void COLWorkerDeviceSoftwareUpdate::OnProgress(int32_t percent)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState == 2 && m_pSink != nullptr) {
        m_pSink->OnStep(percent, 0);
    }
}

void COLWorkerDeviceSoftwareUpdate::OnFinish(int32_t result)
{
    CSysAutoLock lock(m_hMutex);
    if (m_nState == 2) {
        FinishLocked(result);
    }
}
