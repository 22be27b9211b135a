#pragma once
// The vehicle's warning manager as the online layer sees it.
#include "core/diagnosis/IVehicleWarningMgrListen.h"

namespace Obd2Core {

class IVehicleWarningMgr {
public:
    // Not owned; replaces the listener.
    virtual int SetListener(IVehicleWarningMgrListen* listener) = 0;
    virtual int ClearListener() = 0;

protected:
    ~IVehicleWarningMgr() = default;
};

} // namespace Obd2Core
