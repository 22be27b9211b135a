#pragma once
// Implemented by the online logic's vehicle connection: the vehicle's fuel
// totals changed. Called under the fuel manager's listener mutex.
namespace Obd2Core {

class IVehicleFuelMgrListen {
public:
    virtual void OnAddTourInfoChanged() = 0;

protected:
    ~IVehicleFuelMgrListen() = default;
};

} // namespace Obd2Core
