#pragma once
// The vehicle sub-managers this build has: the dashboard manager and the
// warning and diagnosis managers. The other kinds (sample, fuel, drive
// record) belong to later engines and are not created, so a vehicle runs
// without them.
#include "core/link/IVehicleSubMgrFactory.h"

namespace Obd2Core {

class CCoreSubMgrFactory : public IVehicleSubMgrFactory {
public:
    IKestrovanePrototal* CreateSubMgr(int32_t kind) override;
    void DeleteSubMgr(int32_t kind, IKestrovanePrototal* mgr) override;
    // No sample manager: no tour can be built (-1).
    int AddDeviceTour(IKestrovanePrototal* sampleMgr, int32_t count, const tagObd2DeviceValue_t* values,
                      int32_t* distance, int32_t* timeSum) override;
    // distance in hundredths of a metre, timeSum in ms, as the vehicle manager
    // hands them on; the dashboard counts metres and seconds.
    void AddMileageAndTime(IKestrovanePrototal* viMgr, int32_t distance, int32_t timeSum) override;

    // The process-wide instance the core registers when no factory is set.
    static CCoreSubMgrFactory* Get();
};

} // namespace Obd2Core
