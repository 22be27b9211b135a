#pragma once
// Implemented by the online logic: the connected vehicle's mileage or drive
// information changed.
namespace Obd2Core {

class IVehicleVIMgrListen {
public:
    virtual void OnVehicleMileageUpdate() = 0;
    virtual void OnVehicleDriveInfoUpdate() = 0;

protected:
    ~IVehicleVIMgrListen() = default;
};

} // namespace Obd2Core
