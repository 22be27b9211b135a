/*
 * Works through a queue of adapters, one per Run, and sends each the self-check command over the
 * vehicle's link or a channel opened for it. Run copies the first record under the mutex, works
 * without it and removes the record at the end, so AddDevice is not held up by a slow channel.
 * That relies on Run being the only remover and being called from one thread.
 */
#include "online/core/device/COLWorkerDeviceSelfChecker.h"

#include <cstring>

#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"

COLWorkerDeviceSelfChecker::COLWorkerDeviceSelfChecker(IOLDeviceWorkerHost* host)
    : m_pHost(host), m_hMutex(SysCreateMutex())
{
}

COLWorkerDeviceSelfChecker::~COLWorkerDeviceSelfChecker() { SysCloseMutex(m_hMutex); }

int COLWorkerDeviceSelfChecker::AddDevice(const tagOLDeviceBT_t* device)
{
    if (device == nullptr) {
        return -4;
    }
    tagOLDeviceBT_t copy;
    std::memcpy(&copy, device, sizeof(copy));
    CSysAutoLock lock(m_hMutex);
    if (m_queue.FindIdxByKey(copy) < 0) {
        m_queue.InsertItem(m_queue.GetCount(), copy);
    }
    return 0;
}

int COLWorkerDeviceSelfChecker::GetQueuedCount()
{
    CSysAutoLock lock(m_hMutex);
    return m_queue.GetCount();
}

int COLWorkerDeviceSelfChecker::Run()
{
    tagOLDeviceBT_t device;
    std::memset(&device, 0, sizeof(device));
    {
        CSysAutoLock lock(m_hMutex);
        if (m_queue.GetItemByIdx(0, device) != 0) {
            return 0;
        }
    }
    _taguuid_t selected;
    std::memset(&selected, 0, sizeof(selected));
    m_pHost->GetCurSelVehicle(&selected);
    Obd2Core::ICtrl* core = m_pHost->GetCoreCtrl();
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    if (core == nullptr || core->GetVehicleCtrl(&vehicles) != 0 || vehicles == nullptr) {
        return -1;  // no account's core yet: the record waits
    }
    Obd2Core::IKestrovane* vehicle = nullptr;
    if (vehicles->GetByUuid(&selected, &vehicle) == 0 && vehicle != nullptr && vehicle->GetConnectState() != 0) {
        // The started vehicle owns the link: queue the command on its thread.
        vehicle->DeviceSetX28();
    } else {
        const _taguuid_t none = {};
        IOBD2DataChunnel* channel = m_pHost->CreateBTChannel(&device, &none);
        if (channel != nullptr) {
            // Close pairs with a successful Open only, while the channel object belongs to Run and
            // is deleted either way.
            if (channel->Open() == 0) {
                core->DeviceCmdATX28(channel);
                channel->Close();
            }
            delete channel;
        }
    }
    // AddDevice only appends, so the first record is still the one handled.
    CSysAutoLock lock(m_hMutex);
    // The record goes whatever the outcome, so an adapter whose channel did not open is tried
    // again only if AddDevice hands it over anew.
    m_queue.RemoveItemByIdx(0);
    return 0;
}
