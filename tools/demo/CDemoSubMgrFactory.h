#pragma once
// The sub-managers of a demo vehicle: the core's dashboard manager and the
// stand-in sample manager that gives the dashboard a tour to follow.
#include "core/link/IVehicleSubMgrFactory.h"

namespace kv_demo {

class CDemoSubMgrFactory : public Obd2Core::IVehicleSubMgrFactory {
public:
    Obd2Core::IKestrovanePrototal* CreateSubMgr(int32_t kind) override;
    void DeleteSubMgr(int32_t kind, Obd2Core::IKestrovanePrototal* mgr) override;
    int AddDeviceTour(Obd2Core::IKestrovanePrototal* sampleMgr, int32_t count, const tagObd2DeviceValue_t* values,
                      int32_t* distance, int32_t* timeSum) override;
    void AddMileageAndTime(Obd2Core::IKestrovanePrototal* viMgr, int32_t distance, int32_t timeSum) override;
};

} // namespace kv_demo
