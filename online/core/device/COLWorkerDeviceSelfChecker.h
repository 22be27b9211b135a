#pragma once
// Sends the maker adapter's self-check command ("ATX28 2000,50") once to each
// adapter the screens hand over. When the selected vehicle is started the
// command is queued on that vehicle's own link; otherwise a temporary
// Bluetooth LE channel is opened for a one-shot driver session and closed
// again. Stepped at the end of every turn of "Obd2LogicMainThread", in every
// phase: a record that arrives before an account's core control exists waits
// in the queue until there is one.
//
// AddDevice runs on the caller's thread, Run on the logic thread; the queue is
// guarded by the checker's mutex, which is not held while a check runs.
#include "core/foundation/TStructContainer.h"
#include "online/core/IOLDeviceSelfChecker.h"
#include "online/core/device/IOLDeviceWorkerHost.h"
#include "systemlib/system/systemapi.h"

class COLWorkerDeviceSelfChecker final : public IOLDeviceSelfChecker {
public:
    // Byte-for-byte equality of two adapter records.
    struct COLDeviceBTCompare {
        static bool IsMatch(const tagOLDeviceBT_t& item, const tagOLDeviceBT_t& key)
        {
            return SysMemCmp(&item, &key, sizeof(item)) == 0;
        }
    };

    explicit COLWorkerDeviceSelfChecker(IOLDeviceWorkerHost* host);
    ~COLWorkerDeviceSelfChecker() override;
    COLWorkerDeviceSelfChecker(const COLWorkerDeviceSelfChecker&) = delete;
    COLWorkerDeviceSelfChecker& operator=(const COLWorkerDeviceSelfChecker&) = delete;

    // Appends a copy unless an identical record waits already; -4 null, else 0.
    int AddDevice(const tagOLDeviceBT_t* device) override;
    // One check per call: 0 (also with nothing queued); -1 while there is no
    // vehicle controller, leaving the record queued.
    int Run() override;

    int GetQueuedCount();

private:
    IOLDeviceWorkerHost* m_pHost;
    sysHandle m_hMutex;
    Obd2Core::TStructContainer<tagOLDeviceBT_t, tagOLDeviceBT_t, COLDeviceBTCompare> m_queue;
};
