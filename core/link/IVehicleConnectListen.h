#pragma once
// Told of every change of a vehicle's connection state (0-3), on the vehicle's
// worker thread, with the state's display text (up to 128 UTF-16 units).
#include <cstdint>

namespace Obd2Core {

class IVehicleConnectListen {
public:
    virtual void OnConnectState(int32_t state, const char16_t* text) = 0;

protected:
    ~IVehicleConnectListen() = default;
};

} // namespace Obd2Core
