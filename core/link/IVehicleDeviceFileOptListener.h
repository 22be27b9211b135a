#pragma once
// Results of the adapter's device-file exchange (listing, downloading and
// deleting the tour files the maker's adapter recorded), on the vehicle's
// worker thread. Arrays and records live only during the call.
#include <cstdint>

#include "core/link/driver/Obd2DeviceDefine.h"

namespace Obd2Core {

class IVehicleDeviceFileOptListener {
public:
    virtual void OnList(int32_t result, int32_t count, const tagOBD2DeviceTourRecordIdx_t* records) = 0;
    virtual void OnDownloadProgress(int32_t percent, const tagOBD2DeviceTourRecordIdx_t* record) = 0;
    virtual void OnDownload(int32_t result, const tagOBD2DeviceTourRecordIdx_t* record) = 0;
    // The connection left state 3 while an operation was pending; the
    // exchange is already closed and this listener dropped.
    virtual void OnLost() = 0;
    virtual void OnDelete(int32_t result, const tagOBD2DeviceTourRecordIdx_t* record) = 0;

protected:
    ~IVehicleDeviceFileOptListener() = default;
};

} // namespace Obd2Core
