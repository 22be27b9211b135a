#pragma once
// Implemented by the per-vehicle managers that show a kind's units. Every listener
// receives every vehicle's notifications and picks its own vehicle.

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class IVehicleUnitsListen {
public:
    virtual void OnUpdated(const _taguuid_t& vehicle, const _taguuid_t& unit) = 0;
    virtual void OnAdded(const _taguuid_t& vehicle, const _taguuid_t& unit, int index) = 0;
    virtual void OnRemoved(const _taguuid_t& vehicle, const _taguuid_t& unit) = 0;
    virtual void OnExchangeUnit(const _taguuid_t& vehicle, int a, int b) = 0;
    virtual void OnReplaceUnit(const _taguuid_t& vehicle, int from, int to) = 0;
    virtual void OnUpdatedAll() = 0;

protected:
    ~IVehicleUnitsListen() = default;
};

} // namespace Obd2Core
