#pragma once
// The seam through which a vehicle manager gets its six sub-managers
// (dashboard, warning, sample, diagnosis, fuel, drive record). Their classes
// live in the dashboard, diagnosis and samples engines; whoever builds them
// registers a factory with CVehicleSubMgrSeam. The two operations at the end
// are the class-specific calls that the device-file download needs of the
// sample and dashboard managers.
#include <cstdint>

#include "core/link/IKestrovanePrototal.h"
#include "core/link/driver/Obd2DeviceDefine.h"

namespace Obd2Core {

enum : int32_t {
    VEHICLE_SUBMGR_SAMPLE = 0,
    VEHICLE_SUBMGR_VI = 1,
    VEHICLE_SUBMGR_DIAGNOSE = 2,
    VEHICLE_SUBMGR_WARNING = 3,
    VEHICLE_SUBMGR_FUEL = 4,
    VEHICLE_SUBMGR_DRIVE_RECORD = 5,
    VEHICLE_SUBMGR_COUNT = 6,
};

class IVehicleSubMgrFactory {
public:
    virtual ~IVehicleSubMgrFactory() = default;
    // A new, uninitialised sub-manager of that kind, or null.
    virtual IKestrovanePrototal* CreateSubMgr(int32_t kind) = 0;
    virtual void DeleteSubMgr(int32_t kind, IKestrovanePrototal* mgr) = 0;
    // The sample manager builds a tour from the decoded values of one adapter
    // tour file and stores it: 0 with the tour's distance (hundredths of a
    // metre) and the sum of its drive and idle times (ms), or non-zero when no
    // tour was built.
    virtual int AddDeviceTour(IKestrovanePrototal* sampleMgr, int32_t count, const tagObd2DeviceValue_t* values,
                              int32_t* distance, int32_t* timeSum) = 0;
    // The dashboard manager adds a downloaded tour to the vehicle's totals.
    virtual void AddMileageAndTime(IKestrovanePrototal* viMgr, int32_t distance, int32_t timeSum) = 0;
};

} // namespace Obd2Core
