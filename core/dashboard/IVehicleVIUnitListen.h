#pragma once
// Told on the vehicle's worker thread, with the VI manager's mutex held, that
// the watched board got new values. An implementation must not call back
// into the core.
namespace Obd2Core {

class IVehicleVIUnitListen {
public:
    virtual void OnUnitUpdated() = 0;

protected:
    ~IVehicleVIUnitListen() = default;
};

} // namespace Obd2Core
