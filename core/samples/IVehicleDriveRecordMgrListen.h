#pragma once
// Implemented by the online logic's vehicle connection: the vehicle's drive
// totals changed (a tour was seen or ended, or the totals were cleared).
// Called under the drive-record manager's listener mutex.
namespace Obd2Core {

class IVehicleDriveRecordMgrListen {
public:
    virtual void OnAddTourInfoChanged() = 0;

protected:
    ~IVehicleDriveRecordMgrListen() = default;
};

} // namespace Obd2Core
