#pragma once
// The vehicle sub-managers of the core: the dashboard, warning, diagnosis,
// tour sample, fuel and drive-record managers.
#include "core/link/IVehicleSubMgrFactory.h"

namespace Obd2Core {

class CCoreSubMgrFactory : public IVehicleSubMgrFactory {
public:
    IKestrovanePrototal* CreateSubMgr(int32_t kind) override;
    void DeleteSubMgr(int32_t kind, IKestrovanePrototal* mgr) override;
    // A tour the adapter recorded by itself enters the vehicle's tour list:
    // 0 with its distance and time, -1 when the records hold no tour.
    int AddDeviceTour(IKestrovanePrototal* sampleMgr, int32_t count, const tagObd2DeviceValue_t* values,
                      int32_t* distance, int32_t* timeSum) override;
    // distance in hundredths of a metre, timeSum in ms, as the vehicle manager
    // hands them on; the dashboard counts metres and seconds.
    void AddMileageAndTime(IKestrovanePrototal* viMgr, int32_t distance, int32_t timeSum) override;

    // The process-wide instance the core registers when no factory is set.
    static CCoreSubMgrFactory* Get();
};

} // namespace Obd2Core
